// A PNG written a row at a time: each row is filtered and deflated as it comes, so writing a
// screen costs two rows and the compressor's window, never a second copy of the image.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

namespace quorila::sdl {

class PngRowWriter {
 public:
  PngRowWriter() = default;
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Starts an 8-bit RGB (3 channels) or RGBA (4) file at `path`. False when it cannot be made.
  bool Open(const std::string& path, int width, int height, int channels);
  // One row of width * channels bytes, top row first; exactly `height` of them.
  bool WriteRow(const uint8_t* row);
  // Ends the file; false when anything on the way failed or rows are missing. The file is
  // closed either way.
  bool Finish();

 private:
  bool Chunk(const char type[4], const uint8_t* data, size_t size);
  bool Deflate(int flush);

  std::FILE* file_ = nullptr;
  z_stream zs_{};
  bool zsOpen_ = false;
  bool failed_ = false;
  int channels_ = 0;
  int rowsLeft_ = 0;
  size_t rowBytes_ = 0;
  std::vector<uint8_t> previous_;  // the last row as given, zeros above the first
  std::vector<uint8_t> filtered_;  // the filter byte then the filtered row, one per filter
  std::vector<uint8_t> out_;       // compressed bytes waiting to fill an IDAT chunk
};

}  // namespace quorila::sdl
