/*
 * Builds two recorder objects whose handlers, keyed by Java method name, unpack a call's arguments
 * and pass them to the page's host object. The number loadSound returns is what playSound and
 * unloadSound take as their first argument, so loading comes first. The handlers hold no sound
 * state of their own; it stays with the page.
 */
#include "platform/web/web_java.h"

#include <emscripten.h>

#include <map>
#include <string>

namespace quorila::web {

namespace {

// The page's host object (Module.host, set up by platform/web/shell/page.js) does the work in
// JavaScript.
EM_JS(int, web_sound_load, (const char* path),
      { return Module.host.loadSound(UTF8ToString(path)); });
EM_JS(void, web_sound_unload, (int id), { Module.host.unloadSound(id); });
EM_JS(void, web_sound_play, (int id, float volume), { Module.host.playSound(id, volume); });
EM_JS(void, web_sound_all, (int what), { Module.host.allSounds(what); });
EM_JS(void, web_move_task_to_back, (), { Module.host.moveTaskToBack(); });

using Handlers = std::map<std::string, engine::RecordingJavaObject::Handler, std::less<>>;

// One handler serves the three calls that act on all sounds: `what` is captured by value and
// reaches the page as 0 for pauseAll, 1 for resumeAll or 2 for stopAll.
engine::RecordingJavaObject::Handler All(int what) {
  return [what](const engine::JavaArgs&) -> engine::JavaValue {
    web_sound_all(what);
    return {};
  };
}

}  // namespace

std::shared_ptr<engine::RecordingJavaObject> MakeSoundPlugin() {
  return std::make_shared<engine::RecordingJavaObject>(Handlers{
      {"loadSound",
       [](const engine::JavaArgs& args) -> engine::JavaValue {
         // The page's files sit at the root of its file system, as beside the desktop binary.
         return web_sound_load(("/" + engine::JavaString(args, 0)).c_str());
       }},
      {"unloadSound",
       [](const engine::JavaArgs& args) -> engine::JavaValue {
         web_sound_unload(engine::JavaInt(args, 0));
         return {};
       }},
      {"playSound",
       [](const engine::JavaArgs& args) -> engine::JavaValue {
         web_sound_play(engine::JavaInt(args, 0), engine::JavaFloat(args, 1));
         return {};
       }},
      {"pauseAll", All(0)},
      {"resumeAll", All(1)},
      {"stopAll", All(2)},
  });
}

std::shared_ptr<engine::RecordingJavaObject> MakeHostActivity() {
  return std::make_shared<engine::RecordingJavaObject>(
      Handlers{{"moveTaskToBack", [](const engine::JavaArgs& args) -> engine::JavaValue {
                  engine::JavaBool(args, 0);
                  web_move_task_to_back();
                  // The page's function returns nothing, so true tells the game only that the
                  // request was passed on.
                  return true;
                }}});
}

}  // namespace quorila::web
