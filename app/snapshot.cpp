/*
 * Turns the state of a started session into one JSON object. Snapshot asks the session, its player
 * and its game for their parts, and the helpers above it each render one part: the game's fields,
 * the objects under the canvas, the cells and the recorded Java calls. References between objects
 * are written as paths, and a null pointer becomes JSON null. Lists start as explicit arrays,
 * because a default json value would be written as null when nothing is added.
 */
#include "app/snapshot.h"

#include <functional>

#include "cells/cell.h"
#include "engine/widgets.h"

namespace quorila {

using nlohmann::json;

namespace {

json ToJson(engine::Rect r) {
  return json::array({r.x, r.y, r.width, r.height});
}
json ToJson(engine::Vec2 v) {
  return json::array({v.x, v.y});
}
json ToJson(engine::Vec3 v) {
  return json::array({v.x, v.y, v.z});
}
json ToJson(engine::Color c) {
  return json::array({c.r, c.g, c.b, c.a});
}
json Ref(const engine::Object* o) {
  return o ? json(o->Path()) : json(nullptr);
}
// Gives the path of the object the component sits on, so two components of one object read the
// same.
json Ref(const engine::Component* c) {
  return c ? Ref(&c->object()) : json(nullptr);
}

// An empty value becomes null and an object only the mark "<object>", as its contents have no JSON
// form here. The compile-time branches keep the plain conversion from being compiled for those two
// types, and the declared return type gives the visitor one result type for all alternatives.
json ToJson(const engine::JavaValue& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<T, engine::JavaObjectRef>)
          return x ? json("<object>") : json(nullptr);
        else
          return x;
      },
      v);
}

// Lists the recorded calls in the order the recorder holds them. The pointer is null until
// UseRecordingJava or UseJava has run, which gives an empty array.
json Calls(const engine::RecordingJavaObject* obj) {
  json out = json::array();
  if (!obj) return out;
  for (const auto& call : obj->calls()) {
    json args = json::array();
    for (const auto& a : call.args) args.push_back(ToJson(a));
    out.push_back({{"method", call.method}, {"args", args}});
  }
  return out;
}

// Copies the fields under their own names, with pointers turned into paths. A few entries are
// worked out instead: the language in use, the focused button and the number of turns that can be
// undone.
json GameFields(const Game& g) {
  json j;
  j["cellPrefab"] = Ref(g.cellPrefab);
  j["menuButtonPrefab"] = Ref(g.menuButtonPrefab);
  j["menuTextPrefab"] = Ref(g.menuTextPrefab);
  j["levelButtonPrefab"] = Ref(g.levelButtonPrefab);
  j["levelButtonSprite"] = g.levelButtonSprite;
  j["soundsIds"] = g.soundsIds;
  j["goIntro"] = Ref(g.goIntro);
  j["goMenu"] = Ref(g.goMenu);
  j["goState"] = Ref(g.goState);
  j["privacyUrl"] = g.privacyUrl;
  j["contactEmail"] = g.contactEmail;
  j["game_pack"] = g.game_pack;
  j["game_level"] = g.game_level;
  j["game_steps"] = g.game_steps;
  j["game_stepsTotal"] = g.game_stepsTotal;
  j["game_colors"] = g.game_colors;
  j["game_colorsTotal"] = g.game_colorsTotal;
  j["game_scores"] = g.game_scores;
  j["game_scoresTotal"] = g.game_scoresTotal;
  j["state_scores"] = g.state_scores;
  j["state_scoresTotal"] = g.state_scoresTotal;
  j["game_time"] = g.game_time;
  j["game_timeTotal"] = g.game_timeTotal;
  j["game_sound"] = g.game_sound;
  j["game_symbols"] = g.game_symbols;
  j["game_language"] = g.game_language;
  j["language"] = g.LanguageInUse();
  j["state"] = g.state;
  j["state_time"] = g.state_time;
  j["activeMenu"] = g.activeMenu ? json(*g.activeMenu) : json(nullptr);
  j["w"] = g.w;
  j["h"] = g.h;
  j["dx"] = g.dx;
  j["dy"] = g.dy;
  j["r2"] = g.r2;
  j["saved_levels"] = g.saved_levels;
  j["packs"] = g.packs;
  j["levels"] = g.levels;
  j["genFill"] = g.genFill;
  j["genMin"] = g.genMin;
  j["genMax"] = g.genMax;
  // Position in this list is the cell's index, the same number that Cells writes as "index".
  json cells = json::array();
  for (const Cell* c : g.cells) cells.push_back(Ref(c));
  j["cells"] = cells;
  j["sel"] = g.sel;
  j["cellsCols"] = g.cellsCols;
  j["cellsCols4ch"] = g.cellsCols4ch;
  j["cellsGroups"] = g.cellsGroups;
  j["cids"] = g.cids;
  j["cols"] = g.cols;
  j["rotStart"] = g.rotStart;
  j["rotSector"] = g.rotSector;
  j["rotTh2"] = g.rotTh2;
  j["scrDefaultRatio"] = g.scrDefaultRatio;
  j["scrRatio"] = g.scrRatio;
  j["scrMenu"] = ToJson(g.scrMenu);
  j["scrStateHeight"] = g.scrStateHeight;
  j["scrState"] = ToJson(g.scrState);
  j["scrBottomHeight"] = g.scrBottomHeight;
  j["txtScoresTotal"] = Ref(g.txtScoresTotal);
  j["txtScores"] = Ref(g.txtScores);
  j["txtTime"] = Ref(g.txtTime);
  j["txtLevel"] = Ref(g.txtLevel);
  j["txtColors"] = Ref(g.txtColors);
  j["txtSteps"] = Ref(g.txtSteps);
  // Play by keys: whether its markers show, the cursor's cell and the focused button.
  j["keysInUse"] = g.keysInUse;
  j["keyCursor"] = g.keyCursor;
  std::vector<engine::Object*> buttons = g.KeyButtons();
  // keyFocus is an index into the list KeyButtons has just returned, so it is checked at both
  // ends. With three buttons, 0 to 2 give a path, while -1 or 3 gives null.
  j["keyFocus"] = g.keyFocus >= 0 && g.keyFocus < static_cast<int>(buttons.size())
                      ? Ref(buttons[static_cast<size_t>(g.keyFocus)])
                      : json(nullptr);
  // Undo and hint: how many turns can be taken back, and the turn a hint shows.
  j["undoTurns"] = g.undoTurns.size();
  j["hint"] = g.hintShown ? json{{"cell", g.hintShown->cell},
                                 {"sector", g.hintShown->sector},
                                 {"finishes", g.hintShown->finishes},
                                 {"groups", g.hintShown->groups}}
                          : json(nullptr);
  j["game_vibration"] = g.game_vibration;
  return j;
}

// Walks everything below the canvas depth first, a parent before its children, and leaves out the
// canvas itself. Inactive objects are listed too, told apart by their two active flags. Paths are
// built from names starting below the canvas, such as "Menu" and then "Menu/Title", so siblings of
// the same name share one path.
json Objects(engine::Player& player) {
  json out = json::array();
  engine::Object* canvas = player.Find("Canvas");
  if (!canvas) return out;
  // The function calls itself for the children, which needs a named std::function captured by
  // reference.
  std::function<void(const engine::Object&, const std::string&)> visit =
      [&](const engine::Object& o, const std::string& path) {
        json e{{"path", path},
               {"activeSelf", o.activeSelf()},
               {"activeInHierarchy", o.activeInHierarchy()}};
        // The keys from here on appear only when the object has the rect or component they
        // describe, so a reader must test for them.
        if (o.hasRect()) {
          e["rect"] = ToJson(o.ScreenRect());
          e["pivot"] = ToJson(o.rectTransform().pivot);
        }
        if (auto* label = o.Get<engine::Label>()) {
          e["text"] = label->text.get();
          e["fontSize"] = label->fontSize.get();
          e["color"] = ToJson(label->color);
          e["preferredWidth"] = label->preferredWidth();
          e["preferredHeight"] = label->preferredHeight();
        }
        if (auto* button = o.Get<engine::Button>()) e["interactable"] = button->interactable.get();
        if (auto* image = o.Get<engine::Image>()) {
          e["picture"] = image->picture.get();
          e["imageColor"] = ToJson(image->color);
        }
        out.push_back(std::move(e));
        for (size_t i = 0; i < o.childCount(); ++i)
          visit(o.child(i), path + "/" + o.child(i).name());
      };
  for (size_t i = 0; i < canvas->childCount(); ++i)
    visit(canvas->child(i), canvas->child(i).name());
  return out;
}

// Writes one entry per cell, in the order of g.cells. "pos" is the cell's own field, while
// "position" and "rotation" come from its object.
json Cells(const Game& g) {
  json out = json::array();
  for (size_t i = 0; i < g.cells.size(); ++i) {
    const Cell* c = g.cells[i];
    const engine::Object& o = c->object();
    json e{{"index", i},
           {"color", c->color},
           {"state", c->state},
           {"pos", ToJson(c->pos)},
           {"position", ToJson(o.position())},
           {"rotation", o.rotation().EulerZ()}};
    auto* sprite = o.Get<engine::SpriteRenderer>();
    // Tells only whether the sprite renderer exists and is enabled; whether the object is active
    // is not considered.
    e["visible"] = sprite && sprite->enabled;
    auto* anim = o.Get<engine::Animator>();
    // Without an animator the name is empty and the time 0, so the keys are present for every
    // cell. The marker's keys below follow the same rule.
    e["animState"] = anim ? anim->stateName() : "";
    e["animTime"] = anim ? anim->normalizedTime() : 0.0f;
    const Select* s = c->select;
    e["marker"] = s && s->render && s->render->enabled;
    e["markerState"] = s && s->animator ? s->animator->stateName() : "";
    e["markerTime"] = s && s->animator ? s->animator->normalizedTime() : 0.0f;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

// Needs Session::Start to have run, because the game is read through the pointer Start sets.
json Snapshot(Session& session) {
  engine::Player& player = session.player();
  json j;
  j["frame"] = player.frameCount();
  j["game"] = GameFields(session.game());
  // Without a main camera the "camera" key is left out, not set to null.
  if (engine::Camera* cam = player.mainCamera())
    j["camera"] = {{"orthographicSize", cam->orthographicSize.get()},
                   {"position", ToJson(cam->object().position())}};
  j["objects"] = Objects(player);
  j["cells"] = Cells(session.game());
  j["plugin"] = Calls(session.plugin());
  j["activity"] = Calls(session.activity());
  j["urls"] = session.urls();
  json store = json::object();
  for (auto& [key, value] : player.store().All()) store[key] = value;
  j["store"] = store;
  json draws = json::array();
  for (const auto& d : session.draws()) draws.push_back(json::array({d.a, d.b, d.result}));
  j["random"] = draws;
  // Present only when the log was too small for all the draws. Without a log the count is 0 and
  // "random" is an empty array.
  if (session.drawsDropped() > 0) j["randomDropped"] = session.drawsDropped();
  // Every buzz asked for, as [milliseconds, strength], where the session records them.
  json buzzes = json::array();
  // The pointer cast gives null for haptics that do not record, which leaves the list empty.
  if (auto* haptics = dynamic_cast<const engine::RecordingHaptics*>(&player.haptics()))
    for (const auto& b : haptics->buzzes()) buzzes.push_back(json::array({b.ms, b.strength}));
  j["haptics"] = buzzes;
  return j;
}

}  // namespace quorila
