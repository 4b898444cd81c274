#include "platform/sdl/desktop_java.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cmath>
#include <iostream>
#include <map>
#include <memory>

namespace quorila::sdl {

namespace {

#if defined(__linux__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA's library writes each step of a failed search for a sound card to standard error, eight
// lines on a machine with none; SDL says why it found no device, and once is enough. SDL loads
// the library by name when it starts its sound, so loading it first here gives SDL the same one,
// with its messages turned off. Where there is no such library there is nothing to turn off.
void QuietSoundLibrary() {
#if defined(__linux__)
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(IgnoreAlsaError);
#endif
}

// The plugin on SDL_mixer. Without an audio device it stays silent yet still hands out ids, so
// the game runs the same on a machine without sound; it says so once.
class SoundPlugin : public engine::JavaObject {
 public:
  explicit SoundPlugin(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
    QuietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Silent();
      return;
    }
    audioInit_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Silent();
      return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
  }

  ~SoundPlugin() override {
    if (open_) {
      Mix_HaltChannel(-1);
      for (auto& [id, chunk] : sounds_)
        if (chunk) Mix_FreeChunk(chunk);
      Mix_CloseAudio();
    }
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  engine::JavaValue Call(std::string_view name, const engine::JavaArgs& args) override {
    if (name == "loadSound") return Load(engine::JavaString(args, 0));
    if (name == "unloadSound") {
      Unload(engine::JavaInt(args, 0));
    } else if (name == "playSound") {
      Play(engine::JavaInt(args, 0), engine::JavaFloat(args, 1));
    } else if (name == "pauseAll") {
      if (open_) Mix_Pause(-1);
    } else if (name == "resumeAll") {
      if (open_) Mix_Resume(-1);
    } else if (name == "stopAll") {
      if (open_) Mix_HaltChannel(-1);
    } else {
      throw engine::JavaException("java.lang.NoSuchMethodError: PeltavoxInterface." +
                                  std::string(name));
    }
    return {};
  }

 private:
  static constexpr int kChannels = 16;

  static void Silent() {
    std::cerr << "quorila: no sound device (" << SDL_GetError() << "); the game plays silently\n";
  }

  int32_t Load(const std::string& relative) {
    int32_t id = nextId_++;
    Mix_Chunk* chunk = nullptr;
    if (open_) {
      std::string path = dataFolder_ + relative;
      chunk = Mix_LoadWAV(path.c_str());
      // A missing effect is a packaging fault worth a line, not a reason to stop the game.
      if (!chunk)
        std::cerr << "quorila: cannot load sound " << path << ": " << Mix_GetError() << '\n';
    }
    sounds_[id] = chunk;
    return id;
  }

  void Unload(int32_t id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    if (it->second) Mix_FreeChunk(it->second);  // halts the channels playing it
    sounds_.erase(it);
  }

  void Play(int32_t id, float volume) {
    auto it = sounds_.find(id);
    if (!open_ || it == sounds_.end() || !it->second) return;
    // Each play gets its own channel with its own volume, so a quiet click never turns down a
    // louder sound still ringing.
    int channel = -1;
    for (int i = 0; i < Mix_AllocateChannels(-1) && channel < 0; ++i)
      if (!Mix_Playing(i)) channel = i;
    if (channel < 0) {
      channel = Mix_AllocateChannels(-1);
      Mix_AllocateChannels(channel + kChannels);
    }
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, it->second, 0);
  }

  std::string dataFolder_;
  bool audioInit_ = false, open_ = false;
  int32_t nextId_ = 1;
  std::map<int32_t, Mix_Chunk*> sounds_;
};

class HostActivity : public engine::JavaObject {
 public:
  explicit HostActivity(std::function<void()> moveTaskToBack)
      : moveTaskToBack_(std::move(moveTaskToBack)) {}

  engine::JavaValue Call(std::string_view name, const engine::JavaArgs& args) override {
    if (name != "moveTaskToBack")
      throw engine::JavaException("java.lang.NoSuchMethodError: Activity." + std::string(name));
    engine::JavaBool(args, 0);
    if (moveTaskToBack_) moveTaskToBack_();
    return true;
  }

 private:
  std::function<void()> moveTaskToBack_;
};

}  // namespace

int MixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // NaN too
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

void RegisterDesktopJava(engine::JavaBridge& java, const JavaClassNames& names,
                         std::string dataFolder, std::function<void()> moveTaskToBack) {
  java.Register(names.soundPlugin,
                engine::MakeJavaClass([dataFolder](const engine::JavaArgs& args) {
                  if (args.size() != 2)
                    throw engine::JavaException(
                        "java.lang.NoSuchMethodError: PeltavoxInterface.<init> takes (int, "
                        "Activity)");
                  engine::JavaInt(args, 0);
                  engine::JavaObjectArg(args, 1);
                  return engine::JavaObjectRef(std::make_shared<SoundPlugin>(dataFolder));
                }));
  java.Register(names.hostPlayer, engine::MakeJavaHolderClass(
                                      names.activityField,
                                      std::make_shared<HostActivity>(std::move(moveTaskToBack))));
}

}  // namespace quorila::sdl
