// Opening a URL in the system's browser or mail program.
#pragma once

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

// Remembers every URL instead of opening it: tests and the headless runner.
class RecordingUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { opened_.push_back(url); }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
