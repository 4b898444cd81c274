// The runner in a language: --language, the stored setting, and no dependence on the machine's
// own locale, so a script's snapshots are the same everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"

namespace quorila::testing {
namespace {

// Plays short scripts in the headless runner and reads the language and the Play caption back from
// the JSON snapshot that `dump -` prints. The cases set the flag, the stored setting and the
// machine's locale against each other, then try a copied installation. These variables replace the
// test's own of the same names; an empty LC_ALL counts as unset, so an inherited value cannot
// override LANG.
const std::vector<std::string> kGermanMachine = {"LANG=de_DE.UTF-8", "LANGUAGE=de", "LC_ALL="};

std::string PlayCaption(const RunResult& r) {
  // Held in a local because ObjectAt returns a pointer into it; a missing label gives "(none)",
  // which fails the comparison readably.
  const nlohmann::json snapshot = r.Json();
  const nlohmann::json* label = ObjectAt(snapshot, "Menu/mMain/Play/Label");
  return label ? (*label)["text"].get<std::string>() : "(none)";
}

TEST(LanguageFlag, ChoosesTheLanguageAndTheSnapshotSaysWhich) {
  RunResult english = RunQuorila({"--headless"}, "frames 300\ndump -\n", "en", kGermanMachine);
  // Stops here on failure, since Json() throws when the output is not valid JSON.
  ASSERT_EQ(english.status, 0) << english.err;
  EXPECT_EQ(english.Json()["game"]["language"], "en");
  EXPECT_EQ(PlayCaption(english), "Play");

  RunResult russian = RunQuorila({"--headless", "--language", "ru"}, "frames 300\ndump -\n", "ru");
  ASSERT_EQ(russian.status, 0) << russian.err;
  EXPECT_EQ(russian.Json()["game"]["language"], "ru");
  EXPECT_EQ(PlayCaption(russian), "Играть");
}

TEST(LanguageFlag, TheSettingIsStoredAndTheFlagGoesBeforeIt) {
  // RunQuorila deletes its own folder after each run, so the store needs a separate one to last
  // through all three.
  const auto dir = TempDir("language-store");
  const std::string store = (dir / "progress.db").string();
  // Automatic, English, Deutsch.
  RunResult chosen = RunQuorila({"--headless", "--store", store},
                                "frames 300\nclick Menu/mMain/Settings\nframes 1\n"
                                "click Menu/mSettings/LanguageVal\nframes 1\n"
                                "click Menu/mSettings/LanguageVal\nframes 1\ndump -\n",
                                "choose");
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(chosen.Json()["game"]["language"], "de");

  RunResult again = RunQuorila({"--headless", "--store", store}, "frames 300\ndump -\n", "again");
  EXPECT_EQ(again.Json()["game"]["language"], "de");
  EXPECT_EQ(PlayCaption(again), "Spielen");
  RunResult flag =
      RunQuorila({"--headless", "--store", store, "--language", "en"}, "frames 300\ndump -\n");
  EXPECT_EQ(flag.Json()["game"]["language"], "en");
  // The flag changes the language in effect but not the chosen setting: game_language still equals
  // the first run's.
  EXPECT_EQ(flag.Json()["game"]["game_language"], chosen.Json()["game"]["game_language"]);
  std::filesystem::remove_all(dir);
}

// A copy of the game whose catalogues are missing: asked for a language by name it says so in one
// line; asked for none it plays in English.
TEST(LanguageFlag, AMissingCatalogueIsNamedNotPassedOver) {
  namespace fs = std::filesystem;
  const fs::path dir = TempDir("language-missing");
  const fs::path built = fs::path(QUORILA_BINARY).parent_path();
  fs::copy(QUORILA_BINARY, dir / "quorila");
  fs::create_directories(dir / "Resources");
  fs::copy(built / "Resources", dir / "Resources", fs::copy_options::recursive);
  // RunQuorila starts only the built binary, so this repeats its steps for the copy. The path goes
  // in front because Spawn executes argv[0]; output files are truncated at each start, so the
  // second run reads only its own.
  auto run = [&](std::vector<std::string> args) {
    WriteFile(dir / "stdin.txt", "frames 300\ndump -\n");
    args.insert(args.begin(), (dir / "quorila").string());
    pid_t pid = Spawn(args, {.input = dir / "stdin.txt", .output = dir / "run"});
    RunResult r;
    r.status = Wait(pid);
    r.out = ReadFile(dir / "run.out");
    r.err = ReadFile(dir / "run.err");
    return r;
  };
  RunResult named = run({"--headless", "--language", "de"});
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.err.find("quorila: --language de: cannot read "), std::string::npos) << named.err;
  // One newline means exactly one line of error.
  EXPECT_EQ(std::count(named.err.begin(), named.err.end(), '\n'), 1) << named.err;
  RunResult none = run({"--headless"});
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.Json()["game"]["language"], "en");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorila::testing
