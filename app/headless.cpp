// The headless runner: reads the script from a file or standard input and runs it against a
// session made from the command line (app/script.cpp holds the commands).
#include "app/headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

#include "app/fonts.h"
#include "app/script.h"
#include "app/session.h"
#include "engine/url.h"

namespace quorila {

int RunHeadless(const Options& options, Screenshotter screenshot, const std::string& dataFolder) {
  std::string error;
  auto fonts = LoadGameFonts(options.fontPath, &error);
  if (!fonts) {
    std::cerr << error << '\n';
    return 2;
  }
  int fd = STDIN_FILENO;
  if (!options.scriptPath.empty() && options.scriptPath != "-") {
    fd = ::open(options.scriptPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::cerr << "quorila: cannot read script " << Quoted(options.scriptPath) << ": "
                << std::strerror(errno) << '\n';
      return 2;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      std::cerr << "quorila: cannot read script " << Quoted(options.scriptPath)
                << ": it is a folder\n";
      ::close(fd);
      return 2;
    }
  }
  struct Closer {
    int fd;
    ~Closer() {
      if (fd != STDIN_FILENO) ::close(fd);
    }
  } closer{fd};
  ScriptLines script(fd);

  // Without --store a run keeps its progress in memory.
  std::optional<SessionConfig> config = ConfigFromOptions(options, fonts, "", &error);
  if (!config) {
    std::cerr << error << '\n';
    return 2;
  }
  config->drawLog = kRunDrawLog;
  if (!dataFolder.empty()) config->pages = engine::FileUrl(dataFolder);
  // A run follows no environment, so a script gives the same snapshots on every machine. The
  // catalogues are where the window finds them.
  if (!SetUpTexts(options, dataFolder, false, *config, &error)) {
    std::cerr << error << '\n';
    return 1;
  }
  Session session(std::move(*config));
  session.UseRecordingJava();
  session.Start();

  ScriptRunner runner(session, options.dt, std::move(screenshot));
  if (int status = runner.Run(script, &error); status != 0) {
    std::cerr << error << '\n';
    return status;
  }
  return 0;
}

}  // namespace quorila
