// Runs the real quorila binary for end-to-end tests and collects what it printed.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace quorila::testing {

struct RunResult {
  int status = -1;  // exit status, or -signal
  std::string out, err;
  nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

inline std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("quorila-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// How a child process starts: what it reads, where its output goes, where it runs.
struct SpawnOptions {
  std::filesystem::path input = "/dev/null";  // standard input
  // Standard output and error go to `output` + ".out" and ".err"; empty: to /dev/null.
  std::filesystem::path output = {};
  std::filesystem::path cwd = {};     // empty: the test's own
  std::vector<std::string> env = {};  // added to the test's environment, replacing its own
  int passFd = -1, asFd = -1;         // a descriptor handed down under another number
};

// Starts argv[0] with `argv`; returns its pid, or -1 when it could not be started.
inline pid_t Spawn(const std::vector<std::string>& argv, const SpawnOptions& o = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, o.input.c_str(), O_RDONLY, 0);
  const std::string out = o.output.empty() ? "/dev/null" : o.output.string() + ".out";
  const std::string err = o.output.empty() ? "/dev/null" : o.output.string() + ".err";
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (o.passFd >= 0) posix_spawn_file_actions_adddup2(&actions, o.passFd, o.asFd);
  if (!o.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, o.cwd.c_str());
  // A variable given replaces the test's own of that name: a child reads the first it finds.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string var(*e);
    std::string name = var.substr(0, var.find('=') + 1);
    if (std::none_of(o.env.begin(), o.env.end(),
                     [&](const std::string& given) { return given.starts_with(name); }))
      env.push_back(std::move(var));
  }
  env.insert(env.end(), o.env.begin(), o.env.end());
  std::vector<std::string> args = argv;
  std::vector<char*> envp, argp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// What a child of the sanitizer build needs to end with status 0 after a normal close: the
// system libraries' leaks suppressed (tools/lsan.supp), and the X and GL libraries that SDL
// loads and unloads kept loaded, so that what they hold at exit is still reachable. Nothing in
// other builds.
inline std::vector<std::string> SanitizerEnv() {
#if defined(QUORILA_SANITIZE)
  std::string preload;
  for (const char* lib : {"libX11.so.6", "libGLX_mesa.so.0", "dri/swrast_dri.so"})
    for (const char* dir :
         {"/usr/lib/x86_64-linux-gnu/", "/usr/lib/aarch64-linux-gnu/", "/usr/lib/"})
      if (std::filesystem::exists(std::string(dir) + lib)) {
        preload += (preload.empty() ? "" : " ") + std::string(dir) + lib;
        break;
      }
  return {"LSAN_OPTIONS=print_suppressions=0:suppressions=" QUORILA_SOURCE_DIR "/tools/lsan.supp",
          "ASAN_OPTIONS=verify_asan_link_order=0", "LD_PRELOAD=" + preload};
#else
  return {};
#endif
}

// The game's binary with `args` after its name.
inline std::vector<std::string> QuorilaArgs(const std::vector<std::string>& args) {
  std::vector<std::string> all{QUORILA_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

inline int Wait(pid_t pid) {
  int raw = 0;
  waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
}

inline RunResult RunQuorila(const std::vector<std::string>& args, const std::string& script,
                            const std::string& name = "run",
                            const std::vector<std::string>& env = {}) {
  auto dir = TempDir(name);
  WriteFile(dir / "stdin.txt", script);
  RunResult r;
  pid_t pid =
      Spawn(QuorilaArgs(args), {.input = dir / "stdin.txt", .output = dir / "run", .env = env});
  if (pid > 0) r.status = Wait(pid);
  r.out = ReadFile(dir / "run.out");
  r.err = ReadFile(dir / "run.err");
  std::filesystem::remove_all(dir);
  return r;
}

// The snapshot's entry for the object at `path` below the canvas.
inline const nlohmann::json* ObjectAt(const nlohmann::json& snap, const std::string& path) {
  for (const auto& o : snap["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

}  // namespace quorila::testing
