#include "platform/web/web_urls.h"

#include <emscripten.h>

#include <cstdlib>

namespace quorila::web {

namespace {

// clang-format off: the bodies are JavaScript, which clang-format reads as C++ and breaks.
EM_JS(void, web_open_url, (const char* url), { Module.host.openUrl(UTF8ToString(url)); });

// The folder of the page's own address: the bundle's files lie beside it, wherever it is
// served. The caller frees the string.
EM_JS(char*, web_page_folder, (), {
  var folder = new URL(".", document.baseURI).href;
  var size = lengthBytesUTF8(folder) + 1;
  var text = _malloc(size);
  stringToUTF8(folder, text, size);
  return text;
});
// clang-format on

std::string PageFolder() {
  char* text = web_page_folder();
  std::string folder = text;
  std::free(text);
  return folder;
}

}  // namespace

WebUrlOpener::WebUrlOpener() : RecordingUrlOpener(PageFolder()) {}

void WebUrlOpener::Open(const std::string& url) {
  RecordingUrlOpener::Open(url);
  web_open_url(opened().back().c_str());
}

}  // namespace quorila::web
