/*
 * Drives the MIDI decoder with small songs built in memory and a recording synthesiser, whose log
 * of messages and render sizes the checks compare. Positions are microseconds of MIDI time: with
 * 480 ticks to a quarter and the default tempo of 500,000 us a quarter, 480 ticks are half a
 * second. A test opens its song, moves time on with fill, decode or the bare clock, and then takes
 * the log. Taking empties it, so the order of calls matters: a check sees just what was sent since
 * the last take.
 */
#include "audio/midi/midi_decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/audio/recording_midi_synth.hpp"
#include "support/audio/smf_builder.hpp"

namespace corvalen::test {
namespace {

using audio::MidiDecoder;
using Lines = std::vector<std::string>;

// The synthesiser writes into log, so log stands before decoder: members are destroyed in reverse
// order, and the log outlives the decoder that feeds it.
struct Played {
  RecordingMidiSynth::Log log;
  std::unique_ptr<MidiDecoder> decoder;

  explicit Played(const ByteVector& file, std::uint32_t rate = 44100) {
    decoder = std::make_unique<MidiDecoder>(std::make_unique<RecordingMidiSynth>(log, rate));
    EXPECT_TRUE(decoder->open(file));
    // Opening has already sent the reset lines; without this they would show up in a test's first
    // take.
    log.messages.clear();
  }
  // The messages sent from here on.
  Lines take() { return std::exchange(log.messages, {}); }
  void fill_frames(std::size_t frames) {
    // A frame is two 16-bit samples, so four bytes.
    std::vector<std::uint8_t> out(frames * 4);
    decoder->fill(out);
  }
};

// Expected lines for a stretch of playback that begins with a synthesiser reset, followed by the
// lines given.
Lines with_reset(Lines after) {
  Lines lines = midi_reset_lines();
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

TEST(MidiDecoder, OpenResetsTheSynthAndPrefetchesChannelMessages) {
  RecordingMidiSynth::Log log;
  MidiDecoder decoder(std::make_unique<RecordingMidiSynth>(log));
  ASSERT_TRUE(decoder.open(smf_file(0, 480, {SmfTrack().program(0, 0, 5).note_on(0, 0, 60, 100).end()})));
  EXPECT_EQ(log.resets, 1);
  EXPECT_EQ(log.messages, midi_reset_lines());
  // A message is packed with its status in the low byte and its data bytes above: note on 0x90,
  // key 60 and velocity 100 make 0x643C90. The end event is no channel message and is not
  // prefetched.
  EXPECT_EQ(log.prefetched, (std::vector<std::uint32_t>{0x05C0, 0x643C90}));
  EXPECT_EQ(decoder.type_name(), "midi");

  // The tag alone is too short for a header. The failed open both returns the error and leaves its
  // text in the decoder.
  const auto failed = decoder.open(ByteVector{'M', 'T', 'h', 'd'});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), audio::AudioError::decode("Midi: Error reading file"));
  EXPECT_EQ(decoder.error_text(), "Midi: Error reading file");
}

TEST(MidiDecoder, StartsJustBeforeTheFirstNote) {
  // The note lies at 960 ticks, 1,000,000 us, and the silence before it is skipped up to 238,095
  // us short of it.
  EXPECT_EQ(Played(smf_file(0, 480, {SmfTrack().program(0, 0, 1).note_on(960, 0, 60, 1).end()})).decoder->tell(), 761'905);
  // A SysEx ahead of the note keeps the start at 0, so the synthesiser gets its full lead time.
  EXPECT_EQ(Played(smf_file(0, 480, {SmfTrack().sysex(0, {1, 0xF7}).note_on(960, 0, 60, 1).end()})).decoder->tell(), 0);
  // Ten ticks are only 10,416 us, too close to the beginning to skip anything.
  EXPECT_EQ(Played(smf_file(0, 480, {SmfTrack().note_on(10, 0, 60, 1).end()})).decoder->tell(), 0);
}

TEST(MidiDecoder, FillsInStepsOf64FramesAndSendsEventsAsTheyFallDue) {
  Played played(smf_file(0, 480, {SmfTrack()
                                      .note_on(0, 0, 60, 100)
                                      .control(2, 0, 7, 101)  // 2083 us
                                      .raw(0, {0xB0, 0x80, 1})  // a data byte with its top bit: dropped
                                      .end(4)}));
  played.decoder->set_volume(50);
  // Drops the controllers that set_volume sent at once, so the lines checked below come from the
  // fill alone.
  played.take();
  // 1000 bytes are 250 frames: three steps of 64 and a rest of 58.
  std::vector<std::uint8_t> out(1000);
  EXPECT_EQ(played.decoder->fill(out), 1000);
  EXPECT_EQ(played.log.render_frames, (std::vector<std::size_t>{64, 64, 64, 58}));
  // Each step adds its own truncated time: 64 frames at 44100 Hz are 1451 us and 58 are 1315 us,
  // 5668 in all. That is past the controller at 2083 us.
  EXPECT_EQ(played.decoder->tell(), 1451 * 3 + 1315);
  // The first fill sends the reset again, ahead of the first event. The song's channel volume 101
  // at 50 % is 50, hex 32.
  EXPECT_EQ(played.take(), with_reset({"90 3C 64", "B0 07 32"}));
}

TEST(MidiDecoder, TempoEventsSetTheTicksAndThePitchSetsTheSpeed) {
  Played played(smf_file(0, 480, {SmfTrack().note_on(0, 0, 60, 1).tempo(480, 250'000).note_on(960, 0, 61, 1).end()}));
  // A pitch of 0 is raised to 1, so the clock cannot come to a standstill.
  played.decoder->set_pitch(0);
  EXPECT_EQ(played.decoder->pitch(), 1);
  EXPECT_TRUE(played.decoder->set_pitch(150));
  played.decoder->advance_midi_clock(400'000);  // 600,000 us of MIDI time
  EXPECT_EQ(played.decoder->tell(), 600'000);
  // The tempo change was dispatched at 600,000 (tick 576 by the old tempo).
  EXPECT_EQ(played.decoder->ticks(), 576);
  played.decoder->advance_midi_clock(100'000);
  // The second advance is 150,000 us of MIDI time at 250,000 us a quarter: 150,000 * 480 / 250,000
  // = 288 ticks, counted from where the tempo change was dispatched.
  EXPECT_EQ(played.decoder->ticks(), 576 + 288);
}

TEST(MidiDecoder, VolumePanPauseAndFadesTravelAsControllers) {
  Played played(smf_file(0, 480, {SmfTrack().control(0, 3, 10, 0).control(0, 4, 7, 101).note_on(0, 0, 60, 1).end(480)}));
  // One step dispatches the events at time 0, so the decoder knows the song's own pan and volume
  // before they are scaled. It also leaves the clock at 1451 us.
  played.fill_frames(64);
  played.take();
  // Takes the whole log and keeps one channel's lines; the rest are lost. That is why set_pan is
  // called again before a second channel is looked at.
  const auto channel_lines = [&](int channel) {
    Lines lines;
    for (const auto& line : played.take())
      if (line.starts_with(fmt::format("B{:X}", channel))) lines.push_back(line);
    return lines;
  };
  played.decoder->set_pan(100);
  EXPECT_EQ(channel_lines(3), Lines{"B3 0A 64"});  // 0 + 100
  played.decoder->set_pan(100);
  EXPECT_EQ(channel_lines(0), Lines{"B0 0A 7F"});  // 64 + 100, clamped
  played.decoder->set_volume(50);
  EXPECT_EQ(channel_lines(4), Lines{"B4 07 32"});
  played.decoder->pause();
  // Pausing sends volume 0 to the channel, and resuming sends the scaled volume again.
  EXPECT_EQ(channel_lines(4), Lines{"B4 07 00"});
  played.decoder->advance_midi_clock(1'000'000);  // paused: nothing moves
  EXPECT_EQ(played.decoder->tell(), 1451);
  played.decoder->resume();
  EXPECT_EQ(channel_lines(4), Lines{"B4 07 32"});
  EXPECT_EQ(played.decoder->gains(), audio::Gains{});  // the back-end applies volume

  struct Fade {
    std::int32_t target, ms;
    int steps;
    const char* last;
  };
  // The steps are 100 ms apart: 250 ms gives two and 50 ms is rounded up to one, each fade sending
  // one line more than its steps. A fade of 0 ms sends a single line. Target 40 turns the
  // channel's 101 into 40, hex 28.
  for (const Fade fade : {Fade{0, 250, 2, "B4 07 00"}, Fade{40, 50, 1, "B4 07 28"}, Fade{40, 0, 0, "B4 07 28"}}) {
    played.decoder->set_volume(100);
    played.take();
    played.decoder->set_fade(fade.target, fade.ms);
    Lines sent = channel_lines(4);
    // Five advances make 500 ms, twice the longest fade, so a line sent after the fade's end would
    // be counted too.
    for (int i = 0; i < 5; ++i) {
      played.decoder->advance_midi_clock(100'000);
      const Lines more = channel_lines(4);
      sent.insert(sent.end(), more.begin(), more.end());
    }
    ASSERT_FALSE(sent.empty()) << fade.ms;
    EXPECT_EQ(sent.back(), fade.last) << fade.ms;
    EXPECT_EQ(sent.size(), fade.steps == 0 ? 1u : static_cast<std::size_t>(fade.steps + 1)) << fade.ms;
  }
}

TEST(MidiDecoder, SeekAcceptsOnlyTheStartAndGoesToTheLoopStart) {
  Played played(smf_file(0, 480, {SmfTrack()
                                      .note_on(0, 0, 60, 1)
                                      .note_on(480, 0, 61, 1)
                                      .control(0, 0, 111, 0)
                                      .note_on(480, 0, 62, 1)
                                      .end(480)}));
  EXPECT_FALSE(played.decoder->seek(10, vfs::SeekFrom::Start));
  EXPECT_FALSE(played.decoder->seek(0, vfs::SeekFrom::Current));
  EXPECT_TRUE(played.decoder->seek(0, vfs::SeekFrom::Start));
  // The marker at tick 480 makes the loop start 500,000 us, and a seek to 0 lands there, not at
  // the song's beginning.
  EXPECT_EQ(played.decoder->tell(), 500'000);
  EXPECT_EQ(played.decoder->sequence().cursor, 0u);  // the event before the loop start comes again
}

// A looping song whose loop starts at event `loop_event`: what the synth
// hears once the loop has restarted.
Lines loop_restart(std::size_t loop_event) {
  SmfTrack track;
  track.note_on(0, 0, 60, 1).note_on(480, 0, 61, 1).note_on(480, 0, 62, 1);
  // Controller 111 marks the loop start, and the first event at the marker's time becomes the loop
  // event. Here and in the next song that is the marker itself.
  if (loop_event == 0) track = SmfTrack().control(0, 0, 111, 0).note_on(0, 0, 60, 1).note_on(480, 0, 61, 1).note_on(480, 0, 62, 1);
  if (loop_event == 1) track = SmfTrack().note_on(0, 0, 60, 1).control(480, 0, 111, 0).note_on(0, 0, 61, 1).note_on(480, 0, 62, 1);
  // The marker follows note 62 at tick 960, so the loop goes back to that note, event 2.
  if (loop_event == 2) track = SmfTrack().note_on(0, 0, 60, 1).note_on(480, 0, 61, 1).note_on(480, 0, 62, 1).control(0, 0, 111, 0).note_on(480, 0, 63, 1);
  Played played(smf_file(0, 480, {track.end(10)}), 8000);
  played.decoder->set_looping(true);
  // One second of sound at 8000 Hz, four bytes a frame.
  std::vector<std::uint8_t> out(8000 * 4);
  // The second second holds the end; the third plays from the loop start.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(played.decoder->decode(out), static_cast<std::int32_t>(out.size()));
  EXPECT_EQ(played.decoder->loop_count(), 1);
  // Empties the log after the restart, so the result holds only what the third second sends.
  played.take();
  played.decoder->decode(out);
  return played.take();
}

TEST(MidiDecoder, LoopsOnTheFirstEventsResetTheSynth) {
  const Lines reset = midi_reset_lines();
  // Playback resumes one event before the loop start, so loop events 0 and 1 both bring the song's
  // very first event round again, and the reset with it.
  for (const std::size_t loop_event : {0u, 1u}) {
    const Lines heard = loop_restart(loop_event);
    ASSERT_GT(heard.size(), reset.size()) << loop_event;
    EXPECT_TRUE(std::equal(reset.begin(), reset.end(), heard.begin())) << loop_event;
  }
  const Lines later = loop_restart(2);
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.front(), "90 3D 01");  // the event before the loop start, then on
  // A loop start further in must not send the General MIDI reset at any point, since it would undo
  // the channel settings made before the loop.
  EXPECT_EQ(std::ranges::count(later, "F0 7E 7F 09 01 F7"), 0);
}

TEST(MidiDecoder, RewindAtTheEndTurnsSilent) {
  // A loop end at the loop start: the rewind lands at the end.
  Played played(smf_file(0, 480, {SmfTrack().note_on(0, 0, 60, 1).control(480, 0, 117, 0).control(0, 0, 111, 0).end(480)}));
  // Loop start and loop end are both at 500,000 us, so nothing is left to play between them.
  EXPECT_TRUE(played.decoder->rewind());
  EXPECT_TRUE(played.decoder->silent());
  EXPECT_FALSE(played.decoder->is_finished());
  // The filler value shows that fill wrote the zeros itself.
  std::vector<std::uint8_t> out(400, 0xAB);
  EXPECT_EQ(played.decoder->fill(out), 400);
  EXPECT_TRUE(std::ranges::all_of(out, [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(played.log.render_frames.empty());
}

TEST(MidiDecoder, AdvancingTheClockLoopsWithoutRendering) {
  Played played(smf_file(0, 480, {SmfTrack().note_on(0, 0, 60, 1).control(480, 0, 111, 0).note_on(480, 0, 61, 1).end(0)}));
  played.decoder->set_looping(true);
  played.decoder->advance_midi_clock(1'100'000);
  EXPECT_EQ(played.decoder->loop_count(), 1);
  // The song ends at 1,000,000 us; the 100,000 us beyond it are dropped, not carried into the
  // loop.
  EXPECT_EQ(played.decoder->tell(), 500'000);
  EXPECT_TRUE(played.log.render_frames.empty());
}

}  // namespace
}  // namespace corvalen::test
