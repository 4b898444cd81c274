// libFuzzer's target for the headless runner: each input is a script, read through the runner's
// own reader from a memory file and run on the real scene with the store in memory.
//
//   ./make.sh fuzz [SECONDS]    builds it with clang (-fsanitize=fuzzer,address) and runs it
//
// Files are never written: a `dump` line is rewritten to dump to standard output (closed by the
// make.sh run), and `screenshot` has no renderer here. Inputs that ask for more frames than a
// short run allows are passed over, so that a slow input is not mistaken for a hang.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "app/options.h"

namespace {

constexpr long kMaxFrames = 2000;

// The script as it is run, or empty when the input is passed over.
std::string Prepared(const uint8_t* data, size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size), out;
  std::istringstream lines(in);
  long frames = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string cmd, arg;
    words >> cmd >> arg;
    if (cmd == "dump") {
      line = "dump -";
    } else if (cmd == "frames") {
      frames += arg.size() > 6 ? kMaxFrames + 1 : std::atol(arg.c_str());
      if (frames > kMaxFrames) return "";
    }
    out += line + '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string script = Prepared(data, size);
  if (script.empty()) return 0;
  int fd = memfd_create("script", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size())) {
    lseek(fd, 0, SEEK_SET);
    quorila::Options options;
    options.headless = true;
    options.seed = 1;
    options.screenWidth = 540;
    options.screenHeight = 960;
    options.scriptPath = "/proc/self/fd/" + std::to_string(fd);
    quorila::RunHeadless(options, nullptr);
  }
  close(fd);
  return 0;
}
