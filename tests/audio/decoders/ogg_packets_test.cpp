/*
 * Tests the walk over Ogg pages that gathers the first stream's packets and the search for the
 * last usable granule position. Most cases assemble pages by hand, so that segment sizes, serial
 * numbers and granules are exactly known, and the last one reads comments from encoded files.
 * Packet splitting treats damage as the end of the data and keeps the packets found before it.
 */
#include "audio/decoders/ogg/ogg_packets.hpp"

#include <gtest/gtest.h>

#include "audio/decoders/ogg/vorbis_comment_header.hpp"
#include "support/audio/ogg_builder.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"

namespace corvalen::audio {
namespace {

using test::OggBytes;
using test::OggPacket;
using test::OggPage;
using test::ogg_page_bytes;

// Neighbouring bytes differ, so a lost, repeated or shifted byte shows up when packets are
// compared.
Bytes filled(std::size_t size, std::uint8_t first) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

void append(OggBytes& out, const OggBytes& more) { out.insert(out.end(), more.begin(), more.end()); }

TEST(OggPackets, LacingJoinsAndSplitsPackets) {
  // 255 bytes closed by a zero segment, 600 bytes over two pages (the
  // second page continues it), then an empty packet.
  const Bytes p255 = filled(255, 1);
  const Bytes p600 = filled(600, 7);
  OggBytes file;
  // A segment of 255 says the packet goes on, and a shorter one ends it. So 255, 0 closes the
  // first packet, and the last 255 leaves the next one open at the page's end.
  OggPage first{.serial = 5, .sequence = 0, .granule = 0, .flags = test::kOggFirst, .segments = {255, 0, 255}, .body = {}};
  first.body = p255;
  first.body.insert(first.body.end(), p600.begin(), p600.begin() + 255);
  append(file, ogg_page_bytes(first));
  // The segments 255 and 90 hold the 345 bytes still missing from the 600, and the final 0 is a
  // whole packet of no bytes.
  OggPage second{.serial = 5, .sequence = 1, .granule = 10, .flags = test::kOggContinued, .segments = {255, 90, 0}, .body = {}};
  second.body.assign(p600.begin() + 255, p600.end());
  append(file, ogg_page_bytes(second));

  const auto packets = split_ogg_packets(file, SIZE_MAX);
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0], p255);
  EXPECT_EQ(packets[1], p600);
  EXPECT_TRUE(packets[2].empty());
  // The limit counts packets, so 2 stops before the empty one.
  EXPECT_EQ(split_ogg_packets(file, 2).size(), 2u);
  EXPECT_TRUE(split_ogg_packets(file, 0).empty());
}

TEST(OggPackets, OnlyTheFirstStreamCounts) {
  OggBytes file;
  append(file, ogg_page_bytes({.serial = 1, .sequence = 0, .granule = 0, .flags = test::kOggFirst, .segments = {3}, .body = {1, 2, 3}}));
  // This page lies between two pages of serial 1, so its packet must be skipped without ending the
  // walk.
  append(file, ogg_page_bytes({.serial = 2, .sequence = 0, .granule = 0, .flags = test::kOggFirst, .segments = {2}, .body = {9, 9}}));
  append(file, ogg_page_bytes({.serial = 1, .sequence = 1, .granule = 0, .flags = 0, .segments = {1}, .body = {4}}));
  const auto packets = split_ogg_packets(file, SIZE_MAX);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1], Bytes{4});
}

TEST(OggPackets, DamagedDataEndTheWalkWithWhatWasFound) {
  OggBytes whole;
  append(whole, ogg_page_bytes({.serial = 1, .sequence = 0, .granule = 0, .flags = 0, .segments = {2}, .body = {1, 2}}));
  const std::size_t first_page = whole.size();
  // The segments add up to 255 + 255 + 4 = 514 bytes and form a single packet, so the whole file
  // holds two.
  append(whole, ogg_page_bytes({.serial = 1, .sequence = 1, .granule = 0, .flags = 0, .segments = {255, 255, 4}, .body = Bytes(514, 3)}));

  struct Case {
    const char* what;
    OggBytes data;
    std::size_t packets;
  };
  // One missing byte makes the second page incomplete, and its packet is dropped entirely, not
  // returned short.
  OggBytes truncated(whole.begin(), whole.end() - 1);
  OggBytes open_packet = whole;
  open_packet.resize(first_page);
  // The only segment is 255, so nothing closes this packet before the data ends.
  append(open_packet, ogg_page_bytes({.serial = 1, .sequence = 1, .granule = 0, .flags = 0, .segments = {255}, .body = Bytes(255, 3)}));
  OggBytes garbage_between = whole;
  // The next page must begin exactly where the previous one ends, so a single stray byte hides all
  // that follows.
  garbage_between.insert(garbage_between.begin() + static_cast<std::ptrdiff_t>(first_page), 'x');
  // An Ogg page header takes at least 27 bytes, which is why 26 cannot hold a page.
  const Case cases[] = {
      {"26 bytes hold no page", OggBytes(whole.begin(), whole.begin() + 26), 0},
      {"a page running past the end is not read", truncated, 1},
      {"a packet open at the end still counts", open_packet, 2},
      {"no resynchronisation after a bad capture", garbage_between, 1},
      {"no capture at all", OggBytes(100, 'x'), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(split_ogg_packets(c.data, SIZE_MAX).size(), c.packets) << c.what;
}

TEST(OggPackets, LastGranule) {
  auto page = [](std::uint32_t sequence, std::int64_t granule, std::size_t body) {
    return ogg_page_bytes({.serial = 1, .sequence = sequence, .granule = granule, .flags = 0,
                           .segments = {static_cast<std::uint8_t>(body)}, .body = Bytes(body, 0)});
  };
  OggBytes minus_one_last;
  append(minus_one_last, page(0, 100, 10));
  append(minus_one_last, page(1, 96312, 10));
  // In Ogg a granule of -1 means that no packet ends on the page, so the search has to fall back
  // to the page before.
  append(minus_one_last, page(2, -1, 10));
  EXPECT_EQ(find_last_granule(minus_one_last), 96312);

  // Past the last 65536 bytes only a page walk from the start finds one.
  OggBytes long_tail = page(0, 777, 10);
  // Each page takes 27 + 1 + 200 = 228 bytes, so the 399 of them fill 90972 bytes and push the
  // page with 777 out of the tail window.
  for (std::uint32_t s = 1; s < 400; ++s) append(long_tail, page(s, -1, 200));
  ASSERT_GT(long_tail.size(), 65536u);
  EXPECT_EQ(find_last_granule(long_tail), 777);

  // Garbage before a page in the window is stepped over byte by byte.
  OggBytes garbage(1000, 'O');
  // The filler repeats the first letter of the "OggS" capture pattern, so each byte looks like a
  // possible page start and must be rejected on what follows it.
  append(garbage, page(0, 42, 5));
  EXPECT_EQ(find_last_granule(garbage), 42);

  EXPECT_EQ(find_last_granule(OggBytes(26, 0)), std::nullopt);
  // Longer than the tail window, so both the window search and the walk from the start must come
  // up empty.
  EXPECT_EQ(find_last_granule(OggBytes(70000, 0)), std::nullopt);
}

TEST(OggPackets, VorbisCommentHeaderOfAnEncodedFile) {
  const auto file = test::encode_vorbis(test::melody(44100, 2, 0.1), {"loopstart=1000", "LOOPEND=5000"});
  // The length stays unset: the reader returns the tags as written and does not work one out from
  // start and end.
  EXPECT_EQ(read_vorbis_comment_header(file), (CommentLoopTags{1000, std::nullopt, 5000}));
  // An Opus file's comment packet is not a Vorbis one.
  const auto opus = test::encode_opus(test::melody(48000, 2, 0.02), {"LOOPSTART=1"});
  EXPECT_EQ(read_vorbis_comment_header(opus.file), CommentLoopTags{});
}

}  // namespace
}  // namespace corvalen::audio
