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

// The folder goes into a "file:" address that a browser reads back as the same path: a "#" or
// a "%" left as it is would end the path or start an escape.
TEST(Url, FileUrlEscapesWhatAPathMayHoldButAnAddressMayNot) {
  struct Case {
    const char* folder;
    const char* url;
  } cases[] = {
      {"/usr/share/quorila/", "file:///usr/share/quorila/"},
      {"/home/a b/games#2/50%/", "file:///home/a%20b/games%232/50%25/"},
      {"/opt/jeu-\xC3\xA9t\xC3\xA9/x?y/", "file:///opt/jeu-%C3%A9t%C3%A9/x%3Fy/"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileUrl(c.folder), c.url) << c.folder;
}

}  // namespace
}  // namespace engine
