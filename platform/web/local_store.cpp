#include "platform/web/local_store.h"

#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace quorila::web {

namespace {

// Entries cross between the page and the game as plain text in both directions, each as its
// whole number, a space, the key's length in UTF-8 bytes, a colon and the key, one after the
// other behind their count and a newline: "2\n4 2:ss57 7:p0c0l0s". A key is read by its length,
// so it may hold anything. This is all the game's start asks of a text format, and far less
// code for the page to compile before its first frame than a JSON library.
// The bodies are JavaScript, which clang-format reads as C++ and breaks.
// clang-format off
// A text in the game's memory, behind its length in bytes (4 of them), so that a NUL in it is
// kept. The caller frees it.
EM_JS(char*, web_store_text, (const char* text), {
  var size = lengthBytesUTF8(text);
  var out = _malloc(size + 5);
  HEAPU32[out >> 2] = size;
  stringToUTF8(text, out + 4, size + 1);
  return out;
});

// Every key under the prefix whose text is a whole number of 32 bits in decimal (nothing before
// or after it), as entries; or "!" and the reason when the storage cannot be read at all. Any
// other item is left out with a line in the console, as is a key or text that is no proper
// UTF-16 (half of a pair). The caller frees the text.
EM_JS(char*, web_store_read, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var out;
  try {
    var storage = window.localStorage, entries = [];
    // Half of a UTF-16 pair is what encodeURIComponent refuses.
    var proper = function(s) { try { encodeURIComponent(s); return true; } catch (e) { return false; } };
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (key === null || !key.startsWith(p)) continue;
      var value = storage.getItem(key);
      if (value === null) continue;
      var digits = /^-?[0-9]+/.exec(value), number = Number(value);
      if (!proper(key) || !proper(value))
        console.warn("Quorila: the stored " + JSON.stringify(key) + " is not text the game wrote; it is left as it is and not read.");
      else if (digits === null || digits[0].length !== value.length ||
               !(number >= -2147483648 && number <= 2147483647))
        // Another page's key under our prefix, or a value edited by hand: this one is not
        // read, and nothing else is changed by it.
        console.warn("Quorila: the stored " + JSON.stringify(key) + " is not a whole number; it is left as it is and not read.");
      else {
        var name = key.substring(p.length);
        entries.push(number + " " + lengthBytesUTF8(name) + ":" + name);
      }
    }
    out = entries.length + "\n" + entries.join("");
  } catch (e) {
    out = "!" + e;
  }
  return web_store_text(out);
});

// Entries (`batch`, `size` bytes) written in order; when `guard` is set, only if the first
// value is above the whole number stored under its key now (none, or text that is not one, is
// below all), read and written in this one step, which no other page's script can come
// between. Answers "!" and the browser's reason, or "w" (written) or "n" (not) and each entry's
// text now as a whole number or "x" (none, or not a number), separated by spaces.
// localStorage has no transactions: a batch whose later keys fail is taken back, so that a best
// score never stands without its time.
EM_JS(char*, web_store_write, (const char* prefix, const char* batch, int size, int guard), {
  var p = UTF8ToString(prefix);
  var entries = [];
  var at = batch, end = batch + size;
  var number = function(stop) {
    var from = at;
    while (HEAPU8[at] != stop) ++at;
    return Number(UTF8ToString(from, at++ - from));
  };
  for (number(10); at < end;) {
    var value = number(32), length = number(58);
    entries.push([UTF8ToString(at, length), value]);
    at += length;
  }
  var whole = function(text) {
    var digits = text === null ? null : /^-?[0-9]+/.exec(text), n = Number(text);
    return digits !== null && digits[0].length === text.length && n >= -2147483648 &&
           n <= 2147483647;
  };
  var answer = "n";
  var written = [], stored = [];
  try {
    var storage = window.localStorage;
    var above = true;
    if (guard && entries.length > 0) {
      var now = storage.getItem(p + entries[0][0]);
      above = !whole(now) || Number(now) < entries[0][1];
    }
    if (above) {
      entries.forEach(function(e) {
        var key = p + e[0];
        written.push([key, storage.getItem(key)]);
        storage.setItem(key, String(e[1]));
      });
      answer = "w";
    }
    entries.forEach(function(e) {
      var text = storage.getItem(p + e[0]);
      stored.push(whole(text) ? Number(text) : "x");
    });
    answer += stored.join(" ");
  } catch (e) {
    answer = "!" + e;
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
  return web_store_text(answer);
});
// clang-format on

// The page's answer, freed once read.
std::string Take(char* text) {
  uint32_t size = 0;
  std::memcpy(&size, text, sizeof size);
  std::string s(text + sizeof size, size);
  std::free(text);
  return s;
}

// The text up to `stop` (or the end), taken off the front of `text` with the stop.
std::string_view Field(std::string_view& text, char stop) {
  const size_t at = std::min(text.find(stop), text.size());
  const std::string_view field = text.substr(0, at);
  text.remove_prefix(std::min(at + 1, text.size()));
  return field;
}

std::optional<int32_t> WholeNumber(std::string_view text) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string Batch(std::span<const engine::KeyValueStore::Entry> entries) {
  std::string batch = std::to_string(entries.size()) + "\n";
  for (const auto& e : entries) {
    batch += std::to_string(e.value) + ' ' + std::to_string(e.key.size()) + ':';
    batch += e.key;
  }
  return batch;
}

// The browser's reason in an answer that begins with "!".
std::string Error(const std::string& answer) {
  return answer.substr(1);
}

}  // namespace

LocalStore::LocalStore(std::string prefix, std::function<void(const std::string&)> onFailed)
    : prefix_(std::move(prefix)), onFailed_(std::move(onFailed)) {
  const std::string read = Take(web_store_read(prefix_.c_str()));
  if (read[0] == '!') {
    Failed(Error(read));
    return;
  }
  std::string_view rest = read;
  for (int count = WholeNumber(Field(rest, '\n')).value_or(0); count > 0; --count) {
    const std::optional<int32_t> value = WholeNumber(Field(rest, ' '));
    const std::optional<int32_t> length = WholeNumber(Field(rest, ':'));
    if (!value || !length || *length < 0 || static_cast<size_t>(*length) > rest.size()) break;
    values_[std::string(rest.substr(0, static_cast<size_t>(*length)))] = *value;
    rest.remove_prefix(static_cast<size_t>(*length));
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
  const std::string batch = Batch(entries);
  const std::string answer =
      Take(web_store_write(prefix_.c_str(), batch.data(), static_cast<int>(batch.size()), 0));
  if (answer[0] == '!') Failed(Error(answer));
}

bool LocalStore::SetIntsIfAbove(std::span<const Entry> entries) {
  if (entries.empty()) return false;
  const std::string batch = Batch(entries);
  const std::string answer =
      Take(web_store_write(prefix_.c_str(), batch.data(), static_cast<int>(batch.size()), 1));
  if (answer[0] == '!') {
    Failed(Error(answer));
    // The storage could not be asked: this page's own view decides, as for a single page.
    if (HasKey(entries[0].key) && GetInt(entries[0].key, 0) >= entries[0].value) return false;
    for (const Entry& e : entries) values_[std::string(e.key)] = e.value;
    return true;
  }
  const bool written = answer[0] == 'w';
  std::string_view stored = std::string_view(answer).substr(1);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::optional<int32_t> now = WholeNumber(Field(stored, ' '));
    if (written) now = entries[i].value;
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
