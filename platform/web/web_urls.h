// Opening the game's links from the page: web pages in a new tab, mail through "mailto:". Each
// is remembered too, so the page's snapshot lists them as the headless runner's does.
#pragma once

#include <string>

#include "engine/url.h"

namespace quorila::web {

class WebUrlOpener : public engine::RecordingUrlOpener {
 public:
  void Open(const std::string& url) override;
};

}  // namespace quorila::web
