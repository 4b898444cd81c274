// The web build's check of its cut-down fonts: it must pass the face it was cut from, and fail,
// saying why, for a face that draws otherwise or lacks a letter of the texts, since a check
// that always passes would let a bundle ship with boxes in place of letters.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"

namespace quorila::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInter = "/usr/share/fonts/opentype/inter/";

RunResult Check(const std::vector<std::string>& args) {
  const fs::path dir = TempDir("font-subset");
  std::vector<std::string> argv{(fs::path(QUORILA_BINARY).parent_path() / "check_font_subset")};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult r;
  const pid_t pid = Spawn(argv, {.output = dir / "run", .env = SanitizerEnv()});
  if (pid > 0) r.status = Wait(pid);
  r.out = ReadFile(dir / "run.out");
  r.err = ReadFile(dir / "run.err");
  fs::remove_all(dir);
  return r;
}

TEST(CheckFontSubsetTest, PassesTheWholeFaceAndFailsOneThatFallsShort) {
  const fs::path dir = TempDir("font-subset-texts");
  WriteFile(dir / "han.txt", "Play \xe4\xb8\x80\n");  // U+4E00, which Inter lacks
  WriteFile(dir / "broken.txt", std::string("Pl\xff") + "ay\n");
  const std::string regular = std::string(kInter) + "Inter-Regular.otf";
  const std::string ru = QUORILA_SOURCE_DIR "/po/ru.po";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  } cases[] = {
      {{regular, regular, ru}, 0, "drawn as in the original"},
      {{regular, std::string(kInter) + "Inter-Medium.otf", ru}, 1, "advances U+0020 differently"},
      {{regular, regular, (dir / "han.txt").string()},
       1,
       "lacks U+4E00, used in " + (dir / "han.txt").string() + " (so does the original font)"},
      {{regular, regular, (dir / "broken.txt").string()}, 1, "is not UTF-8 at byte 2"},
      {{regular, (dir / "han.txt").string(), ru}, 1, "cannot read the font"},
  };
  for (const Case& c : cases) {
    const RunResult r = Check(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args[2] << "\n" << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
  }
  fs::remove_all(dir);
}

// The faults a real cut can have: a letter of a catalogue left out, and the kerning lost with
// the positioning table.
TEST(CheckFontSubsetTest, FailsACutThatLacksALetterOrTheKerning) {
  if (std::string(QUORILA_HB_SUBSET).empty())
    GTEST_SKIP() << "hb-subset (libharfbuzz-bin) is missing";
  const fs::path dir = TempDir("font-subset-cuts");
  const std::string regular = std::string(kInter) + "Inter-Regular.otf";
  const std::string pl = QUORILA_SOURCE_DIR "/po/pl.po";
  struct Case {
    std::string cut;
    std::string said;
  } cases[] = {
      {"--unicodes-=142", "lacks U+0142, used in " + pl + "\n"},
      {"--drop-tables+=GPOS", "kerns U+"},
  };
  for (const Case& c : cases) {
    const std::string out = (dir / "cut.otf").string();
    const std::string command = std::string(QUORILA_HB_SUBSET) + " --font-file=" + regular +
                                " --unicodes=20-7E,A0-17F " + c.cut + " --output-file=" + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const RunResult r = Check({regular, out, pl});
    EXPECT_EQ(r.status, 1) << c.cut << "\n" << r.out;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.cut << "\n" << r.err;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorila::testing
