/*
 * Writes Ogg pages byte by byte and laces packets into a logical stream of them. ogg_stream
 * gathers lacing values and body bytes in one pending page and passes it to ogg_page_bytes
 * whenever it closes. That function lays out header, segment table and body, and only then
 * computes the checksum over the whole page.
 */
#include "support/audio/ogg_builder.hpp"

#include <algorithm>
#include <array>

namespace corvalen::test {
namespace {

// Entry i is the remainder of byte i fed in from the top bit. For i = 1 the bit reaches the top
// after seven shifts and the eighth leaves the polynomial itself, 0x04C11DB7.
std::array<std::uint32_t, 256> crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}

void put_le(OggBytes& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

OggBytes ogg_page_bytes(const OggPage& page) {
  OggBytes out = {'O', 'g', 'g', 'S', 0, page.flags};
  put_le(out, static_cast<std::uint64_t>(page.granule), 8);
  put_le(out, page.serial, 4);
  put_le(out, page.sequence, 4);
  put_le(out, 0, 4);  // checksum, filled in below
  out.push_back(static_cast<std::uint8_t>(page.segments.size()));
  out.insert(out.end(), page.segments.begin(), page.segments.end());
  out.insert(out.end(), page.body.begin(), page.body.end());
  static const auto table = crc_table();
  std::uint32_t crc = 0;
  // The sum runs while the checksum field still holds zero, and its result then goes into that
  // field at bytes 22 to 25.
  for (const std::uint8_t byte : out) crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  for (int i = 0; i < 4; ++i) out[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return out;
}

OggBytes ogg_stream(std::uint32_t serial, std::span<const OggPacket> packets, std::size_t page_body) {
  OggBytes out;
  OggPage page{.serial = serial, .sequence = 0, .granule = -1, .flags = kOggFirst, .segments = {}, .body = {}};
  auto flush = [&](bool last) {
    if (last) page.flags |= kOggLast;
    const OggBytes bytes = ogg_page_bytes(page);
    out.insert(out.end(), bytes.begin(), bytes.end());
    // The sequence number carries on, while the cleared flags keep the first-page mark off later
    // pages.
    page = OggPage{.serial = serial, .sequence = page.sequence + 1, .granule = -1, .flags = 0, .segments = {}, .body = {}};
  };
  for (std::size_t p = 0; p < packets.size(); ++p) {
    const OggPacket& packet = packets[p];
    std::size_t at = 0;
    while (true) {
      if (page.segments.size() == 255 || page.body.size() >= page_body) {
        // With `at` above zero this packet has already put a 255-byte segment on the closing page,
        // so the next page must say that it continues one.
        const bool inside = at > 0 || (!page.segments.empty() && page.segments.back() == 255);
        flush(false);
        if (inside) page.flags |= kOggContinued;
      }
      const std::size_t length = std::min<std::size_t>(packet.data.size() - at, 255);
      page.segments.push_back(static_cast<std::uint8_t>(length));
      page.body.insert(page.body.end(), packet.data.begin() + static_cast<std::ptrdiff_t>(at),
                       packet.data.begin() + static_cast<std::ptrdiff_t>(at + length));
      at += length;
      // A lacing value of 255 means the packet goes on, so each packet ends with a shorter one:
      // 510 bytes lace as 255, 255, 0 and an empty packet as a single 0.
      if (length < 255) break;
    }
    // Set only once the packet is complete, so a page filled by the middle of a long packet keeps
    // -1.
    page.granule = packet.granule;
    if (packet.ends_page || p + 1 == packets.size()) flush(p + 1 == packets.size());
  }
  return out;
}

}  // namespace corvalen::test
