// Random scripts against the headless runner, for a bounded time:
//
//   quorila_script_fuzz --binary PATH [--seconds N] [--seed N]
//
// Each run starts the binary on a random screen and seed and writes it a script a few lines at a
// time, chosen from the snapshot it dumped last (so clicks name buttons it lists), checking the
// game's invariants on every snapshot. A run that crashes, draws a sanitizer report, fails with
// more than one line, or breaks an invariant is replayed from its script with lines dropped
// while it still fails the same way, and the shortest script is printed. Status 1 then; 0 when
// the time ran out with nothing found; 2 on a bad flag. QUORILA_FUZZ_SECONDS sets the time too.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/script_fuzz.h"

extern char** environ;

namespace {

using quorila::fuzz::Finding;
using quorila::fuzz::json;
namespace fs = std::filesystem;

struct Config {
  std::string binary;
  double seconds = 120;
  int minimiseSeconds = 90;
  uint64_t seed = 0;
  bool seeded = false;
  fs::path work;
};

// One run's set-up: what the binary is started with.
struct RunSetup {
  int width = 0, height = 0;
  uint64_t seed = 0;
  std::vector<std::string> Args(const Config& c) const {
    return {c.binary,   "--headless",
            "--screen", std::to_string(width) + "x" + std::to_string(height),
            "--seed",   std::to_string(seed)};
  }
};

// The binary with its standard input and output on pipes and its errors in a file.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const fs::path& errFile) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = argv;
    std::vector<char*> p;
    for (auto& a : args) p.push_back(a.data());
    p.push_back(nullptr);
    if (posix_spawn(&pid_, args[0].c_str(), &fa, nullptr, p.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = fdopen(out[0], "r");
  }
  ~Child() { Finish(); }

  bool ok() const { return pid_ > 0 && out_; }
  bool Send(const std::string& line) {
    std::string text = line + "\n";
    for (size_t done = 0; done < text.size();) {
      ssize_t n = write(in_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // The next snapshot the binary prints; nothing when it stopped first.
  std::optional<json> ReadSnapshot() {
    std::string text;
    char* line = nullptr;
    size_t cap = 0;
    ssize_t n;
    while ((n = getline(&line, &cap, out_)) > 0) {
      text.append(line, static_cast<size_t>(n));
      if (n == 2 && line[0] == '}') break;
    }
    free(line);
    if (n <= 0) return std::nullopt;
    return json::parse(text, nullptr, false);
  }
  // Closes the script and returns the exit status, or -signal.
  int Finish() {
    if (in_ >= 0) close(std::exchange(in_, -1));
    if (out_) {
      char buf[4096];
      while (fread(buf, 1, sizeof buf, out_) > 0) {
      }
      fclose(std::exchange(out_, nullptr));
    }
    if (pid_ <= 0) return status_;
    int raw = 0;
    waitpid(std::exchange(pid_, -1), &raw, 0);
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  FILE* out_ = nullptr;
  int status_ = -1;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a finished run's status and errors say, if they say something is wrong. A person's
// error (status 2 with one line) ends a run normally: random scripts make plenty.
std::optional<Finding> Judge(int status, const std::string& err) {
  for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    if (size_t at = err.find(report); at != std::string::npos) {
      std::string line = err.substr(at, err.find('\n', at) - at);
      // The report's kind without addresses, so that the minimiser can hold on to it.
      std::string kind = line.substr(0, std::min(line.find(" on "), line.find(" at ")));
      return Finding{kind.substr(0, 120), line};
    }
  if (status < 0) return Finding{"signal " + std::to_string(-status), err};
  if (status == 2 && std::count(err.begin(), err.end(), '\n') == 1) return std::nullopt;
  if (status != 0) return Finding{"status " + std::to_string(status), err};
  return std::nullopt;
}

// Replays a whole script; the kind of its failure, or nothing when it passes.
std::optional<Finding> Replay(const Config& c, const RunSetup& setup,
                              const std::vector<std::string>& lines) {
  fs::path err = c.work / "replay.err";
  Child child(setup.Args(c), err);
  if (!child.ok()) return Finding{"spawn", "cannot start " + c.binary};
  std::optional<Finding> found;
  json before;
  for (const std::string& line : lines) {
    if (!child.Send(line)) break;
    if (line != "dump -") continue;
    std::optional<json> snap = child.ReadSnapshot();
    if (!snap) break;
    if (snap->is_discarded()) return Finding{"snapshot", "the snapshot is not JSON"};
    if ((found = quorila::fuzz::CheckSnapshot(before, *snap))) break;
    before = std::move(*snap);
  }
  int status = child.Finish();
  if (found) return found;
  return Judge(status, ReadAll(err));
}

void Report(const Config& c, const RunSetup& setup, const Finding& f,
            std::vector<std::string> lines) {
  std::cout << "script_fuzz: found " << f.kind << " (" << lines.size()
            << " lines): " << f.detail.substr(0, 2000) << "\nscript_fuzz: minimising...\n"
            << std::flush;
  auto fails = [&](const std::vector<std::string>& l) -> std::optional<std::string> {
    auto r = Replay(c, setup, l);
    return r ? std::optional<std::string>(r->kind) : std::nullopt;
  };
  lines = quorila::fuzz::Minimise(lines, f.kind, fails, std::chrono::seconds(c.minimiseSeconds));
  auto again = Replay(c, setup, lines);
  std::cout << "script_fuzz: the shortest script found (" << lines.size()
            << " lines) fails with: " << (again ? again->detail.substr(0, 2000) : "(flaky)")
            << "\n# quorila";
  std::vector<std::string> args = setup.Args(c);
  for (size_t i = 1; i < args.size(); ++i) std::cout << ' ' << args[i];
  std::cout << '\n';
  for (const std::string& l : lines) std::cout << l << '\n';
  std::cout << std::flush;
}

bool ParseArgs(int argc, char** argv, Config& c) {
  if (const char* s = std::getenv("QUORILA_FUZZ_SECONDS")) c.seconds = std::atof(s);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--binary") {
      c.binary = value();
    } else if (a == "--seconds") {
      c.seconds = std::atof(value().c_str());
    } else if (a == "--seed") {
      std::string v = value();
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), c.seed);
      if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return false;
      c.seeded = true;
    } else {
      return false;
    }
  }
  return !c.binary.empty() && c.seconds > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  if (!ParseArgs(argc, argv, c)) {
    std::cerr << "usage: quorila_script_fuzz --binary PATH [--seconds N] [--seed N]\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  if (!c.seeded) c.seed = std::random_device{}();
  c.work = fs::temp_directory_path() / ("quorila-fuzz-" + std::to_string(getpid()));
  fs::create_directories(c.work);
  const std::string shot = (c.work / "shot.png").string();

  std::mt19937_64 runs(c.seed);
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<long>(c.seconds * 1000));
  long scripts = 0, lines = 0, snapshots = 0;
  int result = 0;
  while (std::chrono::steady_clock::now() < end) {
    RunSetup setup;
    // Mostly phone-like screens, sometimes any the flag allows.
    std::uniform_int_distribution<int> any(64, 8192), phone(320, 1440);
    bool wild = runs() % 4 == 0;
    setup.width = wild ? any(runs) : phone(runs);
    setup.height = wild ? any(runs) : phone(runs) * 2;
    setup.height = std::min(setup.height, 8192);
    setup.seed = runs();
    quorila::fuzz::Generator gen(runs(), setup.width, setup.height);

    Child child(setup.Args(c), c.work / "run.err");
    if (!child.ok()) {
      std::cerr << "script_fuzz: cannot start " << c.binary << '\n';
      return 2;
    }
    std::vector<std::string> script;
    std::optional<Finding> found;
    json before;
    // Past the intro first, most of the time, so the menus get their share.
    if (gen.Int(0, 4) != 0) script.push_back("frames 300");
    script.push_back("dump -");
    const int steps = gen.Int(10, 120);
    bool alive = true;
    size_t sent = 0;
    for (int step = 0; step <= steps && alive && !found && std::chrono::steady_clock::now() < end;
         ++step) {
      if (step > 0) {
        for (std::string& l : gen.Next(before, shot)) script.push_back(std::move(l));
        script.push_back("dump -");
      }
      // Send what is new since the last snapshot, then read the snapshots it asked for.
      for (; sent < script.size() && alive; ++sent) {
        alive = child.Send(script[sent]);
        if (!alive || script[sent] != "dump -") continue;
        std::optional<json> snap = child.ReadSnapshot();
        if (!snap) {
          alive = false;
          break;
        }
        ++snapshots;
        if (snap->is_discarded()) {
          found = Finding{"snapshot", "the snapshot is not JSON"};
          break;
        }
        if ((found = quorila::fuzz::CheckSnapshot(before, *snap))) break;
        before = std::move(*snap);
      }
    }
    int status = child.Finish();
    ++scripts;
    lines += static_cast<long>(script.size());
    if (!found) found = Judge(status, ReadAll(c.work / "run.err"));
    if (found) {
      Report(c, setup, *found, script);
      result = 1;
      break;
    }
  }
  std::cout << "script_fuzz: " << scripts << " scripts, " << lines << " lines, " << snapshots
            << " snapshots checked in " << c.seconds << " s (seed " << c.seed << "), "
            << (result ? "a failure found" : "nothing found") << '\n';
  fs::remove_all(c.work);
  return result;
}
