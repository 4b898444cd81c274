// Opening a URL in the system's browser or mail program.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

// The game names a page it ships with (its About page, its privacy policy) by the file's name
// alone, since only the platform knows where it put them: `pages` is that place as an address
// ending in "/" ("" leaves the name as it is). An address with a scheme ("https:", "mailto:")
// is returned unchanged.
std::string ResolvePage(const std::string& pages, const std::string& url);

// A folder (absolute, with its trailing separator) as a "file:" address for `pages`, every byte
// outside the plain characters of a path escaped.
std::string FileUrl(const std::string& folder);

// Remembers every URL instead of opening it: tests and the headless runner.
class RecordingUrlOpener : public UrlOpener {
 public:
  explicit RecordingUrlOpener(std::string pages = {}) : pages_(std::move(pages)) {}
  void Open(const std::string& url) override { opened_.push_back(ResolvePage(pages_, url)); }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::string pages_;
  std::vector<std::string> opened_;
};

}  // namespace engine
