// Ogg files of any bytes: the packet and granule walks and the Vorbis
// comment reader, then the Ogg Opus and Ogg Vorbis decoders: open, decode
// to the end with looping off, then on, and seek. Every fill and looping
// read answers whole stereo frames within the buffer (or a failure), and
// decoding is bounded by a block budget. libvorbisfile's own leak on a
// damaged stream is not a finding (vorbisfile_leak.hpp).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "audio/decoders/ogg/ogg_packets.hpp"
#include "audio/decoders/ogg/vorbis_comment_header.hpp"
#include "audio/decoders/opus/opus_decoder.hpp"
#include "audio/decoders/vorbis/vorbis_decoder.hpp"
#include "vorbisfile_leak.hpp"

namespace {

namespace audio = corvalen::audio;

constexpr std::size_t kMaxPackets = 8;
constexpr std::size_t kBlockBytes = 4096;
// A read stops after 32 blocks (a third of a second of 48 kHz stereo):
// each open, rewind and seek is followed by one read, so the packets around
// it are decoded, and a longer read only decodes more of the middle in a
// library, which was most of a run's time.
constexpr int kMaxBlocks = 32;

void require(bool condition) {
  if (!condition) std::abort();
}

// The decoder read block by block: the frames of its format, whole and
// within the buffer.
void read_blocks(audio::Decoder& decoder, bool looping) {
  decoder.set_looping(looping);
  const audio::AudioFormat format = decoder.format();
  const std::size_t frame = std::size_t{format.channels} * audio::sample_size(format.sample_type);
  std::uint8_t block[kBlockBytes];
  for (int i = 0; i < kMaxBlocks && !decoder.is_finished(); ++i) {
    const std::int32_t n = decoder.decode(block);
    if (n < 0) return;
    require(static_cast<std::size_t>(n) <= sizeof block);
    require(frame == 0 || static_cast<std::size_t>(n) % frame == 0);
    if (n == 0) return;
  }
}

void exercise(audio::Decoder& decoder, std::span<const std::uint8_t> data) {
  if (!decoder.open(audio::Bytes(data.begin(), data.end()))) return;
  read_blocks(decoder, false);
  decoder.rewind();
  read_blocks(decoder, true);
  for (const std::int64_t target : {std::int64_t{0}, std::int64_t{1}, std::int64_t{12345}, std::int64_t{1} << 40}) {
    decoder.seek(target, corvalen::vfs::SeekFrom::Start);
    read_blocks(decoder, false);
  }
  require(!decoder.seek(1, corvalen::vfs::SeekFrom::Current));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto packets = audio::split_ogg_packets(bytes, kMaxPackets);
  require(packets.size() <= kMaxPackets);
  std::size_t packet_bytes = 0;
  for (const auto& packet : packets) packet_bytes += packet.size();
  require(packet_bytes <= size);
  if (const auto granule = audio::find_last_granule(bytes)) require(*granule >= 0);
  audio::read_vorbis_comment_header(bytes);

  audio::OpusDecoder opus;
  exercise(opus, bytes);
  audio::VorbisDecoder vorbis;
  exercise(vorbis, bytes);
  return 0;
}
