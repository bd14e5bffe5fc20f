/*
 * Reads Ogg pages straight from memory, either joining their segments into packets or looking for
 * the last granule position. Both walks rely on the same helpers to recognise a page and measure
 * it, and go from page to page by the computed end. split_ogg_packets is the packet walk with a
 * visitor that copies and counts.
 */
#include "audio/decoders/ogg/ogg_packets.hpp"

#include <algorithm>
#include <cstring>

namespace corvalen::audio {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::size_t kSegmentCountOffset = 26;
constexpr std::size_t kGranuleOffset = 6;
constexpr std::size_t kSerialOffset = 14;
// Larger than the biggest possible page, 27 + 255 + 255 * 255 = 65307 bytes, so the header of a
// file's final page falls inside the window.
constexpr std::size_t kGranuleWindow = 65536;

std::uint32_t read_u32(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
         static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

std::int64_t read_i64(std::span<const std::uint8_t> data, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(data[at + i]) << (8 * i);
  return static_cast<std::int64_t>(value);
}

// The offset must not exceed the data size, or the unsigned subtraction would wrap. An offset
// exactly at the end answers false.
bool capture_at(std::span<const std::uint8_t> data, std::size_t at) {
  return data.size() - at >= 4 && std::memcmp(data.data() + at, "OggS", 4) == 0;
}

// Where the page at `at` ends, its segment table and data included; none
// when its header or segment table do not fit. Sums are taken in 64 bits,
// so no page size can wrap an offset.
struct PageExtent {
  std::uint64_t table_end = 0;
  std::uint64_t end = 0;
};
// Segment lengths 255 and 10 put the table end at offset + 29 and the page end at offset + 294.
// The page end may lie past the data, so callers compare it themselves.
std::optional<PageExtent> page_extent(std::span<const std::uint8_t> data, std::size_t at) {
  if (data.size() - at < kPageHeaderBytes) return std::nullopt;
  const std::uint64_t table_end = std::uint64_t{at} + kPageHeaderBytes + data[at + kSegmentCountOffset];
  if (table_end > data.size()) return std::nullopt;
  std::uint64_t end = table_end;
  for (std::size_t i = at + kPageHeaderBytes; i < table_end; ++i) end += data[i];
  return PageExtent{table_end, end};
}

}  // namespace

void walk_ogg_packets(std::span<const std::uint8_t> data, const OggPacketVisitor& visit) {
  if (data.size() <= kPageHeaderBytes - 1) return;
  Bytes packet;
  std::optional<std::uint32_t> serial;
  std::size_t at = 0;
  while (capture_at(data, at)) {
    const auto extent = page_extent(data, at);
    if (!extent || extent->end > data.size()) break;
    const std::uint32_t page_serial = read_u32(data, at + kSerialOffset);
    if (!serial) serial = page_serial;
    if (page_serial == *serial) {
      std::size_t body = static_cast<std::size_t>(extent->table_end);
      // A segment of 255 bytes means the packet goes on, and a shorter one closes it: 255 then 10
      // is a packet of 265 bytes, 255 then 0 one of exactly 255. A packet still open after the
      // last segment continues on the stream's next page.
      for (std::size_t i = at + kPageHeaderBytes; i < extent->table_end; ++i) {
        const std::size_t length = data[i];
        packet.insert(packet.end(), data.begin() + static_cast<std::ptrdiff_t>(body),
                      data.begin() + static_cast<std::ptrdiff_t>(body + length));
        body += length;
        if (length < 255) {
          if (!visit(packet)) return;
          packet.clear();
        }
      }
    }
    at = static_cast<std::size_t>(extent->end);
  }
  if (!packet.empty()) visit(packet);
}

std::vector<Bytes> split_ogg_packets(std::span<const std::uint8_t> data, std::size_t max_count) {
  std::vector<Bytes> packets;
  // Needed because the visitor stores a packet before it compares the count.
  if (max_count == 0) return packets;
  walk_ogg_packets(data, [&](std::span<const std::uint8_t> packet) {
    packets.emplace_back(packet.begin(), packet.end());
    return packets.size() < max_count;
  });
  return packets;
}

std::optional<std::int64_t> find_last_granule(std::span<const std::uint8_t> data) {
  if (data.size() < kPageHeaderBytes) return std::nullopt;
  std::optional<std::int64_t> last;
  // The window may begin in the middle of a page, so the search moves byte by byte until it meets
  // a page start.
  std::size_t at = data.size() > kGranuleWindow ? data.size() - kGranuleWindow : 0;
  while (data.size() - at >= kPageHeaderBytes) {
    if (!capture_at(data, at) || data[at + 4] != 0) {
      ++at;
      continue;
    }
    const std::int64_t granule = read_i64(data, at + kGranuleOffset);
    // A page on which no packet ends carries -1, which must not replace an earlier position.
    if (granule >= 0) last = granule;
    const auto extent = page_extent(data, at);
    // A page that fits is jumped over whole. Otherwise the match may be chance bytes or a cut
    // page, and the search goes on one byte later.
    at = extent && extent->end <= data.size() && extent->end > at ? static_cast<std::size_t>(extent->end) : at + 1;
  }
  if (last || data.size() <= kGranuleWindow) return last;

  at = 0;
  while (capture_at(data, at)) {
    const auto extent = page_extent(data, at);
    if (!extent) break;
    const std::int64_t granule = read_i64(data, at + kGranuleOffset);
    if (granule >= 0) last = granule;
    // A final page with cut data still counts, because its granule was read before this test.
    if (extent->end >= data.size()) break;
    at = static_cast<std::size_t>(extent->end);
  }
  return last;
}

}  // namespace corvalen::audio
