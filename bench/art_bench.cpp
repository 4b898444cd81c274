// Painting each picture of the game once, as its first use does, and preparing it for drawing
// (its smaller copies and bled edges): what a first frame would wait for if nothing were
// painted ahead.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/picture.h"
#include "engine/prepared_pictures.h"
#include "scene/art.h"

namespace {

void BM_PaintPicture(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    engine::Pictures pictures;
    quorila::RegisterArt(pictures);
    benchmark::DoNotOptimize(pictures.Get(name));
  }
}

void BM_PreparePicture(benchmark::State& state, const std::string& name) {
  engine::Pictures pictures;
  quorila::RegisterArt(pictures);
  pictures.Get(name);
  for (auto _ : state) {
    engine::PreparedPictures prepared(pictures);
    benchmark::DoNotOptimize(prepared.Get(name).levels.size());
  }
}

const int kRegistered = [] {
  engine::Pictures pictures;
  quorila::RegisterArt(pictures);
  for (const std::string& name : pictures.Names()) {
    benchmark::RegisterBenchmark(("BM_PaintPicture/" + name).c_str(), BM_PaintPicture, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PreparePicture/" + name).c_str(), BM_PreparePicture, name)
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace
