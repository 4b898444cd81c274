// Opening the game's links from the page: web pages in a new tab, mail through "mailto:".
#pragma once

#include <string>

#include "engine/url.h"

namespace quorila::web {

class WebUrlOpener : public engine::UrlOpener {
 public:
  void Open(const std::string& url) override;
};

}  // namespace quorila::web
