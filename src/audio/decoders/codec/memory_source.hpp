// A read cursor over the shared file bytes, the media source every codec
// back-end reads through: reads copy what is left, seeks outside the bytes
// fail.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "audio/decoder/audio_format.hpp"

namespace corvalen::audio {

class MemorySource {
 public:
  explicit MemorySource(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {}

  std::size_t read(void* out, std::size_t count) {
    const std::size_t n = std::min(count, bytes_->size() - position_);
    if (n != 0) std::memcpy(out, bytes_->data() + position_, n);
    position_ += n;
    return n;
  }
  // whence: SEEK_SET, SEEK_CUR or SEEK_END. The new position, or -1.
  std::int64_t seek(std::int64_t offset, int whence) {
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(position_);
    if (whence == SEEK_END) base = static_cast<std::int64_t>(bytes_->size());
    if (offset > static_cast<std::int64_t>(bytes_->size()) - base || offset < -base) return -1;
    position_ = static_cast<std::size_t>(base + offset);
    return static_cast<std::int64_t>(position_);
  }
  std::int64_t tell() const { return static_cast<std::int64_t>(position_); }
  std::int64_t size() const { return static_cast<std::int64_t>(bytes_->size()); }
  bool at_end() const { return position_ >= bytes_->size(); }

 private:
  std::shared_ptr<const Bytes> bytes_;
  std::size_t position_ = 0;
};

}  // namespace corvalen::audio
