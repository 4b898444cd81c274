#include "platform/web/local_store.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace quorila::web {

namespace {

// clang-format off: the bodies are JavaScript, which clang-format reads as C++ and breaks.
// Every key under the prefix as "key value" lines, or "!" and the reason when the storage
// cannot be read at all. The caller frees the string.
EM_JS(char*, web_store_read, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var out = "";
  try {
    var storage = window.localStorage;
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (key.startsWith(p)) out += key.substring(p.length) + " " + storage.getItem(key) + "\n";
    }
  } catch (e) {
    out = "!" + e;
  }
  var size = lengthBytesUTF8(out) + 1;
  var text = _malloc(size);
  stringToUTF8(out, text, size);
  return text;
});

// Writes the batch, one "key value" a line; "" when it was kept, else the browser's reason.
// localStorage has no transactions: a batch whose later keys fail is taken back, so that
// a best score never stands without its time.
EM_JS(char*, web_store_write, (const char* prefix, const char* lines), {
  var p = UTF8ToString(prefix);
  var written = [];
  var out = "";
  try {
    var storage = window.localStorage;
    UTF8ToString(lines).split("\n").forEach(function(line) {
      if (!line) return;
      var at = line.indexOf(" ");
      var key = p + line.substring(0, at);
      written.push([ key, storage.getItem(key) ]);
      storage.setItem(key, line.substring(at + 1));
    });
  } catch (e) {
    out = "" + e;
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
  var size = lengthBytesUTF8(out) + 1;
  var text = _malloc(size);
  stringToUTF8(out, text, size);
  return text;
});
// clang-format on

std::string Take(char* text) {
  std::string s(text);
  std::free(text);
  return s;
}

}  // namespace

LocalStore::LocalStore(std::string prefix, std::function<void(const std::string&)> onFailed)
    : prefix_(std::move(prefix)), onFailed_(std::move(onFailed)) {
  std::string text = Take(web_store_read(prefix_.c_str()));
  if (!text.empty() && text[0] == '!') {
    Failed(text.substr(1));
    return;
  }
  std::istringstream in(text);
  for (std::string key, value; in >> key >> value;) {
    // A value that is not one of ours (another page's key under our prefix) is left alone.
    int32_t v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec == std::errc() && end == value.data() + value.size()) values_[key] = v;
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
  std::string lines;
  for (const Entry& e : entries) {
    values_[std::string(e.key)] = e.value;
    lines += std::string(e.key) + " " + std::to_string(e.value) + "\n";
  }
  std::string reason = Take(web_store_write(prefix_.c_str(), lines.c_str()));
  if (!reason.empty()) Failed(reason);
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
