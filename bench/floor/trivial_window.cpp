// The floor the game's window is measured against: SDL's video, a resizable window of the same
// size the game would open, an accelerated renderer with vsync, and a loop that clears and
// presents. Whatever the game's window costs beyond this is ours.
//
//   trivial_window [--screen WxH] [--frames N]
//
// With --frames it quits after that many presented frames (the first one measures start-up);
// otherwise it runs until it is closed or sent SIGTERM. It prints the wall clock time at which its
// first frame was shown, as the game does with --fps.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  int gameWidth = 1080, gameHeight = 1920;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc &&
        std::sscanf(argv[i + 1], "%dx%d", &gameWidth, &gameHeight) == 2 && gameWidth > 0 &&
        gameHeight > 0) {
      ++i;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: trivial_window [--screen WxH] [--frames N]\n");
      return 2;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "trivial_window: %s\n", SDL_GetError());
    return 1;
  }
  // The game's own fit: its shape at nine tenths of the usable height (or width).
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  float aspect = static_cast<float>(gameWidth) / static_cast<float>(gameHeight);
  float h = static_cast<float>(usable.h) * 0.9f, w = h * aspect;
  if (w > static_cast<float>(usable.w) * 0.9f) {
    w = static_cast<float>(usable.w) * 0.9f;
    h = w / aspect;
  }
  SDL_Window* window = SDL_CreateWindow(
      "floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, static_cast<int>(w)),
      std::max(1, static_cast<int>(h)), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "trivial_window: %s\n", SDL_GetError());
    return 1;
  }
  for (long presented = 0; frames < 0 || presented < frames; ++presented) {
    bool quit = false;
    for (SDL_Event e; SDL_PollEvent(&e);) quit = quit || e.type == SDL_QUIT;
    if (quit) break;
    SDL_SetRenderDrawColor(renderer, 20, 24, 38, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (presented == 0) {
      // For start-up figures: the wall clock when the first frame has been shown.
      timespec now;
      clock_gettime(CLOCK_REALTIME, &now);
      std::fprintf(stderr, "first frame shown at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                   now.tv_nsec);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
