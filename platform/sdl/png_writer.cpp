/*
 * Encodes 8-bit RGB or RGBA rows as a PNG stream. Open writes the signature and IHDR, WriteRow
 * picks a filter for each row and hands the result to Deflate, and Finish drains the compressor
 * and adds IEND. Deflate gathers zlib's output in out_ and passes it to Chunk, which frames it
 * with length, type and CRC. A failed write sets failed_, which blocks later chunks and makes
 * Finish return false.
 */
#include "platform/sdl/png_writer.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace quorila::sdl {

namespace {

// Compressed bytes are written out in chunks of this size, so the output is never held whole.
constexpr size_t kChunkBytes = 64 * 1024;
constexpr int kFilters = 5;  // none, sub, up, average, Paeth

void PutBigEndian(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Picks whichever of left, above and upper-left lies nearest a + b - c, ties going in that order,
// as a decoder repeats the choice. For 10, 20, 15 the estimate is 15, so c wins.
uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

PngRowWriter::~PngRowWriter() {
  if (zsOpen_) deflateEnd(&zs_);
  if (file_) std::fclose(file_);
}

bool PngRowWriter::Open(const std::string& path, int width, int height, int channels) {
  if (file_ || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  if (deflateInit(&zs_, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  zsOpen_ = true;
  channels_ = channels;
  rowsLeft_ = height;
  rowBytes_ = static_cast<size_t>(width) * channels;
  previous_.assign(rowBytes_, 0);
  // One slot per filter, so the winning row goes to deflate without being filtered again.
  filtered_.resize((rowBytes_ + 1) * kFilters);
  out_.resize(kChunkBytes);
  zs_.next_out = out_.data();
  zs_.avail_out = static_cast<uInt>(out_.size());

  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  failed_ = std::fwrite(kSignature, 1, sizeof kSignature, file_) != sizeof kSignature;
  // The last three bytes stay zero: deflate compression, the standard filter set, no interlacing.
  uint8_t header[13] = {};
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;                      // bits per channel
  header[9] = channels == 4 ? 6 : 2;  // RGBA or RGB
  return Chunk("IHDR", header, sizeof header) && !failed_;
}

bool PngRowWriter::WriteRow(const uint8_t* row) {
  if (!zsOpen_ || failed_ || rowsLeft_ <= 0) return failed_ = true, false;
  const size_t n = rowBytes_, bpp = static_cast<size_t>(channels_);
  const uint8_t* up = previous_.data();
  // Each filter is tried and the one whose bytes stray least from zero is kept: the usual
  // guess at what deflate packs best, and cheap beside deflate itself.
  size_t best = 0;
  unsigned long bestCost = ~0UL;
  for (int f = 0; f < kFilters; ++f) {
    uint8_t* q = filtered_.data() + static_cast<size_t>(f) * (n + 1);
    q[0] = static_cast<uint8_t>(f);
    ++q;
    for (size_t i = 0; i < n; ++i) {
      int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
      int predicted = 0;
      switch (f) {
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          break;
      }
      // Wraps modulo 256, which a decoder undoes by adding: 5 predicted as 10 is stored as 251,
      // and costs 5 below when read as signed.
      q[i] = static_cast<uint8_t>(row[i] - predicted);
    }
    unsigned long cost = 0;
    for (size_t i = 0; i < n && cost < bestCost; ++i)
      cost += static_cast<unsigned long>(std::abs(static_cast<int8_t>(q[i])));
    if (cost < bestCost) bestCost = cost, best = static_cast<size_t>(f);
  }
  zs_.next_in = filtered_.data() + best * (n + 1);
  zs_.avail_in = static_cast<uInt>(n + 1);
  // Filters predict from unfiltered bytes, so the raw row is kept, and only now, since `up` points
  // into this buffer.
  std::memcpy(previous_.data(), row, n);
  --rowsLeft_;
  return Deflate(Z_NO_FLUSH);
}

bool PngRowWriter::Deflate(int flush) {
  for (;;) {
    int r = deflate(&zs_, flush);
    if (r == Z_STREAM_ERROR) return failed_ = true, false;
    bool full = zs_.avail_out == 0;
    if (full || (flush == Z_FINISH && r == Z_STREAM_END)) {
      if (!Chunk("IDAT", out_.data(), out_.size() - zs_.avail_out)) return false;
      zs_.next_out = out_.data();
      zs_.avail_out = static_cast<uInt>(out_.size());
    }
    // A full buffer may mean zlib holds more output, so the loop goes round again. Returning only
    // once the input is consumed lets the next row overwrite filtered_.
    if (flush == Z_FINISH ? r == Z_STREAM_END : (zs_.avail_in == 0 && !full)) return true;
  }
}

bool PngRowWriter::Chunk(const char type[4], const uint8_t* data, size_t size) {
  if (failed_ || !file_) return false;
  std::array<uint8_t, 8> head{};
  PutBigEndian(head.data(), static_cast<uint32_t>(size));
  std::memcpy(head.data() + 4, type, 4);
  uLong crc = crc32(0L, head.data() + 4, 4);
  // The CRC covers type and data but not the length. IEND has no data, and crc32 on a null buffer
  // would reset the sum.
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  uint8_t tail[4];
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  failed_ = std::fwrite(head.data(), 1, head.size(), file_) != head.size() ||
            (size > 0 && std::fwrite(data, 1, size, file_) != size) ||
            std::fwrite(tail, 1, sizeof tail, file_) != sizeof tail;
  return !failed_;
}

bool PngRowWriter::Finish() {
  bool ok = zsOpen_ && !failed_ && rowsLeft_ == 0 && Deflate(Z_FINISH) && Chunk("IEND", nullptr, 0);
  if (zsOpen_) deflateEnd(&zs_);
  zsOpen_ = false;
  // Closing flushes stdio's buffer, so a full disk may show up only here.
  if (file_ && std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  return ok;
}

}  // namespace quorila::sdl
