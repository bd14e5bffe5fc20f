/*
 * Feeds the Standard MIDI File parser good, odd and damaged files, and checks the sequence it
 * builds: events in time order, the data blocks of SysEx and meta events, and the loop points.
 * Files come from a track builder, and some are then patched byte by byte, so the offsets used
 * depend on the fixed layout of 14 header bytes followed by tracks with 8 bytes of chunk head.
 * Only an unusable header makes parsing fail; damage further on ends the song early and keeps what
 * was read.
 */
#include "audio/midi/sequencer.hpp"

#include <gtest/gtest.h>

#include "support/audio/smf_builder.hpp"

namespace corvalen::test {
namespace {

using audio::MidiSequence;
using audio::parse_smf;

// For files that must parse; a refusal fails the test here but still returns the sequence.
MidiSequence parsed(const ByteVector& bytes) {
  MidiSequence sequence;
  EXPECT_TRUE(parse_smf(sequence, bytes));
  return sequence;
}

std::vector<std::uint32_t> messages(const MidiSequence& sequence) {
  std::vector<std::uint32_t> out;
  for (const auto& event : sequence.events) out.push_back(event.message);
  return out;
}

TEST(SmfParser, RefusesUnusableHeaders) {
  const ByteVector good = smf_file(0, 96, {SmfTrack().end()});
  struct Case {
    const char* name;
    ByteVector bytes;
  };
  ByteVector short_length = good;
  // Byte 7 is the low byte of the header length, which must be at least 6.
  short_length[7] = 5;
  ByteVector format3 = good;
  // Byte 9 is the low byte of the format; 0, 1 and 2 are the known ones.
  format3[9] = 3;
  ByteVector wrong_tag = good;
  wrong_tag[0] = 'X';
  for (const Case& c : {Case{"13 bytes", ByteVector(good.begin(), good.begin() + 13)},
                        Case{"header length 5", short_length}, Case{"format 3", format3}, Case{"no MThd", wrong_tag}}) {
    MidiSequence sequence;
    // A leftover value shows that a refused parse also clears what the sequence held before.
    sequence.division = 7;
    EXPECT_FALSE(parse_smf(sequence, c.bytes)) << c.name;
    EXPECT_TRUE(sequence.events.empty()) << c.name;
    EXPECT_EQ(sequence.division, 0u) << c.name;
  }
  MidiSequence sequence;
  // A header with no track data after it is enough: 14 bytes parse, 13 do not.
  EXPECT_TRUE(parse_smf(sequence, ByteVector(good.begin(), good.begin() + 14)));
}

TEST(SmfParser, ReadsChannelMessagesWithRunningStatusAndDropsOrphanDataBytes) {
  const auto sequence = parsed(smf_file(0, 0, {SmfTrack()
                                                   .raw(0, {0x40})  // a data byte before any status: dropped
                                                   .raw(0, {0x90, 60, 100})
                                                   .raw(10, {62, 90})  // running status
                                                   .raw(0, {0xC3, 5})
                                                   .raw(0, {0xF1, 3})  // system common: dropped
                                                   .raw(0, {0xD2, 40})
                                                   .end()}));
  EXPECT_EQ(sequence.division, 480u);  // a stored 0
  // The pair 62, 90 takes over status 0x90 and becomes 0x5A3E90. Program change and channel
  // pressure carry one data byte, so their top byte is 0.
  EXPECT_EQ(messages(sequence),
            (std::vector<std::uint32_t>{0x643C90, 0x5A3E90, 0x05C3, 0x28D2, 0x00FF}));
  // A block holds the meta event's type and then its data, which is empty for the end of track.
  EXPECT_EQ(sequence.data_blocks.back(), (std::vector<std::uint8_t>{0x2F}));
}

TEST(SmfParser, SysExBlocksEndInOneF7AndEscapesAreSkipped) {
  const auto sequence = parsed(smf_file(0, 96, {SmfTrack()
                                                    .sysex(0, {0x41, 0x10, 0x42})
                                                    .sysex(0, {0x7E, 0x7F, 0xF7})
                                                    .escape(0, {0x90, 1, 2})
                                                    .meta(0, 0x01, {'h', 'i'})
                                                    .end()}));
  // Two SysEx events, the text and the end: the escape leaves no event behind.
  ASSERT_EQ(sequence.events.size(), 4u);
  // The block gets its F0 back and a closing F7, which is added only if the file did not already
  // store one, as the second block shows.
  EXPECT_EQ(sequence.data_blocks[0], (std::vector<std::uint8_t>{0xF0, 0x41, 0x10, 0x42, 0xF7}));
  EXPECT_EQ(sequence.data_blocks[1], (std::vector<std::uint8_t>{0xF0, 0x7E, 0x7F, 0xF7}));
  EXPECT_EQ(sequence.data_blocks[2], (std::vector<std::uint8_t>{0x01, 'h', 'i'}));
  EXPECT_EQ(sequence.events[0].message, 0x00F0u);
  // The bits above the status hold the index of the event's data block: 0x02FF is a meta event
  // with block 2.
  EXPECT_EQ(sequence.events[2].message, 0x02FFu);
}

TEST(SmfParser, ClipsSysExAndMetaLengthsToTheBytesLeft) {
  // A length keeps seven bits per byte, so 81 80 80 00 is 1 * 128 * 128 * 128 = 2,097,152.
  ByteVector bytes = smf_file(0, 96, {SmfTrack().raw(0, {0xF0, 0x81, 0x80, 0x80, 0x00, 1, 2, 3})});
  const auto sequence = parsed(bytes);  // a stated length of 2^21 after three bytes
  ASSERT_EQ(sequence.data_blocks.size(), 1u);
  EXPECT_EQ(sequence.data_blocks[0], (std::vector<std::uint8_t>{0xF0, 1, 2, 3, 0xF7}));
}

TEST(SmfParser, TimesFollowTheTempoMap) {
  const auto sequence = parsed(smf_file(0, 480, {SmfTrack()
                                                     .note_on(960, 0, 60, 1)
                                                     .tempo(0, 0)  // counts as 500,000
                                                     .end()}));
  // 960 ticks are two quarters of 500,000 us.
  EXPECT_EQ(sequence.events[0].time, 1'000'000);
  EXPECT_EQ(sequence.events[1].tempo, 500'000u);

  const auto changed = parsed(smf_file(0, 480, {SmfTrack().tempo(480, 250'000).note_on(480, 0, 60, 1).end()}));
  EXPECT_EQ(changed.events[0].time, 500'000);
  // The first 480 ticks run at the default tempo and the next 480 at 250,000 us a quarter: 500,000
  // + 250,000.
  EXPECT_EQ(changed.events[1].time, 750'000);
  EXPECT_EQ(changed.events[1].tempo, 250'000u);
}

TEST(SmfParser, MergesTracksStablyAndChainsFormatTwo) {
  // Delta times add up, so this track's note off falls at tick 100, which is also the track's
  // length.
  const SmfTrack first = SmfTrack().note_on(0, 0, 1, 1).note_on(10, 0, 2, 1).note_off(90, 0, 1).end();
  const SmfTrack second = SmfTrack().note_on(0, 1, 3, 1).note_on(10, 1, 4, 1).end();
  const auto merged = parsed(smf_file(1, 480, {first, second}));
  std::vector<std::uint32_t> keys;
  for (const auto& event : merged.events)
    if (event.is_channel()) keys.push_back(event.data1());
  // At ticks 0 and 10 both tracks have a note, and the first track's comes first each time. The
  // last 1 is the note off.
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{1, 3, 2, 4, 1}));

  const auto chained = parsed(smf_file(2, 480, {first, second}));
  // Time of the first note on for a key on channel 1, which only the second track uses; -1 if it
  // is not there.
  const auto at = [&](std::uint8_t key) {
    for (const auto& event : chained.events)
      if (event.is_channel() && event.data1() == key && event.status() == 0x91) return event.time;
    return std::int64_t{-1};
  };
  EXPECT_EQ(at(3), 100 * 500'000 / 480);  // the second track starts at tick 100
}

TEST(SmfParser, LoopMarkers) {
  // has_marker stands for controller 111 alone: 116 sets a loop start without it. loop_end stays
  // empty unless a 117 is found.
  struct Case {
    const char* name;
    SmfTrack track;
    std::size_t loop_start;
    bool has_marker;
    std::optional<std::int64_t> loop_end;
  };
  const Case cases[] = {
      {"111 goes back to the first event at its time",
       SmfTrack().note_on(0, 0, 1, 1).note_on(10, 0, 2, 1).note_on(0, 0, 3, 1).program(0, 0, 4).control(0, 0, 111, 0).end(10),
       1, true, std::nullopt},
      {"116 alone", SmfTrack().note_on(0, 0, 1, 1).control(10, 0, 116, 0).end(10), 1, false, std::nullopt},
      {"116 after 111 changes nothing",
       SmfTrack().note_on(0, 0, 1, 1).control(10, 0, 111, 0).control(10, 0, 116, 0).end(10), 1, true, std::nullopt},
      {"117 before 111 sets the end",
       SmfTrack().control(480, 0, 117, 0).control(0, 0, 111, 0).control(480, 0, 117, 0).end(10), 0, true, 500'000},
  };
  for (const Case& c : cases) {
    const auto sequence = parsed(smf_file(0, 480, {c.track}));
    EXPECT_EQ(sequence.loop_start, c.loop_start) << c.name;
    EXPECT_EQ(sequence.has_loop_marker, c.has_marker) << c.name;
    EXPECT_EQ(sequence.loop_end, c.loop_end) << c.name;
  }
}

TEST(SmfParser, KeepsWhatADamagedFileHolds) {
  // A declared length past the data, then a track count larger than the
  // tracks: both end at the data's end.
  ByteVector bytes = smf_file(1, 96, {SmfTrack().note_on(0, 0, 60, 1).note_on(1, 0, 61, 1)});
  // Byte 11 is the low byte of the track count, and byte 21 that of the first track's length, here
  // 127.
  bytes[11] = 9;  // nine tracks
  bytes[21] = 0x7F;  // a chunk far longer than the data
  bytes.pop_back();  // the last event lacks its velocity
  const auto sequence = parsed(bytes);
  ASSERT_EQ(sequence.events.size(), 2u);
  // The missing velocity reads as 0, and no end event is made up.
  EXPECT_EQ(sequence.events[1].message, 0x003D90u);

  // An unknown chunk ends the tracks.
  ByteVector unknown = smf_file(1, 96, {SmfTrack().note_on(0, 0, 60, 1).end(), SmfTrack().note_on(0, 0, 61, 1).end()});
  // Header, the first track's chunk head and its data: the offset of the second track's tag.
  const std::size_t second = 14 + 8 + SmfTrack().note_on(0, 0, 60, 1).end().bytes().size();
  unknown[second] = 'X';
  // Only the first track's note and end remain.
  EXPECT_EQ(parsed(unknown).events.size(), 2u);
}

TEST(SmfParser, SmpteDivisionsTimeInMicroseconds) {
  // 25 frames a second, 40 ticks a frame: a tick is 1 ms. The offset
  // (30 fps, 1 s and 15 frames) moves every event by 1.5 s.
  const std::uint16_t division = 0xE728;
  const auto sequence = parsed(smf_file(0, division, {SmfTrack()
                                                          .meta(0, 0x54, {0x60, 0, 1, 15, 0})
                                                          .note_on(250, 0, 60, 1)
                                                          .control(0, 0, 111, 0)
                                                          .tempo(0, 250'000)
                                                          .end()}));
  ASSERT_EQ(sequence.events.size(), 5u);
  // 250 ticks are 250 ms, and the offset adds 1.5 s.
  EXPECT_EQ(sequence.events[1].time, 1'750'000);
  // With such a division neither the tempo event nor the 111 marker has any effect.
  EXPECT_EQ(sequence.events[3].tempo, 500'000u);
  EXPECT_FALSE(sequence.has_loop_marker);

  const auto ntsc = parsed(smf_file(0, 0xE301, {SmfTrack().note_on(2997, 0, 60, 1).end()}));  // 29.97 fps
  // 0xE3 is -29 and stands for 29.97 frames: 2997 / 29.97 is 100 s, where a plain 29 would give
  // over 103 s.
  EXPECT_EQ(ntsc.events[0].time, 100'000'000);
}

}  // namespace
}  // namespace corvalen::test
