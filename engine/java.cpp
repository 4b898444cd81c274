/*
 * Keeps a table of classes by Java name and builds objects through it. JavaBridge finds the class
 * and passes the arguments to its New, where a native class hands them to a stored function; such
 * functions can unpack them with the typed helpers. Failed lookups and mismatched arguments are
 * reported as JavaException with the Java error's name in its text.
 */
#include "engine/java.h"

namespace engine {

void JavaBridge::Register(std::string name, std::shared_ptr<JavaClass> cls) {
  // Registering a name again replaces its class; callers already holding the old one keep it alive
  // through their shared_ptr.
  classes_[std::move(name)] = std::move(cls);
}

std::shared_ptr<JavaClass> JavaBridge::FindClass(std::string_view name) const {
  auto it = classes_.find(name);
  if (it == classes_.end())
    throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
  return it->second;
}

JavaObjectRef JavaBridge::New(std::string_view name, const JavaArgs& args) const {
  return FindClass(name)->New(args);
}

namespace {
template <class T>
const T& Arg(const JavaArgs& args, size_t i, const char* type) {
  // The index is tested first, so a short list throws instead of being read past its end. Types
  // must match exactly: an int32_t passed where a float is wanted is refused, not converted.
  if (i >= args.size() || !std::holds_alternative<T>(args[i]))
    throw JavaException(std::string("java.lang.IllegalArgumentException: argument ") +
                        std::to_string(i) + " is not " + type);
  return std::get<T>(args[i]);
}
}  // namespace

int32_t JavaInt(const JavaArgs& args, size_t i) {
  return Arg<int32_t>(args, i, "an int");
}
float JavaFloat(const JavaArgs& args, size_t i) {
  return Arg<float>(args, i, "a float");
}
bool JavaBool(const JavaArgs& args, size_t i) {
  return Arg<bool>(args, i, "a boolean");
}
const std::string& JavaString(const JavaArgs& args, size_t i) {
  // The reference points into `args`, so it must not outlive that vector.
  return Arg<std::string>(args, i, "a String");
}
JavaObjectRef JavaObjectArg(const JavaArgs& args, size_t i) {
  return Arg<JavaObjectRef>(args, i, "an object");
}

JavaObjectRef NativeJavaClass::New(const JavaArgs& args) {
  return factory_(args);
}
JavaValue NativeJavaClass::GetStatic(std::string_view field) {
  return statics_(field);
}

std::shared_ptr<JavaClass> MakeJavaClass(NativeJavaClass::Factory factory) {
  return std::make_shared<NativeJavaClass>(
      std::move(factory), [](std::string_view field) -> JavaValue {
        throw JavaException("java.lang.NoSuchFieldError: " + std::string(field));
      });
}

std::shared_ptr<JavaClass> MakeJavaHolderClass(std::string field, JavaValue value) {
  return std::make_shared<NativeJavaClass>(
      [field](const JavaArgs&) -> JavaObjectRef {
        throw JavaException("java.lang.InstantiationException: the holder of " + field);
      },
      [field, value = std::move(value)](std::string_view name) -> JavaValue {
        if (name != field) throw JavaException("java.lang.NoSuchFieldError: " + std::string(name));
        return value;
      });
}

JavaValue RecordingJavaObject::Call(std::string_view name, const JavaArgs& args) {
  auto it = handlers_.find(name);
  // Recorded before the handler runs, so a call whose handler throws still appears in calls().
  calls_.push_back({std::string(name), args});
  return it == handlers_.end() ? JavaValue{} : it->second(args);
}

}  // namespace engine
