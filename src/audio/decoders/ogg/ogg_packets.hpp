// The two walks over an Ogg file that the decoders make themselves: the
// packets of its first logical stream (the headers that carry the format
// and the loop tags, and Opus audio) and the granule position of its last
// page (the length of the stream in samples). Neither fails: damaged or
// truncated data end the walk with what was found. Header-type flags, page
// sequence numbers and checksums are not looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "audio/decoder/audio_format.hpp"

namespace corvalen::audio {

// Called with each whole packet of the first logical stream, in order (a
// packet may be empty); answers whether the walk goes on. The bytes are
// valid only during the call.
using OggPacketVisitor = std::function<bool(std::span<const std::uint8_t> packet)>;

// Pages are read from offset 0 while they begin with "OggS" and fit in the
// data; pages of another serial number than the first page's are skipped.
// A packet still open when the data end is visited when it holds a byte.
void walk_ogg_packets(std::span<const std::uint8_t> data, const OggPacketVisitor& visit);

// At most `max_count` packets of the first logical stream.
std::vector<Bytes> split_ogg_packets(std::span<const std::uint8_t> data, std::size_t max_count);

// The last non-negative granule position among the pages in the final
// 65536 bytes; when there is none there and the file is longer, the last
// one of a page-by-page walk from the start.
std::optional<std::int64_t> find_last_granule(std::span<const std::uint8_t> data);

}  // namespace corvalen::audio
