/*
 * Decodes mono Ogg Vorbis samples straight from memory through libvorbisfile. MonoVorbis opens a
 * stream over the caller's bytes by way of read, seek and tell callbacks. vorbis_sample_frames
 * uses it to measure a sample, and VorbisSampleDecoder keeps one open between calls of step to
 * fill an output buffer piece by piece. The bytes and the buffer must outlive the decoder.
 */
#include "soundfont_engine/store/vorbis_memory.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace corvalen::soundfont_engine {

// An open mono stream, closed with the object.
class MonoVorbis {
 public:
  // The bytes the decoder reads through the callbacks.
  struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
  };

  MonoVorbis(const std::uint8_t* data, std::size_t size);
  // The library holds the address of reader_, so a copy would read through another object's state.
  MonoVorbis(const MonoVorbis&) = delete;
  MonoVorbis& operator=(const MonoVorbis&) = delete;
  ~MonoVorbis() {
    if (open_) ov_clear(&file_);
  }

  bool usable() const { return open_ && mono_; }
  OggVorbis_File& file() { return file_; }

 private:
  MemoryReader reader_;
  OggVorbis_File file_{};
  bool open_ = false;
  bool mono_ = false;
};

namespace {

using MemoryReader = MonoVorbis::MemoryReader;

std::size_t read_items(void* destination, std::size_t size, std::size_t count, void* source) {
  auto& reader = *static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t left = reader.size - reader.position;
  // Only whole items are read: with 10 bytes left and items of 4, 8 are copied at most.
  const std::size_t bytes = std::min(size * count, left - left % size);
  std::memcpy(destination, reader.data + reader.position, bytes);
  reader.position += bytes;
  return bytes / size;
}

int seek_to(void* source, ogg_int64_t offset, int origin) {
  auto& reader = *static_cast<MemoryReader*>(source);
  ogg_int64_t target = offset;
  if (origin == SEEK_CUR) target += static_cast<ogg_int64_t>(reader.position);
  if (origin == SEEK_END) target += static_cast<ogg_int64_t>(reader.size);
  // Landing exactly on the end is allowed, which seeking to the end to find the length needs.
  if (target < 0 || static_cast<std::uint64_t>(target) > reader.size) return -1;
  reader.position = static_cast<std::size_t>(target);
  return 0;
}

long tell_at(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

// There is no close callback because the bytes belong to the caller.
constexpr ov_callbacks kCallbacks{read_items, seek_to, nullptr, tell_at};

}  // namespace

MonoVorbis::MonoVorbis(const std::uint8_t* data, std::size_t size) : reader_{data, size} {
  // On either early return open_ stays false, so the destructor does not clear a stream that never
  // opened.
  if (size <= 3 || std::memcmp(data, "OggS", 4) != 0) return;
  if (ov_open_callbacks(&reader_, &file_, nullptr, 0, kCallbacks) != 0) return;
  open_ = true;
  const vorbis_info* info = ov_info(&file_, -1);
  mono_ = info != nullptr && info->channels == 1;
}

std::optional<std::uint32_t> vorbis_sample_frames(const std::uint8_t* data, std::size_t size) {
  MonoVorbis vorbis(data, size);
  if (!vorbis.usable()) return std::nullopt;
  const ogg_int64_t total = ov_pcm_total(&vorbis.file(), -1);
  // The upper limit keeps the byte count, two per frame, below 2^31.
  if (total < 1 || total > 0x3FFFFFFE) return std::nullopt;
  return static_cast<std::uint32_t>(total);
}

VorbisSampleDecoder::VorbisSampleDecoder(const std::uint8_t* data, std::size_t size, std::int16_t* out,
                                         std::uint32_t frames)
    : vorbis_(std::make_unique<MonoVorbis>(data, size)), out_(out), frames_(frames) {
  failed_ = !vorbis_->usable();
}

VorbisSampleDecoder::~VorbisSampleDecoder() = default;

bool VorbisSampleDecoder::step(std::uint32_t frames) {
  // Comparing what is left avoids a wrap in done_ + frames.
  const std::uint32_t until = frames_ - done_ > frames ? done_ + frames : frames_;
  while (!failed_ && !ended_ && done_ < until) {
    // The request is bounded by the whole buffer, not by until, so a step may run somewhat past
    // its piece but never past the buffer: 100 frames left ask for 200 bytes.
    const int wanted = static_cast<int>(std::min<std::uint64_t>(std::uint64_t{frames_ - done_} * 2, 65536));
    int section = 0;
    const long got = ov_read(&vorbis_->file(), reinterpret_cast<char*>(out_ + done_), wanted, 0, 2, 1, &section);
    // A hole is a gap in the data; decoding goes on after it.
    if (got == OV_HOLE) continue;
    if (got < 0) {
      failed_ = true;
    } else if (got == 0) {
      ended_ = true;
    } else {
      done_ += static_cast<std::uint32_t>(got / 2);
    }
  }
  return failed_ || ended_ || done_ == frames_;
}

bool decode_vorbis_sample(const std::uint8_t* data, std::size_t size, std::int16_t* out, std::uint32_t frames) {
  VorbisSampleDecoder decoder(data, size, out, frames);
  while (!decoder.step(frames)) {
  }
  return decoder.whole();
}

}  // namespace corvalen::soundfont_engine
