/*
 * Turns the bytes of a FORM container into a track of 16-bit samples. One walk over the chunks
 * only collects what is needed: the format, the sound bytes, the marker ids of the sustain loop
 * and the marker table. Whether the format and the sound were found is checked after the walk, so
 * the chunks may come in any order. Then each sample is narrowed to 16 bits, and the marker ids
 * are resolved to frame positions for the loop window.
 */
#include "audio/decoders/wav/aiff_reader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "audio/decoders/byte_fields.hpp"

namespace corvalen::audio {
namespace {

using namespace fields;

struct Marker {
  std::uint16_t id = 0;
  std::uint32_t position = 0;
};

struct Comm {
  std::uint16_t channels = 0;
  std::uint32_t frames = 0;
  std::uint16_t bits = 0;
  std::uint32_t rate = 0;
};

// Markers of a MARK chunk body, at most its count and only while 7 bytes of
// a marker remain; the count never reserves more than the body can hold.
void read_markers(Data body, std::vector<Marker>& markers) {
  const std::uint64_t count = u16_be(body, 0);
  // The body must hold at least 2 bytes, which read_aiff checks, or the subtraction would wrap
  // around.
  markers.reserve(markers.size() + std::min<std::uint64_t>(count, (body.size() - 2) / 7));
  std::uint64_t at = 2;
  for (std::uint64_t i = 0; i < count && at + 7 <= body.size(); ++i) {
    markers.push_back({u16_be(body, at), u32_be(body, at + 2)});
    const std::uint64_t name = body[at + 6];
    // A marker is an id (2 bytes), a position (4), a name length (1) and the name, padded so that
    // length byte and name together are even. A 4-letter name takes 6 + 4 + 1 + 1 = 12 bytes, a
    // 3-letter name 6 + 3 + 1 = 10.
    at += 6 + name + 1 + ((name + 1) & 1);
  }
}

// Reads one sample of 1 to 4 bytes and drops everything below its top 16 bits, without rounding.
// The bytes 12 34 56 (hex) of a 24-bit big-endian sample give 0x1234; a little-endian one holds
// them as 56 34 12 and gives the same.
std::int16_t sample_at(Data data, std::uint64_t at, std::uint64_t bytes, bool little) {
  const auto byte = [&](std::uint64_t i) -> std::uint32_t { return data[at + (little ? bytes - 1 - i : i)]; };
  // Byte 0 is the most significant: the top 16 bits of every width.
  if (bytes == 1) return static_cast<std::int16_t>(static_cast<std::int8_t>(byte(0)) * 256);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) << 8 | byte(1)));
}

// With duplicate ids the first marker in file order wins.
std::optional<std::uint32_t> marker_position(const std::vector<Marker>& markers, std::uint16_t id) {
  const auto found = std::ranges::find(markers, id, &Marker::id);
  if (found == markers.end()) return std::nullopt;
  return found->position;
}

}  // namespace

std::uint32_t aiff_sample_rate(std::span<const std::uint8_t, 10> stored) {
  const Data data(stored);
  const int exponent = u16_be(data, 0) & 0x7FFF;
  const bool negative = (data[0] & 0x80) != 0;
  const double mantissa = static_cast<double>(u32_be(data, 2)) * 4294967296.0 + static_cast<double>(u32_be(data, 6));
  double rate = 0.0;
  if (exponent == 0x7FFF) {
    rate = mantissa == 0.0 ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
  } else {
    // The exponent is biased by 16383 and the 64-bit mantissa has 63 fraction bits, hence 16383 +
    // 63 = 16446. For 44100 Hz the exponent is 16398 and the mantissa 44100 * 2^48, so scaling by
    // 2^-48 gives 44100.
    rate = std::ldexp(mantissa, exponent - 16446);
  }
  if (negative) rate = -rate;
  if (std::isnan(rate) || rate <= 0.0) return 0;
  rate = std::round(rate);
  // Must come before the cast: converting a double that is out of the integer's range is
  // undefined.
  if (rate >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(rate);
}

AudioResult<PcmTrack> read_aiff(Data bytes) {
  const auto fail = [](std::string text) { return std::unexpected(AudioError::decode(std::move(text))); };
  if (bytes.size() < 12 || tag(bytes, 0) != "FORM") return fail("invalid AIFF header");
  const std::string_view form = tag(bytes, 8);
  if (form != "AIFF" && form != "AIFC") return fail("unsupported FORM container");

  Comm comm;
  bool little = false;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> sustain;  // begin and end marker ids
  std::vector<Marker> markers;
  std::optional<Data> sound;
  const std::uint64_t size = bytes.size();
  for (std::uint64_t at = 12; at + 8 <= size;) {
    const std::uint64_t chunk_size = u32_be(bytes, at + 4);
    const std::uint64_t start = at + 8;
    // The loop condition leaves 8 bytes for the chunk header, so start is at most size and the
    // subtraction cannot wrap. A chunk that claims more than the file has is cut short, not
    // refused.
    const Data body = bytes.subspan(start, std::min(size, start + chunk_size) - start);
    const std::string_view id = tag(bytes, at);
    if (id == "COMM" && body.size() >= 18) {
      comm = {u16_be(body, 0), u32_be(body, 2), u16_be(body, 6), aiff_sample_rate(body.subspan<8, 10>())};
      // An AIFC body too short to name its compression is read as big-endian.
      if (form == "AIFC" && body.size() >= 22) {
        const std::string_view compression = tag(body, 18);
        if (compression == "sowt") {
          little = true;
        } else if (compression == "NONE" || compression == "twos") {
          little = false;
        } else {
          return fail(fmt::format("unsupported AIFC compression: {}", compression));
        }
      }
    }
    // The sustain loop's play mode is at 8, where 0 means no loop; its begin and end marker ids
    // follow.
    if (id == "INST" && body.size() >= 20 && u16_be(body, 8) != 0) sustain = {{u16_be(body, 10), u16_be(body, 12)}};
    if (id == "MARK" && body.size() >= 2) read_markers(body, markers);
    if (id == "SSND" && body.size() >= 8) {
      // The body starts with an offset to the first sample and a block size, 4 bytes each. An
      // offset past the end leaves an empty span, which still counts as a sound chunk.
      sound = body.subspan(std::min<std::uint64_t>(body.size(), std::uint64_t{u32_be(body, 0)} + 8));
    }
    // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by 8 +
    // 5 + 1 = 14.
    at = start + chunk_size + (chunk_size & 1);
  }
  if (!sound) return fail("AIFF missing SSND chunk");
  if (comm.channels == 0 || comm.rate == 0) return fail("AIFF invalid COMM chunk");
  // Depths are rounded up to whole bytes, so 12-bit samples take 2 bytes each.
  const std::uint64_t width = (std::uint64_t{comm.bits} + 7) / 8;
  if (width < 1 || width > 4) return fail(fmt::format("AIFF unsupported bit depth: {}", comm.bits));

  // The frame count only limits: the samples reserved are those the bytes hold.
  std::uint64_t count = sound->size() / width;
  // The count is in samples, not frames. A frame count of 0 sets no limit.
  if (comm.frames != 0) count = std::min(count, std::uint64_t{comm.channels} * comm.frames);
  // Drops a partial last frame: 7 stereo samples become 6.
  count -= count % comm.channels;
  PcmTrack track;
  track.rate = comm.rate;
  track.channels = comm.channels;
  track.samples.resize(count);
  for (std::uint64_t i = 0; i < count; ++i) track.samples[i] = sample_at(*sound, i * width, width, little);
  // Resolved only now because the marker chunk may follow the instrument chunk. An id without a
  // marker leaves that side of the loop unset.
  if (sustain) {
    const auto begin = marker_position(markers, sustain->first);
    const auto end = marker_position(markers, sustain->second);
    track.loop = loop_window(static_cast<std::int64_t>(track.frames()),
                             begin ? std::optional<std::uint64_t>(*begin) : std::nullopt, std::nullopt,
                             end ? std::optional<std::uint64_t>(*end) : std::nullopt);
  }
  return track;
}

}  // namespace corvalen::audio
