// The page's files: what the game reads before its first frame (the fonts, the catalogues),
// linked into the module's own data (cmake/Web.cmake writes the table) and read through the C
// library's own calls, answered here. Emscripten's file system in JavaScript, half of its loader,
// is then left out: the page has nothing to write and no other file to read.
#ifdef __EMSCRIPTEN__
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <wasi/api.h>

#include <string>
#include <string_view>
#include <vector>

extern "C" {

// One file of the bundle, as the linked table lists them; a null path ends the table.
struct BundleFile {
  const char* path;  // absolute, as the game asks for it: "/fonts/Inter-Regular.otf"
  uint32_t size;
  const unsigned char* data;
};
extern const BundleFile quorila_bundle_files[];

}  // extern "C"

namespace {

// The standard streams keep their numbers; the files opened take the next ones.
constexpr int kFirstFile = 3;

struct Open {
  const BundleFile* file = nullptr;  // null: a free number
  uint64_t offset = 0;
};
std::vector<Open> open_files;

// The path with its repeated slashes and "." steps taken out; a relative path is taken from the
// root, which is where the page's module runs.
std::string Normal(std::string_view path) {
  std::string out;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (step.empty() || step == ".") continue;
    out += '/';
    out += step;
  }
  return out.empty() ? "/" : out;
}

const BundleFile* Find(const std::string& path) {
  for (const BundleFile* f = quorila_bundle_files; f->path; ++f)
    if (path == f->path) return f;
  return nullptr;
}

// A folder is any path some file lies below.
bool IsFolder(const std::string& path) {
  if (path == "/") return true;
  const std::string below = path + '/';
  for (const BundleFile* f = quorila_bundle_files; f->path; ++f)
    if (std::string_view(f->path).starts_with(below)) return true;
  return false;
}

Open* FromNumber(int fd) {
  size_t i = static_cast<size_t>(fd - kFirstFile);
  if (fd < kFirstFile || i >= open_files.size() || !open_files[i].file) return nullptr;
  return &open_files[i];
}

}  // namespace

extern "C" {

// The calls the C library makes, under the names it links them by.
long __syscall_open(long path, long flags, ...) {
  const std::string name = Normal(reinterpret_cast<const char*>(path));
  if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC))) {
    return Find(name) || IsFolder(name) ? -EROFS : -EACCES;
  }
  const BundleFile* file = Find(name);
  if (!file) return IsFolder(name) ? -EISDIR : -ENOENT;
  size_t i = 0;
  while (i < open_files.size() && open_files[i].file) ++i;
  if (i == open_files.size()) open_files.emplace_back();
  open_files[i] = Open{file, 0};
  return static_cast<long>(i) + kFirstFile;
}

long __syscall_stat64(long path, long buf) {
  const std::string name = Normal(reinterpret_cast<const char*>(path));
  struct stat* st = reinterpret_cast<struct stat*>(buf);
  const BundleFile* file = Find(name);
  if (!file && !IsFolder(name)) return -ENOENT;
  memset(st, 0, sizeof *st);
  st->st_nlink = 1;
  st->st_blksize = 4096;
  if (file) {
    st->st_mode = S_IFREG | 0444;
    st->st_size = file->size;
    st->st_blocks = (file->size + 511) / 512;
  } else {
    st->st_mode = S_IFDIR | 0555;
  }
  return 0;
}

long __syscall_fcntl64(long fd, long cmd, ...) {
  if (fd >= kFirstFile && !FromNumber(static_cast<int>(fd))) return -EBADF;
  if (cmd == F_GETFL) return fd >= kFirstFile ? O_RDONLY : O_RDWR;
  return 0;
}

// The standard streams are a terminal, as Emscripten's own answer has them (so they are written
// line by line); a file is none.
long __syscall_ioctl(long fd, long, ...) {
  return fd < kFirstFile ? 0 : FromNumber(static_cast<int>(fd)) ? -ENOTTY : -EBADF;
}

// WASI's, with its own error numbers.
__wasi_errno_t __wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs, size_t count,
                              __wasi_size_t* read) {
  Open* f = FromNumber(static_cast<int>(fd));
  if (!f) return __WASI_ERRNO_BADF;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    // A seek may go past the end, as it may on any file; reading there gives nothing.
    const uint64_t left = f->offset < f->file->size ? f->file->size - f->offset : 0;
    const size_t n = left < iovs[i].buf_len ? static_cast<size_t>(left) : iovs[i].buf_len;
    memcpy(iovs[i].buf, f->file->data + f->offset, n);
    f->offset += n;
    total += n;
    if (n < iovs[i].buf_len) break;
  }
  *read = total;
  return 0;
}

__wasi_errno_t __wasi_fd_seek(__wasi_fd_t fd, __wasi_filedelta_t offset, __wasi_whence_t whence,
                              __wasi_filesize_t* at) {
  Open* f = FromNumber(static_cast<int>(fd));
  if (!f) return __WASI_ERRNO_BADF;
  const int64_t base = whence == __WASI_WHENCE_SET   ? 0
                       : whence == __WASI_WHENCE_CUR ? static_cast<int64_t>(f->offset)
                       : whence == __WASI_WHENCE_END ? static_cast<int64_t>(f->file->size)
                                                     : -1;
  if (base < 0 || base + offset < 0) return __WASI_ERRNO_INVAL;
  f->offset = static_cast<uint64_t>(base + offset);
  *at = f->offset;
  return 0;
}

__wasi_errno_t __wasi_fd_close(__wasi_fd_t fd) {
  if (fd < kFirstFile) return 0;
  Open* f = FromNumber(static_cast<int>(fd));
  if (!f) return __WASI_ERRNO_BADF;
  f->file = nullptr;
  return 0;
}

}  // extern "C"
#endif  // __EMSCRIPTEN__
