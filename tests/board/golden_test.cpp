// The committed catalogue of generated boards: any change to the generator, to group finding or
// to the order of random draws shows here as a changed board. Run with QUORILA_UPDATE_GOLDEN=1
// to write the catalogue afresh after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "board/board_fixture.h"

namespace quorila::testing {
namespace {

using nlohmann::json;

constexpr const char* kCatalogue = QUORILA_SOURCE_DIR "/tests/data/boards.json";
constexpr int kWidth = 1080, kHeight = 1920;

struct Level {
  int pack, colors, level;
};
const Level kLevels[] = {{1, 2, 1}, {3, 5, 3}, {9, 8, 4}};

class GoldenTest : public BoardTest {
 protected:
  // The board a level gets when it is the first thing played after start-up with `seed`.
  json Generate(uint64_t seed, Level l) {
    StartGame({.width = kWidth, .height = kHeight, .seed = seed});
    Game& g = game();
    g.game_pack = l.pack;
    g.game_colorsTotal = l.colors;
    g.game_level = l.level;
    g.state = StateCreate;
    Frames(2);
    std::string text = BoardText(g);
    json rows = json::array();
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      rows.push_back(text.substr(at, end - at));
    return {{"seed", seed}, {"pack", l.pack}, {"colors", l.colors}, {"level", l.level},
            {"w", g.w},     {"h", g.h},       {"rows", rows}};
  }
};

TEST_F(GoldenTest, GeneratedBoardsMatchTheCommittedCatalogue) {
  json boards = json::array();
  for (uint64_t seed = 1; seed <= 3; ++seed)
    for (const Level& l : kLevels) boards.push_back(Generate(seed, l));
  const json catalogue = {{"screen", {kWidth, kHeight}}, {"boards", boards}};

  const char* update = std::getenv("QUORILA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream out(kCatalogue);
    out << catalogue.dump(1) << "\n";
    ASSERT_TRUE(out.good()) << kCatalogue;
    GTEST_SKIP() << "wrote " << kCatalogue;
  }

  std::ifstream in(kCatalogue);
  ASSERT_TRUE(in.good()) << "no catalogue at " << kCatalogue
                         << "; run with QUORILA_UPDATE_GOLDEN=1 to write it";
  const json committed = json::parse(in);
  ASSERT_EQ(committed.at("screen"), catalogue.at("screen"));
  ASSERT_EQ(committed.at("boards").size(), boards.size());
  for (size_t i = 0; i < boards.size(); ++i)
    EXPECT_EQ(committed["boards"][i], boards[i]) << "board " << i;
}

}  // namespace
}  // namespace quorila::testing
