// What the parser reads a SoundFont from: a file mapped in memory, or the
// synthetic file the streaming store builds around its sample arena. Both
// may hand the sample data out in place instead of copying it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvalen::soundfont_engine {

class SfeStream {
 public:
  virtual ~SfeStream() = default;
  // False when fewer than `count` bytes remain here.
  virtual bool read(void* destination, std::size_t count) = 0;
  virtual bool skip(std::size_t count) = 0;
  // The next `count` bytes in place, or null when they cannot be.
  virtual const std::uint8_t* map_samples(std::size_t count) = 0;
};

// A read-only byte range with its sample-data chunk (position and length,
// 0 and 0 when none): map_samples answers exactly that chunk in place when
// it is 2-byte aligned and 2 more bytes of the range follow it.
class SfeMemoryStream final : public SfeStream {
 public:
  SfeMemoryStream(const std::uint8_t* data, std::size_t size, std::uint64_t samples_at, std::uint64_t samples_size)
      : data_(data), size_(size), samples_at_(samples_at), samples_size_(samples_size) {}

  bool read(void* destination, std::size_t count) override;
  bool skip(std::size_t count) override;
  const std::uint8_t* map_samples(std::size_t count) override;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
  std::uint64_t samples_at_;
  std::uint64_t samples_size_;
};

}  // namespace corvalen::soundfont_engine
