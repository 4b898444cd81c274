// The game's own pages are named by file alone and found where the platform ships them; every
// other address is opened exactly as the game wrote it.
#include "engine/url.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Url, PagesResolveAgainstThePlatformsFolderAndAddressesStayAsTheyAre) {
  struct Case {
    const char* pages;
    const char* url;
    const char* opened;
  } cases[] = {
      {"file:///usr/share/quorila/", "privacy-policy.html",
       "file:///usr/share/quorila/privacy-policy.html"},
      {"https://host/quorila/", "about.html", "https://host/quorila/about.html"},
      {"file:///usr/share/quorila/", "https://host/", "https://host/"},
      {"file:///usr/share/quorila/", "mailto:someone@host", "mailto:someone@host"},
      {"file:///usr/share/quorila/", "web+game:x", "web+game:x"},
      // No scheme before the colon: still a page of ours.
      {"file:///d/", "a/b:c.html", "file:///d/a/b:c.html"},
      {"file:///d/", "1x:page", "file:///d/1x:page"},
      // A platform that knows no folder leaves the name to the browser.
      {"", "about.html", "about.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePage(c.pages, c.url), c.opened) << c.pages << " + " << c.url;
    RecordingUrlOpener urls(c.pages);
    urls.Open(c.url);
    EXPECT_EQ(urls.opened(), std::vector<std::string>{c.opened});
  }
}

}  // namespace
}  // namespace engine
