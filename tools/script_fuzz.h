// The script fuzzer's parts that need no process: what it writes (random script lines chosen
// from the latest snapshot), what it checks (the game's invariants, read from two snapshots in a
// row) and how it shrinks a failing script. tools/script_fuzz.cpp runs them against the binary;
// the tests check them on snapshots made by hand.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorila::fuzz {

using nlohmann::json;

// A broken invariant: a short name that stays the same for one kind of fault (the minimiser
// keeps a script only while it fails with the same kind) and the detail for the report.
struct Finding {
  std::string kind, detail;
};

namespace detail {

// The snapshot's keys whose value may be null: references to objects that may be absent (the
// focused button among them), the menu that may be none and the hint when none is shown. A null
// anywhere else is a number that was NaN, which JSON cannot hold and the writer turns into null.
inline bool MayBeNull(const std::string& key) {
  static const std::set<std::string> kNullable = {
      "activeMenu",     "cellPrefab",        "menuButtonPrefab",
      "menuTextPrefab", "levelButtonPrefab", "goIntro",
      "goMenu",         "goState",           "txtScoresTotal",
      "txtScores",      "txtTime",           "txtLevel",
      "txtColors",      "txtSteps",          "args",
      "cells",          "keyFocus",          "hint"};
  return kNullable.count(key) > 0;
}

inline std::optional<std::string> FindNull(const json& j, const std::string& path,
                                           const std::string& key) {
  if (j.is_null()) return MayBeNull(key) ? std::nullopt : std::optional<std::string>(path);
  if (j.is_number_float() && !std::isfinite(j.get<double>())) return path;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (auto p = FindNull(*it, path + "/" + it.key(), it.key())) return p;
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (auto p = FindNull(j[i], path + "/" + std::to_string(i), key)) return p;
  }
  return std::nullopt;
}

inline bool IsBestKey(const std::string& key) {
  static const std::regex kBest("p[0-9]+c[0-9]+l[0-9]+s");
  return std::regex_match(key, kBest);
}

inline std::multiset<int> ColoursAt(const json& game, const json& indices) {
  std::multiset<int> out;
  const json& cols = game["cellsCols"];
  for (const json& i : indices)
    if (i.is_number_integer() && i.get<long>() >= 0 && static_cast<size_t>(i) < cols.size())
      out.insert(cols[static_cast<size_t>(i)].get<int>());
  return out;
}

}  // namespace detail

inline constexpr int kStatePlay = 2;

// Checks one snapshot, and the step from the one before it (null for the first of a run).
inline std::optional<Finding> CheckSnapshot(const json& before, const json& now) {
  if (auto at = detail::FindNull(now, "", ""))
    return Finding{"NaN", "a number that is not one at " + *at};
  const json& g = now["game"];
  if (g["sel"].size() > 7)
    return Finding{"selection", "the selection holds " + std::to_string(g["sel"].size()) +
                                    " cells: " + g["sel"].dump()};
  if (g["state"] == kStatePlay) {
    const json& cols = g["cellsCols"];
    const json& cells = now["cells"];
    if (cols.size() != cells.size())
      return Finding{"board", std::to_string(cols.size()) + " colours for " +
                                  std::to_string(cells.size()) + " cells"};
    const int total = g["game_colorsTotal"];
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!cells[i]["visible"].get<bool>()) continue;
      int c = cols[i];
      if (c < 1 || c > total)
        return Finding{"colour", "cell " + std::to_string(i) + " in play holds colour " +
                                     std::to_string(c) + " of a " + std::to_string(total) +
                                     "-colour level"};
    }
  }
  if (before.is_null()) return std::nullopt;

  // A stored best only grows, but for the reset, which sets every best to 0.
  const json& was = before["store"];
  const json& is = now["store"];
  bool allZero = true;
  for (auto it = is.begin(); it != is.end(); ++it)
    if (detail::IsBestKey(it.key()) && it.value() != 0) allZero = false;
  for (auto it = was.begin(); it != was.end(); ++it) {
    if (!detail::IsBestKey(it.key())) continue;
    if (!is.contains(it.key()))
      return Finding{"best", "the best " + it.key() + " vanished from the store"};
    if (is[it.key()] < it.value() && !allZero)
      return Finding{"best", "the best " + it.key() + " fell from " + it.value().dump() + " to " +
                                 is[it.key()].dump() + " without a reset"};
  }

  // One frame of a held ring in which nothing was finished: the ring's colours only move round.
  const json& gb = before["game"];
  if (now["frame"] == before["frame"].get<long>() + 1 && gb["state"] == kStatePlay &&
      g["state"] == kStatePlay && gb["game_pack"] == g["game_pack"] &&
      gb["game_level"] == g["game_level"] && gb["game_colorsTotal"] == g["game_colorsTotal"] &&
      gb["game_colors"] == g["game_colors"] && !g["sel"].empty() && gb["sel"] == g["sel"] &&
      detail::ColoursAt(gb, g["sel"]) != detail::ColoursAt(g, g["sel"]))
    return Finding{"ring", "a turn of the ring " + g["sel"].dump() + " changed its colours"};
  return std::nullopt;
}

// Drops lines from a failing script while it still fails the same way: halves first, then ever
// smaller runs of lines, down to single lines, until no line can go or the time is up.
// `fails` replays a script and returns its failure's kind, or nothing when it passes.
inline std::vector<std::string> Minimise(
    std::vector<std::string> lines, const std::string& kind,
    const std::function<std::optional<std::string>(const std::vector<std::string>&)>& fails,
    std::chrono::steady_clock::duration budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  // Most lines of a random script are dumps the fault does not need: the last one is tried alone
  // first.
  std::vector<std::string> fewerDumps;
  auto last = std::find(lines.rbegin(), lines.rend(), "dump -");
  for (auto it = lines.begin(); it != lines.end(); ++it)
    if (*it != "dump -" || (last != lines.rend() && it == std::prev(last.base())))
      fewerDumps.push_back(*it);
  if (fewerDumps.size() < lines.size())
    if (auto k = fails(fewerDumps); k && *k == kind) lines = std::move(fewerDumps);
  for (size_t chunk = std::max<size_t>(lines.size() / 2, 1); chunk >= 1; chunk /= 2) {
    bool dropped = true;
    while (dropped) {
      dropped = false;
      for (size_t at = 0; at < lines.size();) {
        if (std::chrono::steady_clock::now() > end) return lines;
        std::vector<std::string> shorter = lines;
        shorter.erase(shorter.begin() + static_cast<long>(at),
                      shorter.begin() + static_cast<long>(std::min(at + chunk, lines.size())));
        if (auto k = fails(shorter); k && *k == kind) {
          lines = std::move(shorter);
          dropped = true;
        } else {
          at += chunk;
        }
      }
    }
    if (chunk == 1) break;
  }
  return lines;
}

// Writes the next few script lines from what the latest snapshot shows: a button it lists
// (mostly one that can be pressed, sometimes any), a finger or mouse gesture over the screen or
// the board, frames, a frame time, the back key, pausing, a level, a dump or a screenshot.
class Generator {
 public:
  Generator(uint64_t seed, int width, int height) : rng_(seed), width_(width), height_(height) {}

  std::vector<std::string> Next(const json& snap, const std::string& shotPath) {
    std::vector<std::string> out;
    switch (Pick({30, 20, 6, 12, 6, 3, 4, 4, 1, 1, 8})) {
      case 0:
        Click(snap, out);
        break;
      case 1:
        Gesture(snap, out);
        break;
      case 2:
        Mouse(out);
        break;
      case 3:
        out.push_back("frames " + std::to_string(Pick({6, 3, 1}) == 0 ? Int(1, 3)
                                                 : Pick({1, 1}) == 0  ? Int(4, 60)
                                                                      : Int(61, 400)));
        break;
      case 4:
        out.push_back("dt " + Seconds());
        break;
      case 5:
        out.push_back("back");
        break;
      case 6:
        out.push_back(Int(0, 1) ? "pause" : "resume");
        break;
      case 7:
        Level(snap, out);
        break;
      case 8:
        // Rendering a big screen under the sanitizers is slow, so only small ones are drawn.
        if (static_cast<long>(width_) * height_ <= 1'500'000)
          out.push_back("screenshot " + shotPath);
        break;
      case 9:
        out.push_back(Int(0, 1) ? "frames 0" : "# a comment");
        break;
      case 10: {
        static const char* kKeys[] = {"left",  "right", "up", "down", "tab", "backtab", "return",
                                      "enter", "space", "q",  "e",    "u",   "h",       "escape"};
        static const char* kPad[] = {"a",  "b",    "x",    "y",    "leftshoulder", "rightshoulder",
                                     "up", "down", "left", "right"};
        switch (Int(0, 2)) {
          case 0:
            out.push_back(std::string("key ") + kKeys[Int(0, 13)]);
            break;
          case 1:
            out.push_back(std::string("keydown ") + kKeys[Int(0, 13)] +
                          (Int(0, 1) ? " repeat" : ""));
            break;
          default:
            out.push_back(std::string(Int(0, 1) ? "pad down " : "pad up ") + kPad[Int(0, 9)]);
        }
        break;
      }
    }
    return out;
  }

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  size_t Pick(std::initializer_list<int> weights) {
    std::discrete_distribution<size_t> d(weights.begin(), weights.end());
    return d(rng_);
  }
  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  static std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
  }
  std::string Seconds() {
    switch (Pick({6, 2, 1, 1})) {
      case 0:
        return Num(Real(0.005f, 0.05f));
      case 1:
        return Num(Real(0.05f, 1));
      case 2:
        return "0";
      default:
        return Num(Real(1, 10));
    }
  }
  std::string Point() { return Num(Real(0, width_)) + " " + Num(Real(0, height_)); }

  void Click(const json& snap, std::vector<std::string>& out) {
    std::vector<std::string> pressable, any;
    for (const json& o : snap["objects"]) {
      if (!o.contains("interactable")) continue;
      any.push_back(o["path"]);
      if (o["activeInHierarchy"] == true && o["interactable"] == true && o.contains("rect") &&
          o["rect"][2] > 0 && o["rect"][3] > 0)
        pressable.push_back(o["path"]);
    }
    const auto& from = !pressable.empty() && Int(0, 19) != 0 ? pressable : any;
    if (from.empty()) return;
    const std::string& path = from[static_cast<size_t>(Int(0, static_cast<int>(from.size()) - 1))];
    out.push_back("click " + path);
  }

  // A cell's centre in screen pixels, from the camera in the snapshot.
  std::optional<std::pair<float, float>> CellOnScreen(const json& snap) {
    const json& cells = snap["cells"];
    if (cells.empty() || !snap.contains("camera")) return std::nullopt;
    const json& c = cells[static_cast<size_t>(Int(0, static_cast<int>(cells.size()) - 1))];
    float size = snap["camera"]["orthographicSize"];
    if (!(size > 0)) return std::nullopt;
    float ppu = static_cast<float>(height_) / (2 * size);
    float cx = snap["camera"]["position"][0], cy = snap["camera"]["position"][1];
    float x = c["pos"][0], y = c["pos"][1];
    return std::pair{width_ / 2.0f + (x - cx) * ppu, height_ / 2.0f + (y - cy) * ppu};
  }

  // A finger down, moving round (as a turn of a ring does) or anywhere, then up or not.
  void Gesture(const json& snap, std::vector<std::string>& out) {
    auto at = Int(0, 3) != 0 ? CellOnScreen(snap) : std::nullopt;
    float x = at ? at->first : Real(0, width_), y = at ? at->second : Real(0, height_);
    float r = Real(5, std::max(10.0f, std::min(width_, height_) / 6.0f));
    out.push_back("touch began " + Num(x) + " " + Num(y));
    int steps = Int(0, 12);
    float a0 = Real(0, 6.283f), turn = Real(-7, 7);
    for (int i = 1; i <= steps; ++i) {
      float a = a0 + turn * i / steps;
      out.push_back("touch " + std::string(Int(0, 9) ? "moved " : "stationary ") +
                    Num(x + r * std::cos(a)) + " " + Num(y + r * std::sin(a)));
      out.push_back("frames 1");
      if (Int(0, 3) == 0) out.push_back("dump -");
    }
    switch (Pick({8, 1, 1})) {
      case 0:
        out.push_back("touch ended " + Point());
        break;
      case 1:
        out.push_back("touch canceled " + Point());
        break;
      default:
        break;  // held
    }
    out.push_back("frames 1");
  }

  void Mouse(std::vector<std::string>& out) {
    static const char* kWhat[] = {"down", "up", "move"};
    out.push_back(std::string("mouse ") + kWhat[Int(0, 2)] + " " + Point());
  }

  void Level(const json& snap, std::vector<std::string>& out) {
    const json& g = snap["game"];
    // Refused outside the menus (status 2, which ends the run), so tried there only now and then.
    if (g["state"] != 10 && Int(0, 9) != 0) return;
    const json& levels = g["levels"];
    if (levels.empty() || Int(0, 9) == 0) {
      out.push_back("level " + std::to_string(Int(-1, 12)) + " " + std::to_string(Int(-1, 12)) +
                    " " + std::to_string(Int(-1, 40)));
      return;
    }
    int p = Int(0, static_cast<int>(levels.size()) - 1);
    const json& pack = levels[static_cast<size_t>(p)];
    if (pack.empty()) return;
    int c = Int(0, static_cast<int>(pack.size()) - 1);
    const json& colours = pack[static_cast<size_t>(c)];
    if (colours.empty()) return;
    int l = Int(0, static_cast<int>(colours.size()) - 1);
    // Packs and levels count from 1; a pack's colour counts start at 2.
    out.push_back("level " + std::to_string(p + 1) + " " + std::to_string(c + 2) + " " +
                  std::to_string(l + 1));
  }

  std::mt19937_64 rng_;
  int width_, height_;
};

}  // namespace quorila::fuzz
