// The headless runner: reads the script from a file or standard input and runs it against a
// session made from the command line (app/script.cpp holds the commands).
#include "app/headless.h"

#include <fstream>
#include <iostream>
#include <utility>

#include "app/fonts.h"
#include "app/script.h"
#include "app/session.h"

namespace quorila {

int RunHeadless(const Options& options, Screenshotter screenshot) {
  std::string error;
  auto fonts = LoadGameFonts(options.fontPath, &error);
  if (!fonts) {
    std::cerr << error << '\n';
    return 2;
  }
  std::ifstream file;
  std::istream* script = &std::cin;
  if (!options.scriptPath.empty() && options.scriptPath != "-") {
    file.open(options.scriptPath);
    if (!file) {
      std::cerr << "quorila: cannot read script " << options.scriptPath << '\n';
      return 2;
    }
    script = &file;
  }

  // Without --store a run keeps its progress in memory.
  std::optional<SessionConfig> config = ConfigFromOptions(options, fonts, "", &error);
  if (!config) {
    std::cerr << error << '\n';
    return 2;
  }
  Session session(std::move(*config));
  session.UseRecordingJava();
  session.Start();

  ScriptRunner runner(session, options.dt, std::move(screenshot));
  if (int status = runner.Run(*script, &error); status != 0) {
    std::cerr << error << '\n';
    return status;
  }
  return 0;
}

}  // namespace quorila
