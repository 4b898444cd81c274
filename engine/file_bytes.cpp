#include "engine/file_bytes.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {

// To the end, with no stat first: the page's files answer only the calls a plain read makes. The
// size the file seeks to is only a guess at the first piece (a folder opens on some systems and
// seeks anywhere, failing only at its first read); one byte more tells its end at once.
template <class Bytes>
bool ReadToTheEnd(const std::string& path, Bytes* out, size_t limit) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  constexpr size_t kPiece = 64 * 1024;
  size_t piece = kPiece;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long end = std::ftell(file.get());
    if (end > 0 && static_cast<unsigned long>(end) < limit) piece = static_cast<size_t>(end) + 1;
  }
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
  size_t size = 0;
  for (;;) {
    out->resize(size + piece);
    const size_t n = std::fread(out->data() + size, 1, piece, file.get());
    size += n;
    if (size > limit) return false;
    if (n < piece) break;
    piece = kPiece;
  }
  out->resize(size);
  return !std::ferror(file.get());
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string* out, size_t limit) {
  return ReadToTheEnd(path, out, limit);
}

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>* out, size_t limit) {
  return ReadToTheEnd(path, out, limit);
}

}  // namespace engine
