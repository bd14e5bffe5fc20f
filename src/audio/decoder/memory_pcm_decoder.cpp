/*
 * Plays shared, already decoded PCM through a private byte cursor. fill() copies from the cursor
 * and moves it on, while rewind() and seek() only set it. The cursor stays within 0..size, which
 * the other methods rely on.
 */
#include "audio/decoder/memory_pcm_decoder.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "lcf/arith.hpp"

namespace corvalen::audio {
namespace {

// Caps instead of casting, so a huge offset cannot turn negative.
std::int64_t as_offset(std::uint64_t value) {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

MemoryPcmDecoder::MemoryPcmDecoder(std::shared_ptr<const CachedSound> sound)
    : DecoderBase("se"), sound_(std::move(sound)) {}

AudioResult<void> MemoryPcmDecoder::open(Bytes) { return {}; }

std::int32_t MemoryPcmDecoder::fill(std::span<std::uint8_t> out) {
  // Cannot wrap below zero: fill() adds at most what is left and seek() refuses targets past the
  // end.
  const std::size_t left = sound_->pcm.size() - cursor_;
  const std::size_t count =
      std::min({out.size(), left, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())});
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (count > 0) std::memcpy(out.data(), sound_->pcm.data() + cursor_, count);
  cursor_ += count;
  return static_cast<std::int32_t>(count);
}

bool MemoryPcmDecoder::rewind() {
  cursor_ = 0;
  return true;
}

bool MemoryPcmDecoder::seek(std::int64_t offset, vfs::SeekFrom origin) {
  std::int64_t target = offset;
  if (origin == vfs::SeekFrom::Current) target = lcf::saturating_add(as_offset(cursor_), offset);
  if (origin == vfs::SeekFrom::End) target = lcf::saturating_add(as_offset(sound_->pcm.size()), offset);
  // The cast turns a negative target into a huge number, so one comparison refuses both sides. A
  // target equal to the size is accepted and leaves the decoder finished.
  if (static_cast<std::uint64_t>(target) > sound_->pcm.size()) return false;
  cursor_ = static_cast<std::uint64_t>(target);
  return true;
}

std::int64_t MemoryPcmDecoder::tell() const { return as_offset(cursor_); }
bool MemoryPcmDecoder::is_finished() const { return cursor_ >= sound_->pcm.size(); }
AudioFormat MemoryPcmDecoder::format() const { return sound_->format; }
bool MemoryPcmDecoder::set_format(AudioFormat) { return false; }
std::int32_t MemoryPcmDecoder::ticks() const { return 0; }

}  // namespace corvalen::audio
