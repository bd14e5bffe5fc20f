// The module player: its format, tick and row arithmetic, order jumps and
// breaks with looping off and on, pitches and slides, envelopes and
// fade-outs, and the mix (constant-power pan, clamping per side).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "audio/decoders/tracker/player.hpp"
#include "support/audio/module_builders.hpp"

namespace corvalen::test {
namespace {

using audio::AudioFormat;
using audio::SampleFormat;
using audio::TrackerDecoder;

// The XM note column holds notes 1 to 96; 97 releases the playing note instead of striking one.
constexpr std::uint8_t kXmNoteOff = 97;

// A sample looped over its whole length, so a note goes on until an effect, an envelope or the end
// of the song stops it.
ModuleSample tone(std::vector<std::int16_t> data = wave_cycle(32)) {
  ModuleSample sample;
  // The size has to be read before the next line moves the data away.
  sample.loop_end = static_cast<std::uint32_t>(data.size());
  sample.data = std::move(data);
  sample.loop = ModuleLoop::Forward;
  sample.sixteen_bit = true;
  return sample;
}

XmInstrument instrument_of(ModuleSample sample) {
  XmInstrument instrument;
  instrument.samples = {std::move(sample)};
  return instrument;
}

// Two ticks a row unless a test says otherwise, so a tick count halved gives the rows played. The
// song has one instrument, which the cells name as 1; tests that need a second add it themselves.
XmModule song_of(std::vector<ModulePattern> patterns, std::vector<std::uint8_t> orders, std::uint16_t speed = 2) {
  XmModule module;
  module.patterns = std::move(patterns);
  module.orders = std::move(orders);
  module.speed = speed;
  module.instruments = {instrument_of(tone())};
  return module;
}

// An entry reads as row, channel, note, instrument, volume column, effect and parameter. Most
// tests list just the cells they need.
ModulePattern rows(std::uint16_t count, std::vector<ModuleEntry> entries = {}) { return {count, std::move(entries)}; }

// A failed ASSERT leaves this helper only, not the test that called it, so the test's later checks
// still run.
void open(TrackerDecoder& decoder, const XmModule& module) { ASSERT_TRUE(decoder.open(xm_file(module))); }

// Renders whole ticks at the current tempo; gives the frames written.
std::size_t run_ticks(TrackerDecoder& decoder, std::size_t ticks) {
  // A frame is 4 bytes here, two 16-bit sides, so the decoder must still have its standard format.
  // The tick length is taken once: a tempo change during the run would make the buffer hold more
  // or less than the ticks asked for. A fill that returns -1 counts as no frames.
  std::vector<std::uint8_t> out(decoder.tick_frames() * ticks * 4);
  return static_cast<std::size_t>(std::max(decoder.fill(out), 0)) / 4;
}

// Gives interleaved left and right samples. The result of fill is not looked at, so frames it does
// not write stay zero.
std::vector<std::int16_t> frames(TrackerDecoder& decoder, std::size_t count) {
  std::vector<std::int16_t> samples(count * 2);
  decoder.fill({reinterpret_cast<std::uint8_t*>(samples.data()), samples.size() * 2});
  return samples;
}

TEST(TrackerPlayer, FormatIsTheMixersUntilChanged) {
  TrackerDecoder decoder;
  const AudioFormat standard{44100, 2, SampleFormat::S16};
  EXPECT_EQ(decoder.format(), standard);
  EXPECT_EQ(decoder.type_name(), "mod");
  std::vector<std::uint8_t> out(64);
  // Without a song fill reports -1, an error, as opposed to the 0 that a finished song gives.
  EXPECT_EQ(decoder.fill(out), -1);
  EXPECT_FALSE(decoder.rewind());
  open(decoder, song_of({rows(4)}, {0}));
  EXPECT_EQ(decoder.format(), standard);
  // 7999 is just below the 8000 Hz accepted further down. A refused format must leave the current
  // one in place, which the check after the loop shows.
  for (const AudioFormat refused : {AudioFormat{0, 2, SampleFormat::S16}, AudioFormat{7999, 2, SampleFormat::S16},
                                    AudioFormat{44100, 3, SampleFormat::S16}, AudioFormat{44100, 2, SampleFormat::U8}})
    EXPECT_FALSE(decoder.set_format(refused));
  EXPECT_EQ(decoder.format(), standard);
  EXPECT_TRUE(decoder.set_format({8000, 1, SampleFormat::F32}));
  // A mono float frame takes 4 bytes, so the 6 bytes hold one frame and the last 2 are not
  // counted.
  EXPECT_EQ(decoder.fill(std::span(out).first(6)), 4);  // whole frames only
}

TEST(TrackerPlayer, OpenFailureKeepsTheSong) {
  TrackerDecoder decoder;
  open(decoder, song_of({rows(4)}, {0}));
  // A hundred zero bytes match no module format. The failure sets the error text but replaces
  // nothing, so the first song still renders a full tick.
  const auto failed = decoder.open(audio::Bytes(100, 0));
  ASSERT_FALSE(failed);
  EXPECT_EQ(decoder.error_text(), "not a recognized tracker module");
  EXPECT_TRUE(decoder.song().has_value());
  EXPECT_EQ(run_ticks(decoder, 1), decoder.tick_frames());
}

TEST(TrackerPlayer, TickLengthFollowsTempoAndRate) {
  struct Case {
    std::uint16_t tempo;
    std::uint32_t rate;
    std::uint64_t frames;
  };
  // A tick is rate * 2.5 / tempo frames, cut to a whole number: 44100 * 2.5 / 125 = 882, and 8000
  // * 2.5 / 255 = 78.4 gives 78. Tempo 20 is raised to 32, hence 44100 * 2.5 / 32 = 3445.3 and not
  // 5512.
  for (const Case c : {Case{125, 44100, 882}, Case{20, 44100, 3445}, Case{255, 8000, 78}, Case{125, 48000, 960}}) {
    TrackerDecoder decoder;
    XmModule module = song_of({rows(4)}, {0});
    module.tempo = c.tempo;
    open(decoder, module);
    ASSERT_TRUE(decoder.set_format({c.rate, 2, SampleFormat::S16}));
    EXPECT_EQ(decoder.tick_frames(), c.frames) << c.tempo << " at " << c.rate;
  }
}

TEST(TrackerPlayer, SpeedZeroPlaysAsOneAndEffect15SetsSpeedOrTempo) {
  TrackerDecoder decoder;
  // Row 0 is empty and shows the header's speed of 0; rows 1 to 3 carry effect 15 with 0, 3 and
  // 200.
  XmModule module = song_of({rows(8, {{1, 0, 0, 0, {}, 15, 0}, {2, 0, 0, 0, {}, 15, 3}, {3, 1, 0, 0, {}, 15, 200}})},
                            {0}, 0);
  open(decoder, module);
  run_ticks(decoder, 1);
  EXPECT_EQ(decoder.row(), 1u);  // one tick a row
  // The first of these ticks is the whole of row 1, as a parameter of 0 still gives one tick. The
  // second is the first tick of row 2, where the speed becomes 3.
  run_ticks(decoder, 2);
  EXPECT_EQ(decoder.speed(), 3);
  EXPECT_EQ(decoder.row(), 2u);
  // The two ticks left of row 2's three.
  run_ticks(decoder, 2);
  EXPECT_EQ(decoder.row(), 3u);
  // The first tick of row 3: a parameter of 200 sets the tempo and not the speed.
  run_ticks(decoder, 1);
  EXPECT_EQ(decoder.tempo(), 200);
}

TEST(TrackerPlayer, JumpBackwardsEndsTheSongOrLoops) {
  // Effect 11 jumps to the order in its parameter, here 0, which lies behind the jump's own order
  // 1.
  const ModulePattern jump = rows(4, {{0, 0, 0, 0, {}, 11, 0}});
  const XmModule module = song_of({rows(2), jump}, {0, 1});
  {
    TrackerDecoder decoder;
    open(decoder, module);
    // Pattern 0 (4 ticks), then the jump's row: its last tick ends the
    // song before it is heard.
    std::vector<std::uint8_t> out(882u * 100 * 4);
    EXPECT_EQ(decoder.fill(out), 882 * 5 * 4);
    EXPECT_TRUE(decoder.is_finished());
    // The jump back counts as a loop even when looping is off and the song ends there.
    EXPECT_EQ(decoder.loop_count(), 1);
    EXPECT_EQ(decoder.fill(out), 0);
    // Frame 0 is accepted and clears the finished state; frame 10 is refused below, as seeking
    // here means starting over.
    EXPECT_TRUE(decoder.seek(0, vfs::SeekFrom::Start));
    EXPECT_FALSE(decoder.is_finished());
    EXPECT_FALSE(decoder.seek(10, vfs::SeekFrom::Start));
  }
  TrackerDecoder decoder;
  decoder.set_looping(true);
  open(decoder, module);
  // With looping on the last tick of the jump's row is heard too: 4 ticks of pattern 0 and 2 of
  // the jump, 5292 frames.
  EXPECT_EQ(run_ticks(decoder, 6), 882u * 6);
  EXPECT_EQ(decoder.loop_count(), 1);
  EXPECT_EQ(decoder.order_position(), 0u);
  EXPECT_EQ(decoder.row(), 0u);
  EXPECT_FALSE(decoder.is_finished());
  // tell counts the frames rendered and does not fall back when the song wraps.
  EXPECT_EQ(decoder.tell(), 882 * 6);
}

TEST(TrackerPlayer, EndOfOrdersReturnsToTheRestartPosition) {
  TrackerDecoder decoder;
  decoder.set_looping(true);
  XmModule module = song_of({rows(1), rows(1), rows(1)}, {0, 1, 2});
  // The first pass plays orders 0, 1 and 2, six ticks. Later passes start at order 1 and take four
  // ticks, so the second wrap comes after four more.
  module.restart = 1;
  open(decoder, module);
  run_ticks(decoder, 2 * 3);
  EXPECT_EQ(decoder.order_position(), 1u);
  EXPECT_EQ(decoder.loop_count(), 1);
  run_ticks(decoder, 2 * 2);
  EXPECT_EQ(decoder.order_position(), 1u);
  EXPECT_EQ(decoder.loop_count(), 2);
}

TEST(TrackerPlayer, PatternBreakGoesToARowOfTheNextPattern) {
  // Effect 13 reads its parameter as two decimal digits: 0x21 means row 2 * 10 + 1 = 21, not 33. A
  // pattern of 16 rows has no row 21, so it starts at row 0.
  const ModulePattern breaking = rows(4, {{0, 0, 0, 0, {}, 13, 0x21}});
  for (const auto& [next_rows, row] : {std::pair<std::uint16_t, std::uint64_t>{32, 21}, {16, 0}}) {
    TrackerDecoder decoder;
    open(decoder, song_of({breaking, rows(next_rows)}, {0, 1}));
    run_ticks(decoder, 3);  // the break's row, then the first tick of the next
    EXPECT_EQ(decoder.order_position(), 1u);
    EXPECT_EQ(decoder.row(), row) << next_rows << " rows";
  }
}

TEST(TrackerPlayer, NotesPlayAtTheirFrequencies) {
  TrackerDecoder decoder;
  // Note 49 plays a sample at 8363 Hz, and note 61, 12 semitones higher, at twice that. Channel 2
  // strikes the same note 49 with the second, tuned instrument.
  XmModule module = song_of({rows(4, {{0, 0, 49, 1}, {0, 1, 61, 1}, {0, 2, 49, 2}})}, {0});
  ModuleSample tuned = tone();
  tuned.relative_note = 12;
  // Fine tune counts in 128ths of a semitone, so 64 adds half a semitone to the octave of the
  // relative note.
  tuned.fine_tune = 64;
  module.instruments.push_back(instrument_of(tuned));
  open(decoder, module);
  run_ticks(decoder, 1);
  const auto& channels = decoder.channels();
  EXPECT_DOUBLE_EQ(channels[0].frequency, 8363.0);
  EXPECT_DOUBLE_EQ(channels[1].frequency, 8363.0 * 2);
  EXPECT_DOUBLE_EQ(channels[2].frequency, 8363.0 * 2 * std::exp2(0.5 / 12));
  EXPECT_TRUE(channels[0].active);
}

TEST(TrackerPlayer, SlidesStopAtTheirLimits) {
  TrackerDecoder decoder;
  // Channel 0 slides up and channel 1 down by 255 a tick, enough to reach both limits within the
  // row's 16 ticks. Channel 2 just starts its note and is left for the portamento of row 1.
  std::vector<ModuleEntry> entries = {{0, 0, 49, 1, {}, 1, 255}, {0, 1, 49, 1, {}, 2, 255}, {0, 2, 49, 1},
                                      {1, 2, 56, 1, {}, 3, 40}};
  // A parameter of 0 on rows 2 and 3 keeps the portamento going after the target is reached, which
  // must not carry the pitch past it.
  for (std::uint16_t row = 2; row < 4; ++row) entries.push_back({row, 2, 0, 0, {}, 3, 0});
  open(decoder, song_of({rows(4, entries)}, {0}, 16));
  run_ticks(decoder, 16);
  const auto& channels = decoder.channels();
  EXPECT_EQ(channels[0].frequency, 192000.0);
  EXPECT_EQ(channels[1].frequency, 20.0);
  // The portamento moves by 40 units a tick toward the new note's pitch,
  // keeping the old note playing.
  run_ticks(decoder, 2);
  EXPECT_NEAR(channels[2].frequency, 8363.0 * std::exp2(40 * 0.004), 1e-6);
  // The target is 7 / 12 = 0.583 octave up. Three moves make 0.48 and a fourth would make 0.64, so
  // that one stops on the target. These ticks end within row 3, before the song does.
  run_ticks(decoder, 40);
  EXPECT_DOUBLE_EQ(channels[2].frequency, 8363.0 * std::exp2(7.0 / 12));
  EXPECT_EQ(channels[2].note, 49);
}

TEST(TrackerPlayer, VolumeSlideUsesTheRememberedParameter) {
  TrackerDecoder decoder;
  // The volume column's 0x50 sets full volume, 64. In effect 10 the low digit slides down and the
  // high digit up, on three of the row's four ticks.
  open(decoder, song_of({rows(4, {{0, 0, 49, 1, 0x50, 10, 0x04}, {1, 0, 0, 0, {}, 10, 0}, {2, 0, 0, 0, {}, 10, 0x20}})},
                        {0}, 4));
  run_ticks(decoder, 4);
  EXPECT_FLOAT_EQ(decoder.channels()[0].volume, 1.0f - 3 * 4 / 64.0f);
  // Parameter 0 repeats the 4 of row 0: 64 - 12 - 12 = 40, a volume of 0.625.
  run_ticks(decoder, 4);
  EXPECT_FLOAT_EQ(decoder.channels()[0].volume, 1.0f - 6 * 4 / 64.0f);
  // The high digit 2 slides up: 40 + 3 * 2 = 46 of 64.
  run_ticks(decoder, 4);
  EXPECT_FLOAT_EQ(decoder.channels()[0].volume, 1.0f - 6 * 4 / 64.0f + 3 * 2 / 64.0f);
}

TEST(TrackerPlayer, SustainHoldsUntilNoteOffThenFades) {
  TrackerDecoder decoder;
  XmModule module = song_of({rows(8, {{0, 0, 49, 1}, {2, 0, kXmNoteOff}})}, {0}, 4);
  XmInstrument& instrument = module.instruments[0];
  // Points are a position in ticks and a level of 0 to 64. Bits 1 and 2 of the type switch on the
  // envelope and its sustain, and sustain point 1 is the second point, at position 2.
  instrument.envelope = {{0, 64}, {2, 32}, {10, 0}};
  instrument.envelope_type = 1 | 2;
  instrument.sustain_point = 1;
  // A fade-out counts in 32768ths a tick: 4096 / 32768 = 0.125.
  instrument.fade_out = 4096;  // an eighth a tick
  open(decoder, module);
  // A reference, not a copy: the checks below read the channel as it stands after each run.
  const auto& channel = decoder.channels()[0];
  run_ticks(decoder, 1);
  EXPECT_EQ(channel.envelope_position, 1);
  // Eight ticks have now passed, all of rows 0 and 1, and the position has stayed at the sustain
  // point since the second.
  run_ticks(decoder, 7);
  EXPECT_EQ(channel.envelope_position, 2);
  // Level 32 at the mix gain of 1/2, at the sample's pan of 128.
  EXPECT_FLOAT_EQ(channel.gain_left, 0.25f * std::sqrt(1.0f - 128.0f / 255.0f));
  EXPECT_EQ(channel.fade_volume, 1.0f);
  run_ticks(decoder, 1);  // the note off
  EXPECT_TRUE(channel.released);
  EXPECT_EQ(channel.envelope_position, 3);
  EXPECT_EQ(channel.fade_volume, 0.875f);
  // 0.875 - 6 * 0.125 = 0.125. The next tick brings the fade to 0 and frees the channel.
  run_ticks(decoder, 6);
  EXPECT_EQ(channel.fade_volume, 0.125f);
  EXPECT_TRUE(channel.active);
  run_ticks(decoder, 1);
  EXPECT_FALSE(channel.active);
}

TEST(TrackerPlayer, EnvelopeLoopsAndPointsAtOnePosition) {
  audio::TrackerInstrument instrument;
  instrument.envelope_on = true;
  // Here the level comes first and the position second, the reverse of the XM fixture's points.
  // Two points share position 5, which makes a jump with no width to divide by.
  instrument.envelope = {{0.25f, 0}, {0.25f, 5}, {1.0f, 5}, {0.5f, 15}};
  struct Case {
    std::uint16_t position;
    float value;
  };
  // At position 5 the later of the two points counts. Position 10 lies halfway from 1.0 to 0.5 and
  // gives 0.75, and past the last point its level holds.
  for (const Case c : {Case{0, 0.25f}, Case{4, 0.25f}, Case{5, 1.0f}, Case{10, 0.75f}, Case{15, 0.5f}, Case{999, 0.5f}})
    EXPECT_FLOAT_EQ(audio::envelope_value(instrument, c.position), c.value) << c.position;
  instrument.envelope_on = false;
  // An envelope that is off gives the factor 1, which leaves the volume as it is.
  EXPECT_EQ(audio::envelope_value(instrument, 3), 1.0f);

  instrument.envelope_on = true;
  instrument.loop = true;
  // The loop bounds are indices of points, not positions: points 1 and 3 stand at 5 and 15.
  instrument.loop_start_point = 1;
  instrument.loop_end_point = 3;
  audio::TrackerChannel channel;
  channel.active = true;
  channel.envelope_position = 13;
  audio::advance_envelope(channel, instrument);
  EXPECT_EQ(channel.envelope_position, 14);
  // The step from 14 to 15 reaches the loop's end and goes straight back to 5.
  audio::advance_envelope(channel, instrument);
  EXPECT_EQ(channel.envelope_position, 5);
}

// Four full channels: three hard left (1.5 at the mix gain of 1/2) and one
// hard right playing the negative wave.
XmModule loud_left_song() {
  std::vector<std::int16_t> full(32, 32767);
  std::vector<std::int16_t> negative(32, -32768);
  // Effect 8 sets the pan, from 0 for hard left to 255 for hard right.
  XmModule module = song_of({rows(4, {{0, 0, 49, 1, {}, 8, 0}, {0, 1, 49, 1, {}, 8, 0}, {0, 2, 49, 1, {}, 8, 0},
                                      {0, 3, 49, 2, {}, 8, 255}})},
                            {0});
  module.instruments = {instrument_of(tone(full)), instrument_of(tone(negative))};
  return module;
}

TEST(TrackerPlayer, MixClampsEachSide) {
  TrackerDecoder decoder;
  open(decoder, loud_left_song());
  const auto samples = frames(decoder, 10);
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    // The sum of about 1.5 is cut to 1.0, which is stored as 32767.
    EXPECT_EQ(samples[i], 32767);
    // The right side is not clamped: -1.0 * 0.5 * 32767 = -16383.5, cut toward zero. The left
    // side's clamp must not scale it down.
    EXPECT_EQ(samples[i + 1], -16383);
  }
}

// The same clamped mix in every output format: floats as mixed, 16-bit
// scaled by 32767 toward zero, mono the mean of the two sides.
TEST(TrackerPlayer, EveryFormatWritesTheClampedMix) {
  constexpr std::size_t kFrames = 300;  // more than one run of the mixer
  // The second parameter is there for its type alone, which sets the output's element type. A
  // fresh decoder for each format starts every rendering at the same frame, so they can be
  // compared index by index.
  const auto render = [](AudioFormat format, auto sample) {
    TrackerDecoder decoder;
    open(decoder, loud_left_song());
    EXPECT_TRUE(decoder.set_format(format));
    std::vector<decltype(sample)> out(kFrames * format.channels);
    const std::int32_t bytes = decoder.fill({reinterpret_cast<std::uint8_t*>(out.data()), out.size() * sizeof sample});
    EXPECT_EQ(bytes, static_cast<std::int32_t>(out.size() * sizeof sample));
    return out;
  };
  const auto stereo = render({8000, 2, SampleFormat::F32}, 0.0f);
  const auto stereo_s16 = render({8000, 2, SampleFormat::S16}, std::int16_t{});
  const auto mono = render({8000, 1, SampleFormat::F32}, 0.0f);
  const auto mono_s16 = render({8000, 1, SampleFormat::S16}, std::int16_t{});
  const auto s16 = [](float value) { return static_cast<std::int16_t>(value * 32767.0f); };
  for (std::size_t k = 0; k < kFrames; ++k) {
    const float left = stereo[2 * k];
    const float right = stereo[2 * k + 1];
    ASSERT_EQ(left, 1.0f) << k;
    ASSERT_GT(right, -1.0f) << k;
    ASSERT_LT(right, 0.0f) << k;
    ASSERT_EQ(stereo_s16[2 * k], s16(left)) << k;
    ASSERT_EQ(stereo_s16[2 * k + 1], s16(right)) << k;
    // The mean is taken after the clamp: (1.0 - 0.5) / 2 = 0.25. Averaging the unclamped sides
    // would give (1.5 - 0.5) / 2 = 0.5.
    ASSERT_EQ(mono[k], (left + right) / 2.0f) << k;
    ASSERT_EQ(mono_s16[k], s16((left + right) / 2.0f)) << k;
  }
}

// One frame of the channel added to left and right.
void mix_one(audio::TrackerChannel& channel, const audio::TrackerSample& sample, float& left, float& right) {
  std::array<float, 2> mix{left, right};
  // The length of the buffer decides how many frames are mixed; two floats are one frame.
  audio::mix_frames(channel, sample, mix);
  left = mix[0];
  right = mix[1];
}

TEST(TrackerPlayer, ARunOfFramesStopsWhereTheSampleEnds) {
  audio::TrackerSample sample;
  sample.data = {0.5f, 0.5f, 0.5f};
  audio::TrackerChannel channel;
  channel.active = true;
  channel.step = 1.0;
  channel.gain_left = 1.0f;
  channel.gain_right = 0.5f;
  // Room for five frames, while the sample has three at a step of 1.
  std::array<float, 10> mix{};
  mix.fill(0.125f);
  audio::mix_frames(channel, sample, mix);
  // The channel stops within the run. Three frames become 0.125 + 0.5 and 0.125 + 0.25; the last
  // two keep the 0.125 that was there, as mixing adds and does not overwrite.
  EXPECT_FALSE(channel.active);
  EXPECT_EQ(mix, (std::array<float, 10>{0.625f, 0.375f, 0.625f, 0.375f, 0.625f, 0.375f, 0.125f, 0.125f, 0.125f,
                                        0.125f}));
}

TEST(TrackerPlayer, LoopsStayInsideTheSampleData) {
  audio::TrackerSample sample;
  sample.data = {0.25f, 0.25f, 0.25f, 1.0f};
  sample.loop = audio::TrackerLoop::Forward;
  sample.loop_start = 10;  // past the data (the loader keeps such points)
  sample.loop_end = 20;
  audio::TrackerChannel channel;
  channel.active = true;
  // Halfway between the last frame and one that does not exist. A loop taken at its word would
  // read frame 10 or later, outside the four that are there.
  channel.position = 3.5;
  channel.step = 0.25;
  channel.gain_left = channel.gain_right = 1.0f;
  float left = 0.0f;
  float right = 0.0f;
  mix_one(channel, sample, left, right);
  EXPECT_EQ(left, 1.0f);  // frame 3 with itself: no loop
  EXPECT_TRUE(channel.active);
  // The position goes from 3.75 to 4.0, the end of the data, and the channel stops.
  mix_one(channel, sample, left, right);
  EXPECT_FALSE(channel.active);

  // A forward loop wraps by its length; a ping-pong loop turns at its end
  // and again at its start.
  sample.loop_start = 1;
  sample.loop_end = 3;
  // Resetting clears the position and active flag of the finished note, so the channel has to be
  // made active again.
  channel = {};
  channel.active = true;
  channel.position = 2.5;
  channel.step = 1.0;
  mix_one(channel, sample, left, right);
  // 2.5 + 1 = 3.5 is past the end 3; taking off the loop's length of 2 gives 1.5.
  EXPECT_DOUBLE_EQ(channel.position, 1.5);
  sample.loop = audio::TrackerLoop::PingPong;
  mix_one(channel, sample, left, right);
  EXPECT_DOUBLE_EQ(channel.position, 2.5);
  mix_one(channel, sample, left, right);
  // 2.5 + 1 = 3.5 is past the end again, but now the position lands on 2.0, the last frame within
  // the loop, and the direction turns.
  EXPECT_DOUBLE_EQ(channel.position, 2.0);
  EXPECT_TRUE(channel.backward);
  mix_one(channel, sample, left, right);
  // 2.0 - 1 = 1.0 reaches the loop's start, where the channel turns forward again.
  EXPECT_DOUBLE_EQ(channel.position, 1.0);
  EXPECT_FALSE(channel.backward);
}

TEST(TrackerPlayer, ModSamplesPlayWithoutInstruments) {
  ModModule module;
  module.samples = {tone()};
  module.samples[0].sixteen_bit = false;
  module.order_table = {0};
  // In a MOD cell the third value is a period and not a note number. A MOD pattern has 64 rows.
  ModulePattern pattern = rows(64, {{0, 0, 428, 1}, {0, 1, 428, 1}});
  module.patterns = {pattern};
  TrackerDecoder decoder;
  ASSERT_TRUE(decoder.open(mod_file(module)));
  run_ticks(decoder, 1);
  EXPECT_TRUE(decoder.channels()[0].active);
  EXPECT_EQ(decoder.channels()[0].frequency, 8287.0);
  // No cell sets a pan, so these are the defaults of the format's first two channels: the first to
  // the left, the second to the right.
  EXPECT_EQ(decoder.channels()[0].pan, 0.25f);
  EXPECT_EQ(decoder.channels()[1].pan, 0.75f);
}

}  // namespace
}  // namespace corvalen::test
