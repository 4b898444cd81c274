#include "platform/web/local_store.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

namespace quorila::web {

namespace {

// The bodies are JavaScript, which clang-format reads as C++ and breaks.
// clang-format off
// Every key under the prefix with its text, as a JSON array of [key, value] pairs, each key
// and value kept whole whatever it holds; or {"error": reason} when the storage cannot be read
// at all. A key or value that JSON cannot carry (half of a UTF-16 pair) is left out with a
// line in the console. The caller frees the string.
EM_JS(char*, web_store_read, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var out;
  try {
    var storage = window.localStorage, entries = [];
    // Half of a UTF-16 pair, which JSON cannot carry, is what encodeURIComponent refuses.
    var whole = function(s) { try { encodeURIComponent(s); return true; } catch (e) { return false; } };
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (key === null || !key.startsWith(p)) continue;
      var value = storage.getItem(key);
      if (value === null) continue;
      if (whole(key) && whole(value))
        entries.push([key.substring(p.length), value]);
      else
        console.warn("Quorila: the stored " + JSON.stringify(key) + " is not text the game wrote; it is left as it is and not read.");
    }
    out = JSON.stringify(entries);
  } catch (e) {
    out = JSON.stringify({error: "" + e});
  }
  var size = lengthBytesUTF8(out) + 1;
  var text = _malloc(size);
  stringToUTF8(out, text, size);
  return text;
});

// A JSON array of [key, value] pairs written in order; when `guard` is set, only if the first
// value is above the whole number stored under its key now (none, or text that is not one, is
// below all), read and written in this one step, which no other page's script can come
// between. Answers JSON: {"error": "" or the browser's reason, "written": bool, "stored":
// [each entry's text now, or null]}. localStorage has no transactions: a batch whose later keys
// fail is taken back, so that a best score never stands without its time.
EM_JS(char*, web_store_write, (const char* prefix, const char* batch, int guard), {
  var p = UTF8ToString(prefix);
  var entries = JSON.parse(UTF8ToString(batch));
  var answer = {error: "", written: false, stored: []};
  var written = [];
  try {
    var storage = window.localStorage;
    var above = true;
    if (guard && entries.length > 0) {
      var now = storage.getItem(p + entries[0][0]);
      var digits = now === null ? null : /^-?[0-9]+/.exec(now);
      var number = digits !== null && digits[0].length === now.length ? Number(now) : NaN;
      above = !(number >= -2147483648 && number <= 2147483647) || number < entries[0][1];
    }
    if (above) {
      entries.forEach(function(e) {
        var key = p + e[0];
        written.push([key, storage.getItem(key)]);
        storage.setItem(key, String(e[1]));
      });
      answer.written = true;
    }
    answer.stored = entries.map(function(e) { return storage.getItem(p + e[0]); });
  } catch (e) {
    answer.error = "" + e;
    try {
      written.reverse().forEach(function(w) {
        if (w[1] == null)
          window.localStorage.removeItem(w[0]);
        else
          window.localStorage.setItem(w[0], w[1]);
      });
    } catch (ignored) {
    }
  }
  var out = JSON.stringify(answer);
  var size = lengthBytesUTF8(out) + 1;
  var text = _malloc(size);
  stringToUTF8(out, text, size);
  return text;
});

EM_JS(void, web_store_skipped, (const char* line), { console.warn(UTF8ToString(line)); });
// clang-format on

nlohmann::json Take(char* text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  return j;
}

// A stored text as the game writes its values: a whole number of 32 bits in decimal, nothing
// before or after it.
std::optional<int32_t> WholeNumber(const std::string& text) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string Error(const nlohmann::json& answer) {
  return answer.is_object() ? answer.value("error", "") : "the storage gave no answer";
}

std::string Batch(std::span<const engine::KeyValueStore::Entry> entries) {
  nlohmann::json batch = nlohmann::json::array();
  for (const auto& e : entries) batch.push_back({std::string(e.key), e.value});
  return batch.dump();
}

}  // namespace

LocalStore::LocalStore(std::string prefix, std::function<void(const std::string&)> onFailed)
    : prefix_(std::move(prefix)), onFailed_(std::move(onFailed)) {
  nlohmann::json read = Take(web_store_read(prefix_.c_str()));
  if (!read.is_array()) {
    Failed(Error(read));
    return;
  }
  for (const auto& entry : read) {
    const std::string key = entry[0], text = entry[1];
    if (auto v = WholeNumber(text)) {
      values_[key] = *v;
    } else {
      // Another page's key under our prefix, or a value edited by hand: this one is not read,
      // and nothing else is changed by it.
      web_store_skipped(("Quorila: the stored " + nlohmann::json(prefix_ + key).dump() +
                         " is not a whole number; it is left as it is and not read.")
                            .c_str());
    }
  }
}

bool LocalStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int32_t LocalStore::GetInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void LocalStore::SetInts(std::span<const Entry> entries) {
  for (const Entry& e : entries) values_[std::string(e.key)] = e.value;
  nlohmann::json answer = Take(web_store_write(prefix_.c_str(), Batch(entries).c_str(), 0));
  if (const std::string reason = Error(answer); !reason.empty()) Failed(reason);
}

bool LocalStore::SetIntsIfAbove(std::span<const Entry> entries) {
  if (entries.empty()) return false;
  nlohmann::json answer = Take(web_store_write(prefix_.c_str(), Batch(entries).c_str(), 1));
  if (const std::string reason = Error(answer); !reason.empty()) {
    Failed(reason);
    // The storage could not be asked: this page's own view decides, as for a single page.
    if (HasKey(entries[0].key) && GetInt(entries[0].key, 0) >= entries[0].value) return false;
    for (const Entry& e : entries) values_[std::string(e.key)] = e.value;
    return true;
  }
  const bool written = answer.value("written", false);
  const nlohmann::json& stored = answer["stored"];
  for (size_t i = 0; i < entries.size(); ++i) {
    std::optional<int32_t> now;
    if (written)
      now = entries[i].value;
    else if (i < stored.size() && stored[i].is_string())
      now = WholeNumber(stored[i]);
    if (now) values_[std::string(entries[i].key)] = *now;
  }
  return written;
}

std::vector<std::pair<std::string, int32_t>> LocalStore::All() const {
  return {values_.begin(), values_.end()};
}

void LocalStore::Failed(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  if (onFailed_) onFailed_(reason);
}

}  // namespace quorila::web
