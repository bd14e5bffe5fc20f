/*
 * Turns generated sound into complete Ogg Vorbis and Ogg Opus files held in memory. Both encoders
 * follow one path: header packets first, then the sound fed in pieces with each coded packet
 * copied into a list, and at the end ogg_stream laces that list into pages. The granule positions
 * travel with the packets, and the header builders also serve on their own.
 */
#include "support/audio/ogg_encoders.hpp"

#include "support/audio/tag_builders.hpp"

#include <opus.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace corvalen::test {
namespace {

// 20 ms at Opus's 48 kHz.
constexpr int kOpusFrame = 960;
constexpr opus_int32 kOpusBitrate = 128000;
constexpr float kVorbisQuality = 0.5f;

void put_u32(OggBytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies the data out, because libvorbis owns the packet's memory and reuses it for later packets.
OggBytes packet_bytes(const ogg_packet& packet) {
  return OggBytes(packet.packet, packet.packet + packet.bytes);
}

}  // namespace

// Multi-byte fields are little-endian: a pre-skip of 312 is stored as 38 01. The packet ends at
// the family byte, with no channel mapping table after it.
OggBytes opus_head_packet(std::uint8_t channels, std::uint16_t pre_skip, std::uint8_t version,
                          std::uint8_t mapping_family) {
  OggBytes out = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', version, channels};
  out.push_back(static_cast<std::uint8_t>(pre_skip));
  out.push_back(static_cast<std::uint8_t>(pre_skip >> 8));
  put_u32(out, 48000);
  out.push_back(0);
  out.push_back(0);
  out.push_back(mapping_family);
  return out;
}

OggBytes comment_packet(std::string_view prefix, std::initializer_list<std::string_view> comments) {
  OggBytes out(prefix.begin(), prefix.end());
  const ByteVector list = vorbis_comment_list("corvalen tests", comments);
  out.insert(out.end(), list.begin(), list.end());
  return out;
}

// The libvorbis calls depend on their order: info, comment, analysis state and block are set up in
// turn, the three headers come out before any audio, and every write of samples is followed by a
// drain.
OggBytes encode_vorbis(const WavSound& source, std::initializer_list<std::string_view> comments, std::uint32_t serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, source.channels, static_cast<long>(source.rate), kVorbisQuality) != 0) {
    throw std::runtime_error("vorbis_encode_init_vbr failed");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const std::string_view text : comments) vorbis_comment_add(&comment, std::string(text).c_str());
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);

  std::vector<OggPacket> packets;
  ogg_packet id, tags, setup;
  vorbis_analysis_headerout(&dsp, &comment, &id, &tags, &setup);
  // The identification header has the first page to itself, and the setup header closes its page,
  // so audio starts on a fresh one as Ogg Vorbis requires.
  packets.push_back({packet_bytes(id), 0, true});
  packets.push_back({packet_bytes(tags), 0, false});
  packets.push_back({packet_bytes(setup), 0, true});

  const std::size_t frames = source.samples.size() / source.channels;
  constexpr std::size_t kChunk = 1024;
  auto drain = [&] {
    // A write may complete no block or several, and the bitrate manager may hold packets back, so
    // both loops run until nothing more comes out.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) packets.push_back({packet_bytes(packet), packet.granulepos});
    }
  };
  for (std::size_t at = 0; at < frames; at += kChunk) {
    const std::size_t n = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (std::size_t f = 0; f < n; ++f) {
      for (std::uint16_t c = 0; c < source.channels; ++c) {
        // Interleaved 16-bit samples become one float array per channel, in the range -1 to just
        // below 1.
        buffer[c][f] = source.samples[(at + f) * source.channels + c] / 32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Writing zero frames tells the encoder that the sound has ended. Without it the last stretch
  // would stay in its buffers and no packet would be marked as the final one.
  vorbis_analysis_wrote(&dsp, 0);
  drain();

  // Torn down in reverse order of setup, since the block refers to the analysis state and that
  // state to the info.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return ogg_stream(serial, packets);
}

OpusEncoding encode_opus(const WavSound& source, std::initializer_list<std::string_view> comments) {
  int error = OPUS_OK;
  OpusEncoder* encoder = opus_encoder_create(48000, source.channels, OPUS_APPLICATION_AUDIO, &error);
  if (encoder == nullptr) throw std::runtime_error("opus_encoder_create failed");
  opus_encoder_ctl(encoder, OPUS_SET_BITRATE(kOpusBitrate));
  opus_int32 lookahead = 0;
  opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead));

  OpusEncoding result;
  // The look-ahead is the delay the encoder puts before the sound; as pre-skip it tells a decoder
  // how many frames to drop at the start.
  result.pre_skip = static_cast<std::uint16_t>(lookahead);
  std::vector<OggPacket> packets;
  packets.push_back({opus_head_packet(static_cast<std::uint8_t>(source.channels), result.pre_skip), 0, true});
  packets.push_back({comment_packet("OpusTags", comments), 0, true});

  // The look-ahead is flushed out with silence behind the source.
  const std::size_t frames = source.samples.size() / source.channels;
  std::vector<std::int16_t> padded = source.samples;
  // Rounds source plus look-ahead up to whole packets: 48000 frames and a look-ahead of 312 make
  // 48312, coded as 51 packets or 48960 frames.
  const std::size_t coded = (frames + static_cast<std::size_t>(lookahead) + kOpusFrame - 1) / kOpusFrame * kOpusFrame;
  padded.resize(coded * source.channels, 0);
  // A packet averages 320 bytes at 128 kbit/s and 20 ms, so this leaves ample room for larger
  // ones.
  std::vector<unsigned char> out(4000);
  const auto last_granule = static_cast<std::int64_t>(frames) + lookahead;
  for (std::size_t at = 0; at < coded; at += kOpusFrame) {
    const opus_int32 bytes =
        opus_encode(encoder, padded.data() + at * source.channels, kOpusFrame, out.data(), static_cast<opus_int32>(out.size()));
    if (bytes < 0) throw std::runtime_error("opus_encode failed");
    // Only the last packet is capped. In the example above its granule is 48312 instead of 48960,
    // which lets a decoder trim the 648 frames of padding.
    const auto granule = std::min<std::int64_t>(static_cast<std::int64_t>(at + kOpusFrame), last_granule);
    packets.push_back({OggBytes(out.begin(), out.begin() + bytes), granule});
  }
  opus_encoder_destroy(encoder);
  result.file = ogg_stream(kOggSerial, packets);
  return result;
}

// Each four-byte packet takes one segment, so with this large page body the pages close at 255
// packets. Only the last packet has a granule: three packets end at 2880. With none, the stream is
// just head and tags.
OggBytes refused_opus_stream(std::size_t packets) {
  std::vector<OggPacket> list{{opus_head_packet(3, 0, 1, 1), 0, true}, {comment_packet("OpusTags", {}), 0, true}};
  for (std::size_t i = 0; i < packets; ++i) {
    list.push_back({{0xFC, 1, 2, 3}, i + 1 == packets ? static_cast<std::int64_t>(packets) * kOpusFrame : -1});
  }
  return ogg_stream(kOggSerial, list, 65536);
}

}  // namespace corvalen::test
