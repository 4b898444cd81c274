#include "platform/web/web_urls.h"

#include <emscripten.h>

namespace quorila::web {

namespace {

EM_JS(void, web_open_url, (const char* url), { Module.host.openUrl(UTF8ToString(url)); });

}  // namespace

void WebUrlOpener::Open(const std::string& url) {
  RecordingUrlOpener::Open(url);
  web_open_url(url.c_str());
}

}  // namespace quorila::web
