// Opening the game's links from the page: web pages in a new tab, mail through "mailto:", and
// the pages the bundle carries (About, the privacy policy) from beside the page itself, so they
// open offline too. Each is remembered as opened, so the page's snapshot lists them as the
// headless runner's does.
#pragma once

#include <string>

#include "engine/url.h"

namespace quorila::web {

class WebUrlOpener : public engine::RecordingUrlOpener {
 public:
  WebUrlOpener();
  void Open(const std::string& url) override;
};

}  // namespace quorila::web
