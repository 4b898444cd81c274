// Reading a script's lines, as the page hands a whole text to the runner and the headless runner
// reads a file: the time should grow with the number of lines, not with its square.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "app/script.h"

namespace {

std::string Lines(int64_t n) {
  std::string text;
  for (int64_t i = 0; i < n; ++i) text += "frames 0\n";
  return text;
}

void BM_ScriptLinesFromText(benchmark::State& state) {
  const std::string text = Lines(state.range(0));
  for (auto _ : state) {
    quorila::ScriptLines lines(text);
    std::string line;
    int64_t n = 0;
    while (lines.Next(line)) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScriptLinesFromText)->RangeMultiplier(2)->Range(10000, 80000)->Complexity();

void BM_ScriptLinesFromFile(benchmark::State& state) {
  const std::string text = Lines(state.range(0));
  int fd = memfd_create("script", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    state.SkipWithError("no memory file");
    return;
  }
  for (auto _ : state) {
    lseek(fd, 0, SEEK_SET);
    quorila::ScriptLines lines(fd);
    std::string line;
    int64_t n = 0;
    while (lines.Next(line)) ++n;
    benchmark::DoNotOptimize(n);
  }
  close(fd);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScriptLinesFromFile)->RangeMultiplier(2)->Range(10000, 80000)->Complexity();

}  // namespace
