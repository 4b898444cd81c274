/*
 * Times measuring a one-line label and laying out a wrapped paragraph, both against one shared
 * regular font that is fetched before the timed loop, so loading it is not in the figures.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/font.h"

namespace {

const engine::Font* RegularFont() {
  // Loaded on the first call and kept until the process exits, so the raw pointer returned stays
  // valid for every benchmark; it is null when there is no regular font.
  static const engine::FontSet fonts = engine::LoadFonts("", nullptr);
  return fonts.regular.get();
}

// Layout code measures every label on every change of text or size, so this is the hot path.
void BM_MeasureWidthLabel(benchmark::State& state) {
  const engine::Font* font = RegularFont();
  if (!font) {
    state.SkipWithError("no system font installed");
    return;
  }
  const std::string label = "Level 12: 5x7 board!";  // 20 characters
  for (auto _ : state) benchmark::DoNotOptimize(font->MeasureWidth(label, 90));
  // Counting characters as items makes the report a rate per character: 1000 iterations of this
  // label count as 20000.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(label.size()));
}
BENCHMARK(BM_MeasureWidthLabel);

void BM_LayOutTextWrappedParagraph(benchmark::State& state) {
  const engine::Font* font = RegularFont();
  if (!font) {
    state.SkipWithError("no system font installed");
    return;
  }
  // 120 characters, wrapping to about five lines.
  const std::string paragraph =
      "Rotate a ring of six cells round its centre. When all the cells of one colour touch, "
      "they leave the board and you score.";
  for (auto _ : state) {
    auto layout = engine::LayOutText(*font, paragraph, 48, 600, 400, engine::HAlign::Center,
                                     engine::VAlign::Middle, true);
    // The layout is built and destroyed within each iteration, so both are timed.
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paragraph.size()));
}
BENCHMARK(BM_LayOutTextWrappedParagraph);

}  // namespace
