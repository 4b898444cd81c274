// The bridge to Java classes. On Android this would sit on JNI; on the desktop and in tests the
// classes are native objects registered under the Java names the game asks for. The game only
// sees this interface, so a JNI layer can be added behind it without touching the game.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
using JavaObjectRef = std::shared_ptr<JavaObject>;

// The Java values the game passes and receives: void, int, float, boolean, String, objects.
using JavaValue = std::variant<std::monostate, int32_t, float, bool, std::string, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

// What the Java side throws: an unknown class, field or method, or an error raised in a call.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JavaObject {
 public:
  virtual ~JavaObject() = default;
  // Calls the method `name`; throws JavaException for an unknown method or bad arguments.
  virtual JavaValue Call(std::string_view name, const JavaArgs& args) = 0;
};

class JavaClass {
 public:
  virtual ~JavaClass() = default;
  // A new instance built from constructor arguments.
  virtual JavaObjectRef New(const JavaArgs& args) = 0;
  // The value of a static field.
  virtual JavaValue GetStatic(std::string_view field) = 0;
};

class JavaBridge {
 public:
  void Register(std::string name, std::shared_ptr<JavaClass> cls);
  // The class registered under `name`; throws JavaException when there is none.
  std::shared_ptr<JavaClass> FindClass(std::string_view name) const;
  // Shorthand for FindClass(name)->New(args).
  JavaObjectRef New(std::string_view name, const JavaArgs& args) const;

 private:
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes_;
};

// Argument helpers for native classes; throw JavaException on a mismatch.
int32_t JavaInt(const JavaArgs& args, size_t i);
float JavaFloat(const JavaArgs& args, size_t i);
bool JavaBool(const JavaArgs& args, size_t i);
const std::string& JavaString(const JavaArgs& args, size_t i);
JavaObjectRef JavaObjectArg(const JavaArgs& args, size_t i);

// A class made from two functions, enough for native stand-ins.
class NativeJavaClass : public JavaClass {
 public:
  using Factory = std::function<JavaObjectRef(const JavaArgs&)>;
  using Statics = std::function<JavaValue(std::string_view)>;
  NativeJavaClass(Factory factory, Statics statics)
      : factory_(std::move(factory)), statics_(std::move(statics)) {}
  JavaObjectRef New(const JavaArgs& args) override;
  JavaValue GetStatic(std::string_view field) override;

 private:
  Factory factory_;
  Statics statics_;
};

// A class with no static fields, made from its constructor.
std::shared_ptr<JavaClass> MakeJavaClass(NativeJavaClass::Factory factory);
// A class that is never constructed and has one static field, `field`, holding `value`.
std::shared_ptr<JavaClass> MakeJavaHolderClass(std::string field, JavaValue value);

// An object that remembers every call made on it and answers from a table of handlers: a
// stand-in for a Java object that a runner without the real classes registers in its place.
class RecordingJavaObject : public JavaObject {
 public:
  struct CallRecord {
    std::string method;
    JavaArgs args;
  };
  using Handler = std::function<JavaValue(const JavaArgs&)>;
  // Methods without a handler are still recorded and return void.
  explicit RecordingJavaObject(std::map<std::string, Handler, std::less<>> handlers = {})
      : handlers_(std::move(handlers)) {}
  JavaValue Call(std::string_view name, const JavaArgs& args) override;
  const std::vector<CallRecord>& calls() const { return calls_; }
  JavaArgs constructorArgs;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  std::vector<CallRecord> calls_;
};

}  // namespace engine
