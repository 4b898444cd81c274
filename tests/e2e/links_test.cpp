// The game's three outside links as a player meets them: each opens a real address or a page
// shipped with the game, never a placeholder; the shipped pages are whole, pictures included.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "run_binary.h"

namespace quorila::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file a "file:" address names, with its %XX escapes undone.
fs::path FileOf(const std::string& url) {
  std::string path;
  for (size_t i = 7; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size()) {
      path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += url[i];
    }
  }
  return path;
}

// A link opens an https page, or a shipped page whose title says what it is.
void ExpectOpens(const std::string& url, const std::string& title, const std::string& what) {
  SCOPED_TRACE(what + ": " + url);
  EXPECT_EQ(url.find("example."), std::string::npos);
  if (url.rfind("https://", 0) == 0) return;
  ASSERT_EQ(url.rfind("file:///", 0), 0u);
  const fs::path page = FileOf(url);
  // The headless runner beside its build lists the pages of that build.
  EXPECT_EQ(page.parent_path(), fs::path(QUORILA_BINARY).parent_path());
  const std::string html = ReadFile(page);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<title>" + title + "</title>"), std::string::npos);
  const std::regex picture(R"(<img src="([^"]+)\")");
  for (std::sregex_iterator m(html.begin(), html.end(), picture), end; m != end; ++m)
    EXPECT_TRUE(fs::is_regular_file(page.parent_path() / (*m)[1].str())) << (*m)[1];
}

TEST(Links, OpenRealAddressesOrThePagesShippedWithTheGame) {
  RunResult r = RunQuorila({"--headless", "--screen", "540x960", "--seed", "3"},
                           "frames 300\nclick Menu/mMain/Privacy\nframes 1\n"
                           "click Menu/mMain/MoreGames\nframes 1\nclick Menu/mMain/About\n"
                           "frames 2\nclick Menu/mAbout/Email\nframes 1\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const json s = r.Json();
  ASSERT_EQ(s["urls"].size(), 3u) << s["urls"];
  ExpectOpens(s["urls"][0], "Quorila: privacy policy", "Privacy policy");
  ExpectOpens(s["urls"][1], "About Quorila", "More games");
  const std::string contact = s["game"]["contactEmail"];
  if (contact.empty()) {
    ExpectOpens(s["urls"][2], "About Quorila", "Write to us");
  } else {
    EXPECT_EQ(s["urls"][2], "mailto:" + contact);
    EXPECT_EQ(contact.find("example."), std::string::npos);
  }
}

}  // namespace
}  // namespace quorila::testing
