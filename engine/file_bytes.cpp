#include "engine/file_bytes.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {

// In pieces to the end, with no seek or stat first: the page's files answer only the calls a
// plain read makes, and a folder opens on some systems and fails only at its first read.
template <class Bytes>
bool ReadInPieces(const std::string& path, Bytes* out, size_t limit) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  constexpr size_t kPiece = 64 * 1024;
  size_t size = 0;
  for (;;) {
    out->resize(size + kPiece);
    const size_t n = std::fread(out->data() + size, 1, kPiece, file.get());
    size += n;
    if (size > limit) return false;
    if (n < kPiece) break;
  }
  out->resize(size);
  return !std::ferror(file.get());
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string* out, size_t limit) {
  return ReadInPieces(path, out, limit);
}

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>* out, size_t limit) {
  return ReadInPieces(path, out, limit);
}

}  // namespace engine
