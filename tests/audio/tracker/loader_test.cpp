// The tracker loader over modules the builders write: recognition and its
// two messages, each format's fields, cells and effect translation, and
// the budgets that keep crafted headers from asking for gigabytes.
#include <gtest/gtest.h>

#include "audio/decoders/tracker/loader.hpp"
#include "lcf/limits.hpp"
#include "support/audio/module_builders.hpp"
#include "support/audio/module_fixtures.hpp"

namespace corvalen::test {
namespace {

using audio::TrackerCell;
using audio::TrackerLoop;
using audio::TrackerSong;

// A failed load is recorded with its message and yields an empty song, so the test runs on. Tests
// that index into the song's lists therefore check sizes with ASSERT or use at().
TrackerSong loaded(const ByteVector& bytes) {
  auto song = audio::load_tracker_module(bytes);
  EXPECT_TRUE(song.has_value()) << (song ? "" : song.error().format_message());
  return song ? std::move(*song) : TrackerSong{};
}

// Returns an empty string when the module loads, so comparing with an expected message also
// catches a module that was wrongly accepted.
std::string failure(ByteVector bytes) {
  const auto song = audio::load_tracker_module(bytes);
  return song ? "" : song.error().format_message();
}

// Builds a zeroed file with nothing but a tag in it. The text must fit, at + text.size() <= size,
// because the copy does not check.
ByteVector with_text(std::size_t size, std::size_t at, std::string_view text) {
  ByteVector bytes(size);
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

TEST(TrackerLoader, RecognisesTheFormatsAndRefusesTheRest) {
  const std::string not_module = "audio decode error: not a recognized tracker module";
  EXPECT_EQ(failure(ByteVector(59)), not_module);
  // The XM tag is matched before the header's length is checked, so a short XM file gets its own
  // message, while short IT and S3M files get the general one.
  EXPECT_EQ(failure(with_text(70, 0, "Extended Module: ")), "audio decode error: XM: invalid header");
  EXPECT_EQ(failure(with_text(150, 0, "IMPM")), not_module);  // too short for IT, no other tag
  EXPECT_EQ(failure(with_text(95, 44, "SCRM")), not_module);
  EXPECT_EQ(failure(with_text(2000, 1080, "11CH")), not_module);
  // The MOD tag occupies bytes 1080 to 1083, so a file of 1083 bytes lacks its last character.
  EXPECT_EQ(failure(with_text(1083, 1080, "M.K")), not_module);
  // A header of zeros behind the tag is enough to load. For S3M and MOD these sizes, 96 and 1084,
  // are the smallest accepted, as one byte less was refused above.
  EXPECT_EQ(loaded(with_text(80, 0, "Extended Module: ")).format, audio::TrackerFormat::Xm);
  EXPECT_EQ(loaded(with_text(192, 0, "IMPM")).format, audio::TrackerFormat::It);
  EXPECT_EQ(loaded(with_text(96, 44, "SCRM")).format, audio::TrackerFormat::S3m);
  const TrackerSong mod = loaded(with_text(1084, 1080, "8CHN"));
  EXPECT_EQ(mod.format, audio::TrackerFormat::Mod);
  EXPECT_EQ(mod.channel_count, 8u);
}

TEST(TrackerLoader, ModHeadersOrdersAndPeriods) {
  ModModule module;
  module.title = "tune";
  ModuleSample sample;
  // MOD samples have 8 bits, so 0x4000 is stored as 64 and loads as 64 / 128 = 0.5.
  sample.data = std::vector<std::int16_t>(100, 0x4000);
  sample.loop = ModuleLoop::Forward;
  sample.loop_start = 20;
  sample.loop_end = 60;
  sample.volume = 80;  // above 64
  sample.fine_tune = -8;
  module.samples = {sample};
  module.song_length = 1;
  // A restart at 5 lies beyond the single order played, so it loads as 0.
  module.restart = 5;
  module.order_table = {0, 9};  // pattern 9 only beyond the song length
  ModulePattern pattern;
  pattern.entries = {{0, 0, 428, 1, {}, 12, 32}, {0, 1, 214}, {1, 2, 0, 0, {}, 15, 3}, {1, 3, 1}};
  module.patterns = {pattern};
  const TrackerSong song = loaded(mod_file(module));

  EXPECT_EQ(song.name, "tune");
  // The pattern count comes from the highest entry of the whole order table, 9 + 1, including
  // entries past the song length. Counting only the played orders would misplace the sample data
  // that follows the patterns.
  EXPECT_EQ(song.patterns.size(), 10u);
  EXPECT_EQ(song.orders, std::vector<std::uint8_t>{0});
  EXPECT_EQ(song.restart_position, 0u);
  // A MOD header of this kind has 31 sample slots whether they are used or not; the unused ones
  // load with empty data.
  ASSERT_EQ(song.samples.size(), 31u);
  const audio::TrackerSample& first = song.samples[0];
  EXPECT_EQ(first.data.size(), 100u);
  EXPECT_FLOAT_EQ(first.data[0], 64.0f / 128.0f);
  EXPECT_EQ(first.loop, TrackerLoop::Forward);
  EXPECT_EQ(first.loop_start, 20u);
  EXPECT_EQ(first.loop_end, 60u);
  EXPECT_EQ(first.default_volume, 1.0f);
  // Fine tune is scaled from 16 steps to the finer 256: -8 * 16 = -128.
  EXPECT_EQ(first.fine_tune, -128);
  EXPECT_EQ(first.base_rate, 8287.0);
  EXPECT_TRUE(song.samples[1].data.empty());
  EXPECT_EQ(song.channel_pans, (std::vector<float>{0.25f, 0.75f, 0.75f, 0.25f}));

  const audio::TrackerPattern& cells = song.patterns[0];
  // Period 428 is note 49, and half the period, 214, sounds an octave higher, note 61.
  EXPECT_EQ(cells.cell(0, 0), (TrackerCell{49, 1, 0, 12, 32}));
  EXPECT_EQ(cells.cell(0, 1).note, 61);
  EXPECT_EQ(cells.cell(1, 2), (TrackerCell{0, 0, 0, 15, 3}));  // period 0: no note
  EXPECT_EQ(cells.cell(1, 3).note, 120);  // clamped to the highest note
}

TEST(TrackerLoader, S3mChannelsSamplesAndPackedCells) {
  S3mModule module;
  // 255 marks a channel as disabled. The two enabled ones are packed together, so file channels 3
  // and 7 become song channels 0 and 1.
  module.channel_settings.fill(255);
  module.channel_settings[3] = 2;  // the first enabled channel: left
  module.channel_settings[7] = 12;  // the second: right
  // 254 is a marker to skip and 255 ends the list, so only the first 0 remains and the one after
  // 255 is not played.
  module.orders = {254, 0, 255, 0};
  module.signed_samples = false;
  ModuleSample sample;
  sample.data = {-32768, 0, 32767};
  sample.sixteen_bit = true;
  sample.loop = ModuleLoop::Forward;
  sample.loop_start = 1;
  sample.loop_end = 3;
  // Rates below 1000 are raised to 1000; the speed of 0 and the tempo of 20 below are likewise
  // lifted, to 1 and 32.
  sample.rate = 500;
  module.samples = {sample};
  module.speed = 0;
  module.tempo = 20;
  ModulePattern pattern;
  pattern.entries = {{0, 3, 0x4B, 1, 70, 1, 200},  // A 200: speed 31 at most
                     {0, 7, 0xFE, 0, 10, 20, 20},  // T 20: tempo 32 at least
                     {1, 5, 0x40, 1, 64},  // a channel that is not enabled
                     {2, 7, 0, 0, {}, 5, 3}};  // E: dropped
  module.patterns = {pattern};
  const TrackerSong song = loaded(s3m_file(module));

  EXPECT_EQ(song.channel_count, 2u);
  EXPECT_EQ(song.channel_pans, (std::vector<float>{0.25f, 0.75f}));
  EXPECT_EQ(song.orders, std::vector<std::uint8_t>{0});
  EXPECT_EQ(song.initial_speed, 1);
  EXPECT_EQ(song.initial_tempo, 32);
  ASSERT_EQ(song.samples.size(), 1u);
  EXPECT_EQ(song.samples[0].data, (std::vector<float>{-1.0f, 0.0f, 32767.0f / 32768.0f}));
  EXPECT_EQ(song.samples[0].base_rate, 1000.0);
  EXPECT_EQ(song.samples[0].loop, TrackerLoop::Forward);
  const audio::TrackerPattern& cells = song.patterns.at(0);
  EXPECT_EQ(cells.channels, 2u);
  // Note byte 0x4B gives 4 * 12 + 11 + 1 = 60. Effects A and T both become effect 15, where values
  // below 32 mean speed and the others tempo. That is why A stops at 31 and T starts at 32:
  // otherwise one would turn into the other.
  EXPECT_EQ(cells.cell(0, 0), (TrackerCell{60, 1, 0, 15, 31}));  // octave 4, semitone 11; volume 70 is none
  // 0xFE stays 254, a note cut. Volumes are stored with an offset of 16 so that 0 can mean none:
  // 10 becomes 26.
  EXPECT_EQ(cells.cell(0, 1), (TrackerCell{254, 0, 26, 15, 32}));
  // The note on disabled channel 5 must vanish and not slip into a neighbouring enabled channel.
  EXPECT_EQ(cells.cell(1, 0), TrackerCell{});
  EXPECT_EQ(cells.cell(2, 1), TrackerCell{});
}

TEST(TrackerLoader, S3mWithoutEnabledChannelsHasFourSilentOnes) {
  S3mModule module;
  module.channel_settings.fill(255);
  module.orders = {0};
  ModulePattern pattern;
  pattern.entries = {{0, 0, 0x40, 1, 64}};
  module.patterns = {pattern};
  module.samples = {{wave_cycle(16)}};
  const TrackerSong song = loaded(s3m_file(module));
  // Four centred channels stand in when none is enabled, and the note written on channel 0 stays
  // out of them.
  EXPECT_EQ(song.channel_count, 4u);
  EXPECT_EQ(song.channel_pans, std::vector<float>(4, 0.5f));
  for (std::uint64_t c = 0; c < 4; ++c) EXPECT_EQ(song.patterns.at(0).cell(0, c), TrackerCell{});
}

TEST(TrackerLoader, XmInstrumentsEnvelopesAndNotes) {
  XmModule module;
  module.channels = 2;
  module.orders = {0, 0, 0};
  // The song has three orders, so a restart at 9 is pulled back to the last one, 2.
  module.restart = 9;
  XmInstrument with_samples;
  ModuleSample a;
  a.data = {0, 256, -256, 512};
  ModuleSample b;
  b.data = {1000, -1000, 2000, 3000};
  b.sixteen_bit = true;
  b.loop = ModuleLoop::PingPong;
  b.loop_start = 1;
  b.loop_end = 3;
  b.relative_note = -12;
  b.fine_tune = 16;
  b.pan = 255;
  with_samples.samples = {a, b};
  with_samples.key_map.fill(1);
  with_samples.key_map[0] = 7;  // beyond the instrument's samples: its last
  with_samples.envelope = {{0, 64}, {10, 100}, {20, 0}};
  // Bit 1 switches the envelope on, bit 2 the sustain and bit 4 the loop. The sustain point set
  // below therefore has no effect.
  with_samples.envelope_type = 1 | 4;
  with_samples.sustain_point = 1;
  with_samples.fade_out = 300;
  // The first instrument is empty, so both samples belong to the second and still get indices 0
  // and 1 in the song's common list.
  module.instruments = {XmInstrument{}, with_samples};
  ModulePattern pattern;
  pattern.rows = 3;
  pattern.entries = {{0, 0, 97, 2, 0x30, 8, 0x80}, {1, 1, 49, 1, 0x50, 12, 1}};
  module.patterns = {pattern};
  const TrackerSong song = loaded(xm_file(module));

  EXPECT_EQ(song.restart_position, 2u);
  ASSERT_EQ(song.instruments.size(), 2u);
  EXPECT_EQ(song.instruments[0].key_map, (std::array<std::uint32_t, 120>{}));  // no samples: the first
  const audio::TrackerInstrument& instrument = song.instruments[1];
  EXPECT_EQ(instrument.key_map[0], 1u);
  EXPECT_EQ(instrument.key_map[1], 1u);
  // XM maps only 96 keys; the rest of the 120-entry map keeps its 0.
  EXPECT_EQ(instrument.key_map[96], 0u);
  ASSERT_EQ(instrument.envelope.size(), 3u);
  EXPECT_EQ(instrument.envelope[1].value, 1.0f);  // 100 is above 64
  EXPECT_EQ(instrument.envelope[1].position, 10);
  EXPECT_TRUE(instrument.envelope_on);
  EXPECT_TRUE(instrument.loop);
  EXPECT_FALSE(instrument.sustain);
  EXPECT_EQ(instrument.fade_out, 300);

  ASSERT_EQ(song.samples.size(), 2u);
  EXPECT_EQ(song.samples[0].data, (std::vector<float>{0.0f, 1.0f / 128, -1.0f / 128, 2.0f / 128}));
  EXPECT_EQ(song.samples[0].loop, TrackerLoop::None);
  const audio::TrackerSample& b_loaded = song.samples[1];
  // XM stores samples as differences, so the fourth value is right only if all those before it
  // were summed correctly.
  EXPECT_FLOAT_EQ(b_loaded.data[3], 3000.0f / 32768.0f);
  EXPECT_EQ(b_loaded.loop, TrackerLoop::PingPong);
  // The file gives lengths and loops in bytes. For 16-bit data they are halved, and the loop comes
  // out in frames again.
  EXPECT_EQ(b_loaded.loop_start, 1u);
  EXPECT_EQ(b_loaded.loop_end, 3u);
  EXPECT_EQ(b_loaded.relative_note, -12);
  EXPECT_EQ(b_loaded.fine_tune, 16);
  EXPECT_EQ(b_loaded.default_pan, 1.0f);
  EXPECT_EQ(b_loaded.base_rate, 8363.0);

  const audio::TrackerPattern& cells = song.patterns.at(0);
  EXPECT_EQ(cells.rows, 3u);
  EXPECT_EQ(cells.cell(0, 0), (TrackerCell{255, 2, 0x30, 8, 0x80}));  // note 97 is note off
  EXPECT_EQ(cells.cell(1, 1), (TrackerCell{49, 1, 0x50, 12, 1}));  // all five fields, unpacked
}

TEST(TrackerLoader, ItMasksInstrumentsAndSamples) {
  ItModule module;
  // As in S3M, 254 is skipped and 255 ends the list, which leaves 0 and 1.
  module.orders = {0, 254, 1, 255, 0};
  module.pans[0] = 0;
  module.pans[1] = 64;
  module.pans[2] = 100;  // surround: centre
  ModuleSample sample;
  sample.data = wave_cycle(8);
  sample.loop = ModuleLoop::PingPong;
  sample.loop_start = 2;
  sample.loop_end = 6;
  sample.rate = 22050;
  sample.pan = 16;
  module.samples = {sample};
  ItInstrument instrument;
  // Sample numbers in the file count from 1, while key_map counts from 0, so this 1 is expected as
  // 0.
  instrument.samples[0] = 1;
  instrument.fade_out = 128;
  module.instruments = {instrument};
  ItPattern masks;
  masks.cells.rows = 2;
  // Channel byte 0x85: a new mask 0x0F for channel index 4 (note 60,
  // instrument 1, volume 32, T 20); then 0x05 reuses that mask (note 61,
  // instrument 0, volume 80 (none), E 3).
  masks.packed = ByteVector{0x85, 0x0F, 60, 1, 32, 20, 20, 0, 0x05, 61, 0, 80, 5, 3, 0};
  ItPattern plain;
  plain.cells.rows = 250;
  // Notes move up by one, so 119 becomes 120, the highest. 120 is out of range and loads as no
  // note, while 254 passes through as a cut. Effect B, number 2, becomes effect 11.
  plain.cells.entries = {{0, 9, 119, 0, {}, 2, 7}, {1, 1, 120}, {2, 1, 254}};
  module.patterns = {masks, plain};
  const TrackerSong song = loaded(it_file(module));

  EXPECT_EQ(song.orders, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(song.channel_count, 10u);  // the highest channel used, plus 1
  ASSERT_EQ(song.channel_pans.size(), 10u);
  EXPECT_EQ(song.channel_pans[0], 0.0f);
  EXPECT_EQ(song.channel_pans[1], 1.0f);
  EXPECT_EQ(song.channel_pans[2], 0.5f);
  ASSERT_EQ(song.instruments.size(), 1u);
  EXPECT_EQ(song.instruments[0].key_map[0], 0u);
  EXPECT_EQ(song.instruments[0].fade_out, 128);
  ASSERT_EQ(song.samples.size(), 1u);
  // IT gives the rate for note 60, which loads as 61, an octave above the reference note 49.
  // Halving 22050 to 11025 keeps the pitch.
  EXPECT_EQ(song.samples[0].base_rate, 11025.0);
  EXPECT_EQ(song.samples[0].loop, TrackerLoop::PingPong);
  EXPECT_EQ(song.samples[0].default_pan, 0.25f);
  EXPECT_EQ(song.samples[0].data.size(), 8u);

  const audio::TrackerPattern& first = song.patterns.at(0);
  // Cells are laid out for 64 channels whatever the song uses; channel_count alone tells how many
  // matter.
  EXPECT_EQ(first.channels, 64u);
  // Note 60 + 1, volume 32 + 16, and T 20 raised to tempo 32. The next row keeps only its note,
  // since volume 80 is above 64 and E is dropped.
  EXPECT_EQ(first.cell(0, 4), (TrackerCell{61, 1, 48, 15, 32}));
  EXPECT_EQ(first.cell(1, 4), (TrackerCell{62, 0, 0, 0, 0}));
  const audio::TrackerPattern& second = song.patterns.at(1);
  EXPECT_EQ(second.rows, 200u);
  EXPECT_EQ(second.cell(0, 9), (TrackerCell{120, 0, 0, 11, 7}));
  EXPECT_EQ(second.cell(1, 1).note, 0);
  EXPECT_EQ(second.cell(2, 1).note, 254);
}

TEST(TrackerLoader, ItReusesTheLastValuesOfAChannel) {
  ItModule module;
  module.orders = {0};
  ItPattern pattern;
  pattern.cells.rows = 3;
  // The low four mask bits announce new values for note, instrument, volume and effect; the high
  // four repeat the channel's last ones. A channel byte without its top bit reuses the previous
  // mask, here 0xF0. A 0 ends each row.
  pattern.packed = ByteVector{0x81, 0x0F, 50, 2, 10, 8, 0x11, 0,  // row 0: everything
                              0x81, 0xF0, 0,  // row 1: all four reused
                              0x01, 0};  // row 2: the remembered mask again
  module.patterns = {pattern};
  const TrackerSong song = loaded(it_file(module));
  const audio::TrackerPattern& cells = song.patterns.at(0);
  const TrackerCell full{51, 2, 26, 4, 0x11};
  EXPECT_EQ(cells.cell(0, 0), full);
  EXPECT_EQ(cells.cell(1, 0), full);
  EXPECT_EQ(cells.cell(2, 0), full);
  // Only one channel is used, but a song gets at least four.
  EXPECT_EQ(song.channel_count, 4u);
}

TEST(TrackerLoader, TruncatedModulesLoadWhatFits) {
  for (const auto& fixture : module_fixtures()) {
    SCOPED_TRACE(fixture.name);
    // The cuts fall one byte before the end, at three quarters and at half, so they hit sample
    // data, patterns or headers depending on the format. Loading may fail, but a song that does
    // load must not hold more cells than its rows and channels allow.
    for (const std::size_t keep : {fixture.bytes.size() - 1, fixture.bytes.size() * 3 / 4, fixture.bytes.size() / 2}) {
      const ByteVector cut(fixture.bytes.begin(), fixture.bytes.begin() + static_cast<std::ptrdiff_t>(keep));
      const auto song = audio::load_tracker_module(cut);
      if (!song) continue;  // a MOD cut before its tag is no module
      for (const auto& pattern : song->patterns) EXPECT_LE(pattern.cells.size(), pattern.rows * pattern.channels);
    }
  }
}

// Offsets and sizes read from the file are added in 64 bits: an XM header
// size near 4 GiB points past the data instead of wrapping to its start.
TEST(TrackerLoader, XmHugeHeaderSizeFindsNothing) {
  XmModule module;
  module.orders = {0};
  module.patterns = {ModulePattern{}};
  ByteVector bytes = xm_file(module);
  // Bytes 60 to 63 hold the header size, counted from offset 60. In 32 bits, 60 + 0xFFFFFFFF would
  // wrap to 59 and the loader would read the header as patterns.
  bytes[60] = bytes[61] = bytes[62] = bytes[63] = 0xFF;
  const TrackerSong song = loaded(bytes);
  EXPECT_TRUE(song.patterns.empty());
}

TEST(TrackerLoader, CellBudgetEmptiesPatternsPastIt) {
  // IT: offsets of 0 give empty 64 x 64 patterns that hold no cells, and
  // patterns of 200 rows stop holding cells past the budget.
  ItModule it;
  it.orders = {0};
  ItPattern tall;
  tall.cells.rows = 200;
  // The only note sits in the last row, so finding it in the first pattern proves that all 200
  // rows were stored. All 400 patterns together would need 200 * 64 * 400 = 5,120,000 cells.
  tall.cells.entries = {{199, 0, 60, 0}};
  it.patterns.assign(400, tall);
  ByteVector bytes = it_file(it);
  const TrackerSong it_song = loaded(bytes);
  ASSERT_EQ(it_song.patterns.size(), 400u);
  std::uint64_t cells = 0;
  for (const auto& pattern : it_song.patterns) cells += pattern.cells.size();
  EXPECT_LE(cells, limits::kTrackerCells);
  EXPECT_EQ(it_song.patterns.front().cell(199, 0).note, 61);
  EXPECT_TRUE(it_song.patterns.back().cells.empty());
  // A pattern without cells keeps its row count, so it still lasts as long as it should.
  EXPECT_EQ(it_song.patterns.back().rows, 200u);

  ItModule zeros;
  zeros.orders = {0};
  ByteVector zero_bytes = it_file(zeros);
  zero_bytes[38] = 0xFF;  // 65535 patterns, all at offset 0
  zero_bytes[39] = 0xFF;
  // Makes room for the four-byte offset of each claimed pattern, so that the table is complete and
  // its added entries are all 0.
  zero_bytes.resize(zero_bytes.size() + 65535 * 4);
  const TrackerSong empty = loaded(zero_bytes);
  ASSERT_EQ(empty.patterns.size(), 65535u);
  EXPECT_TRUE(empty.patterns.back().cells.empty());
  // cell() gives a blank cell for a pattern that holds none, so readers need no check of their
  // own.
  EXPECT_EQ(empty.patterns.back().cell(63, 63), TrackerCell{});

  // XM: rows beyond 256 are cut to 256; 64 channels x 256 rows x 300
  // patterns pass the budget.
  XmModule xm;
  xm.channels = 64;
  xm.orders = {0};
  ModulePattern wide;
  wide.rows = 300;
  wide.entries = {{0, 0, 49, 0}};
  xm.patterns.assign(300, wide);
  const TrackerSong xm_song = loaded(xm_file(xm));
  ASSERT_EQ(xm_song.patterns.size(), 300u);
  EXPECT_EQ(xm_song.patterns.front().rows, 256u);
  cells = 0;
  for (const auto& pattern : xm_song.patterns) cells += pattern.cells.size();
  EXPECT_LE(cells, limits::kTrackerCells);
  EXPECT_TRUE(xm_song.patterns.back().cells.empty());
}

TEST(TrackerLoader, SampleBudgetEmptiesSamplesPastIt) {
  // Three S3M sample records name one block of 16 M frames (16 MiB of
  // bytes, 64 MiB as floats): the third passes 128 MiB and loads empty.
  S3mModule module;
  module.orders = {0};
  ModuleSample big;
  // The zeros are written as 8-bit data, one byte per frame, but each frame becomes a four-byte
  // float when loaded.
  big.data.assign(16u * 1024 * 1024, 0);
  module.samples = {ModuleSample{}, ModuleSample{}, big};
  ByteVector bytes = s3m_file(module);
  // Finds sample record i through the table of 16-bit pointers behind the 96-byte header and the
  // orders. The pointers count in units of 16 bytes, hence the final multiplication.
  const auto record = [&](std::size_t i) {
    const std::size_t at = 96 + module.orders.size() + 2 * i;
    return (std::size_t{bytes[at]} | std::size_t{bytes[at + 1]} << 8) * 16;
  };
  // Seven bytes from offset 13 are the three-byte data pointer and the four-byte length. Copying
  // them lets all three records share one block, so the file stays small while the memory it asks
  // for triples.
  for (std::size_t i = 0; i < 2; ++i)  // the data pointer and the length
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(record(2) + 13), 7,
                bytes.begin() + static_cast<std::ptrdiff_t>(record(i) + 13));
  const TrackerSong song = loaded(bytes);
  ASSERT_EQ(song.samples.size(), 3u);
  EXPECT_EQ(song.samples[0].data.size(), 16u * 1024 * 1024);
  // Two samples of 64 MiB reach exactly 128 MiB, which is still allowed; only going past the limit
  // empties a sample.
  EXPECT_EQ(song.samples[1].data.size(), 16u * 1024 * 1024);
  EXPECT_TRUE(song.samples[2].data.empty());
}

}  // namespace
}  // namespace corvalen::test
