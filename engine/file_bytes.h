// A file read whole, as the fonts and the catalogues are before the first frame.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Reads the whole file at `path` into `out`, with the C library's own calls: the streams'
// machinery (their buffers, locale and the file system's stat) would be code that the web page
// compiles before its first frame for these reads alone. False, with `out` unspecified, when the
// file cannot be opened or read (a folder among them), or it is larger than `limit` bytes (what
// is not a file of ours at all, a device that never ends).
bool ReadFileBytes(const std::string& path, std::string* out, size_t limit);
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>* out, size_t limit);

}  // namespace engine
