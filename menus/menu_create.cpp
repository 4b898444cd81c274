// The layout of every fixed screen, made once at start-up, and the logo intro.
#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"

namespace quorila {

namespace {

enum class Kind { Text, Button, IconButton, Picture, WholeScreenButton };

// One fixed item: where its builder puts it and, where given, the rectangle that then replaces
// the builder's (x, y, x2, y2 as fractions of the menu rectangle).
struct FixedItem {
  const char* path;
  Kind kind;
  float x, y, font;
  float rx = 0, ry = 0, rx2 = 0, ry2 = 0;
  bool hasRect = false;
};

constexpr FixedItem Item(const char* path, Kind kind, float x, float y, float font) {
  return {path, kind, x, y, font};
}
constexpr FixedItem WithRect(const char* path, Kind kind, float x, float y, float font, float rx,
                             float ry, float rx2, float ry2) {
  return {path, kind, x, y, font, rx, ry, rx2, ry2, true};
}

constexpr Kind T = Kind::Text;
constexpr Kind B = Kind::Button;
constexpr Kind I = Kind::IconButton;
constexpr Kind P = Kind::Picture;
constexpr Kind W = Kind::WholeScreenButton;

constexpr FixedItem kFixedScreens[] = {
    Item("mMain/Play", B, 0.5f, 0.6f, 0.06f),
    Item("mMain/Scores", B, 0.5f, 0.5f, 0.06f),
    Item("mMain/Settings", B, 0.5f, 0.4f, 0.06f),
    Item("mMain/About", B, 0.5f, 0.3f, 0.06f),
    Item("mMain/MoreGames", B, 0.5f, 0.18f, 0.047f),
    WithRect("mMain/Logo", P, 0, 0, 0, 0.5f, 0.77f, 1.55f, 1),
    Item("mMain/Privacy", B, 0.5f, 0.1f, 0.027f),
    Item("mPlayPacks/Packs", T, 0.5f, 0.78f, 0.06f),
    Item("mPlayPacks/Back", I, 0.02f, 0.921f, 0.047f),
    Item("mPlayLevels/Back", I, 0.02f, 0.921f, 0.047f),
    Item("mHowTo/HowTo", T, 0.5f, 0.78f, 0.06f),
    WithRect("mHowTo/Text1", T, 0.5f, 0.69f, 0.042f, 0.1f, 0.66f, 0.9f, 0.86f),
    WithRect("mHowTo/Img1", P, 0, 0, 0, 0.5f, 0.44f, 0.9f, 0.75f),
    WithRect("mHowTo/Text2", T, 0.5f, 0.69f, 0.042f, 0.05f, 0.29f, 0.95f, 0.49f),
    WithRect("mHowTo/Img2", P, 0, 0, 0, 0.5f, 0.07f, 0.99f, 0.37f),
    WithRect("mHowTo/Continue", W, 0, 0, 0, 0, 0, 1, 1),
    Item("mHowTo2/HowTo", T, 0.5f, 0.78f, 0.06f),
    WithRect("mHowTo2/Text1", T, 0.5f, 0.69f, 0.042f, 0.1f, 0.66f, 0.9f, 0.86f),
    WithRect("mHowTo2/Img1", P, 0, 0, 0, 0.5f, 0.44f, 1.1f, 0.75f),
    WithRect("mHowTo2/Text2", T, 0.5f, 0.69f, 0.042f, 0.1f, 0.29f, 0.9f, 0.49f),
    Item("mHowTo2/Text3", T, 0.5f, 0.19f, 0.042f),
    WithRect("mHowTo2/Continue", W, 0, 0, 0, 0, 0, 1, 1),
    Item("mScores/Scores", T, 0.5f, 0.78f, 0.06f),
    Item("mScores/Back", I, 0.02f, 0.921f, 0.047f),
    Item("mSettings/Settings", T, 0.5f, 0.78f, 0.06f),
    Item("mSettings/Sound", B, 0.5f, 0.69f, 0.047f),
    Item("mSettings/SoundVal", B, 0.5f, 0.69f, 0.047f),
    Item("mSettings/Reset", B, 0.5f, 0.61f, 0.047f),
    Item("mSettings/Back", I, 0.02f, 0.921f, 0.047f),
    Item("mAbout/About", T, 0.5f, 0.78f, 0.06f),
    Item("mAbout/Name", T, 0.5f, 0.69f, 0.047f),
    Item("mAbout/Company", T, 0.5f, 0.61f, 0.037f),
    Item("mAbout/Email", B, 0.5f, 0.55f, 0.037f),
    Item("mAbout/Back", I, 0.02f, 0.921f, 0.047f),
    Item("mPause/Paused", T, 0.5f, 0.78f, 0.06f),
    Item("mPause/Resume", B, 0.5f, 0.6f, 0.06f),
    Item("mPause/Restart", B, 0.5f, 0.5f, 0.06f),
    Item("mPause/Menu", B, 0.5f, 0.4f, 0.06f),
    Item("mLevelComplete/LevelComplete", T, 0.5f, 0.78f, 0.06f),
    Item("mLevelComplete/Scores", T, 0.5f, 0.69f, 0.047f),
    Item("mLevelComplete/Time", T, 0.5f, 0.61f, 0.047f),
    Item("mLevelComplete/Steps", T, 0.5f, 0.53f, 0.047f),
    WithRect("mQuit/Confirmation", T, 0.5f, 0.78f, 0.047f, 0.05f, 0.55f, 0.95f, 0.8f),
    WithRect("mQuit/Yes", B, 0.27f, 0.45f, 0.047f, 0.27f, 0.42f, 0.57f, 0.52f),
    WithRect("mQuit/No", B, 0.73f, 0.45f, 0.047f, 0.73f, 0.42f, 1.03f, 0.52f),
    // Beyond the fixed screens of the first release: the symbols setting under the reset, and
    // the reset's question, laid out as the quit question.
    Item("mSettings/Symbols", B, 0.5f, 0.53f, 0.047f),
    Item("mSettings/SymbolsVal", B, 0.5f, 0.53f, 0.047f),
    // How-to 1's line to go on, where the second has its line to start.
    Item("mHowTo/Text3", T, 0.5f, 0.05f, 0.026f),
    WithRect("mReset/Confirmation", T, 0.5f, 0.78f, 0.047f, 0.05f, 0.62f, 0.95f, 0.8f),
    WithRect("mReset/Warning", T, 0.5f, 0.6f, 0.03f, 0.08f, 0.53f, 0.92f, 0.615f),
    WithRect("mReset/Yes", B, 0.27f, 0.45f, 0.047f, 0.27f, 0.42f, 0.57f, 0.52f),
    WithRect("mReset/No", B, 0.73f, 0.45f, 0.047f, 0.73f, 0.42f, 1.03f, 0.52f),
    // Then the rules again from About, and vibration under the symbols where it is offered.
    Item("mAbout/HowTo", B, 0.5f, 0.42f, 0.047f),
    Item("mSettings/Vibration", B, 0.5f, 0.45f, 0.047f),
    Item("mSettings/VibrationVal", B, 0.5f, 0.45f, 0.047f),
};

}  // namespace

void Game::MenuCreate() {
  const float W = static_cast<float>(player().screenWidth());
  const float H = static_cast<float>(player().screenHeight());
  const float R = scrDefaultRatio;
  if (scrRatio < R) {
    scrMenu.width = W;
    scrMenu.height = W / R;
  } else {
    scrMenu.height = H;
    scrMenu.width = R * H;
  }
  scrMenu.x = (W - scrMenu.width) * 0.5f;
  scrMenu.y = H - scrMenu.height;

  for (const FixedItem& item : kFixedScreens) {
    std::string text;
    if (std::string_view(item.path) == "mAbout/Name") text = "Quorila " + player().version();
    switch (item.kind) {
      case Kind::Text:
        MenuCreateText(item.path, item.x, item.y, item.font, text, AlignKeep, kKeep);
        break;
      case Kind::Button:
        MenuCreateButton(item.path, item.x, item.y, item.font, text, AlignKeep, kKeep);
        break;
      case Kind::IconButton:
        MenuCreateIconButton(item.path, item.x, item.y, item.font, text);
        break;
      case Kind::Picture:
      case Kind::WholeScreenButton:
        break;
    }
    if (item.hasRect) {
      // The item's pivot goes to (x, y) of the rectangle and its size becomes the rectangle's;
      // a builder's font size stays.
      engine::Object& o = *MenuItem(item.path);
      engine::Rect r = MenuPos(item.rx, item.ry, item.rx2, item.ry2);
      o.SetScreenPosition({r.x, r.y});
      o.SetSize({r.width, r.height});
    }
  }

  // Where the scene names the keys (on a desktop), a small paragraph at the foot of each how-to.
  // The first how-to keeps one line below its picture; the second has room above its foot.
  struct KeysItem {
    const char* path;
    float y, y2;
  };
  for (KeysItem item : {KeysItem{"mHowTo/Keys", 0.002f, 0.03f}, {"mHowTo2/Keys", 0.07f, 0.15f}}) {
    engine::Object* o = MenuItem(item.path);
    if (!o) continue;
    MenuCreateText(o, 0.5f, item.y, 0.024f, "", AlignKeep, kKeep);
    engine::Rect r = MenuPos(0.03f, item.y, 0.97f, item.y2);
    o->SetScreenPosition({r.x, r.y});
    o->SetSize({r.width, r.height});
  }
}

void Game::GameIntro() {
  engine::Object& logo = *goIntro->FindChild("Logo");
  engine::Image& picture = *logo.Get<engine::Image>();
  if (state_time == 0) {
    engine::Rect r = MenuPos(0.5f, 0.5f, 1.15f, 1);
    logo.SetSize({r.width, r.height});
    logo.SetScreenPosition({static_cast<float>(player().screenWidth()) * 0.5f,
                            static_cast<float>(player().screenHeight()) * 0.5f});
  }
  state_time += player().deltaTime();
  float t = state_time;
  if (t >= 4.5f) {
    GameIntroOk();
    return;
  }
  float alpha = t < 1.5f ? t / 1.5f : t < 3.5f ? 1.0f : t < 4.0f ? (4 - t) * 2 : 0.0f;
  picture.color.edit().a = alpha;
}

void Game::GameIntroOk() {
  goIntro->SetActive(false);
  activeMenu = "";
  MenuSelect("mMain");
  state = StateIdle;
}

}  // namespace quorila
