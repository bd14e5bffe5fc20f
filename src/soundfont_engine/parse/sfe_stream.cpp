/*
 * Serves a byte range front to back through one position_, which never passes size_: each call
 * checks the remaining bytes before moving it.
 */
#include "soundfont_engine/parse/sfe_stream.hpp"

#include <cstring>

namespace corvalen::soundfont_engine {

bool SfeMemoryStream::read(void* destination, std::size_t count) {
  // Subtracting keeps a huge count from wrapping, as position_ + count could.
  if (count > size_ - position_) return false;
  if (count > 0) std::memcpy(destination, data_ + position_, count);
  position_ += count;
  return true;
}

bool SfeMemoryStream::skip(std::size_t count) {
  if (count > size_ - position_) return false;
  position_ += count;
  return true;
}

const std::uint8_t* SfeMemoryStream::map_samples(std::size_t count) {
  // Null moves nothing, so the caller can still read the same bytes.
  if (samples_size_ == 0 || position_ != samples_at_ || count != samples_size_) return nullptr;
  const std::uint8_t* at = data_ + position_;
  if (reinterpret_cast<std::uintptr_t>(at) % 2 != 0 || size_ - position_ < count + 2) return nullptr;
  position_ += count;
  return at;
}

}  // namespace corvalen::soundfont_engine
