// The committed catalogue of generated boards: any change to the generator, to group finding or
// to the order of random draws shows here as a changed board. Run with QUORILA_UPDATE_GOLDEN=1
// to write the catalogue afresh after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/board_fixture.h"

namespace quorila::testing {
namespace {

using nlohmann::json;

constexpr const char* kCatalogue = QUORILA_SOURCE_DIR "/tests/data/boards.json";

struct Level {
  int pack, colors, level;
};
struct Screen {
  int width, height;
  std::vector<Level> levels;
};
// Every level of pack 1 with 6 to 8 colours, four levels each.
std::vector<Level> ManyColoursOfPack1() {
  std::vector<Level> levels;
  for (int colors = 6; colors <= 8; ++colors)
    for (int level = 1; level <= 4; ++level) levels.push_back({1, colors, level});
  return levels;
}

// The tall screen gives every pack its most rows. The square one gives pack 1 a 5 x 4 board,
// on which many colours leave some colour planned for a single cell.
const Screen kScreens[] = {
    {1080, 1920, {{1, 2, 1}, {3, 5, 3}, {9, 8, 4}}},
    {1000, 1000, ManyColoursOfPack1()},
};

class GoldenTest : public BoardTest {
 protected:
  // The board a level gets when it is the first thing played after start-up with `seed`.
  json Generate(const Screen& screen, uint64_t seed, Level l) {
    StartGame({.width = screen.width, .height = screen.height, .seed = seed});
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
  json screens = json::array();
  for (const Screen& screen : kScreens) {
    json boards = json::array();
    for (uint64_t seed = 1; seed <= 3; ++seed)
      for (const Level& l : screen.levels) boards.push_back(Generate(screen, seed, l));
    screens.push_back({{"screen", {screen.width, screen.height}}, {"boards", boards}});
  }
  const json catalogue = {{"screens", screens}};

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
  const json committed = json::parse(in).at("screens");
  ASSERT_EQ(committed.size(), screens.size());
  for (size_t s = 0; s < screens.size(); ++s) {
    const json& mine = screens[s];
    SCOPED_TRACE(mine.at("screen").dump());
    ASSERT_EQ(committed[s].at("screen"), mine.at("screen"));
    ASSERT_EQ(committed[s].at("boards").size(), mine.at("boards").size());
    for (size_t i = 0; i < mine.at("boards").size(); ++i)
      EXPECT_EQ(committed[s]["boards"][i], mine["boards"][i]) << "board " << i;
  }
}

}  // namespace
}  // namespace quorila::testing
