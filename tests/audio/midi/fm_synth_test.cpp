/*
 * Drives the FM synthesiser with raw MIDI messages and looks at its channels, its voices and the
 * bytes it renders. A message changes the state at once, but envelopes and timers move on only
 * during render, so several tests render a stretch of frames before they look again. Voices are
 * kept per channel, oldest first, and a released voice stays in the list until it has died away or
 * is pushed out. The last test covers the decoder-facing wrapper and the formats it accepts.
 */
#include "audio/midi/synth/fm_midi_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/decoders/midi/fmmidi.hpp"

namespace corvalen::test {
namespace {

using audio::FmEnvelopeState;
using audio::FmKeyState;
using audio::FmMidiSynth;

FmMidiSynth loaded_synth(std::uint32_t rate = 22050) {
  audio::FmInstrumentBank bank;
  bank.load_defaults();
  return FmMidiSynth(std::move(bank), rate);
}

void sysex(FmMidiSynth& synth, std::initializer_list<std::uint8_t> bytes) {
  const std::vector<std::uint8_t> message(bytes);
  synth.handle_sysex(message);
}

// Renders `frames` frames and answers whether any sample is not zero.
bool sounds(FmMidiSynth& synth, std::size_t frames) {
  // Rendering moves the synth's clock forward, so the tests also use this call to let a given
  // number of frames pass.
  std::vector<std::uint8_t> out(frames * 4);
  synth.render(out);
  return std::ranges::any_of(out, [](std::uint8_t b) { return b != 0; });
}

FmEnvelopeState carrier_state(const audio::FmVoice& voice) { return voice.operators[3].envelope.state; }

TEST(FmMidiSynth, NoteOnsAndOffsReleaseTheKey) {
  FmMidiSynth synth = loaded_synth();
  synth.handle_message(0x90, 60, 100);
  synth.handle_message(0x90, 60, 90);  // a second note-on of the sounding key
  const auto& voices = synth.channels()[0].voices;
  // The repeated key releases the old voice and adds a new one, so both are in the list until
  // rendering lets the first die away.
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].key_state, FmKeyState::Released);
  EXPECT_EQ(voices[1].key_state, FmKeyState::Held);
  // A voice keeps the message's velocity plus one: 90 becomes 91.
  EXPECT_EQ(voices[1].velocity, 91);
  synth.handle_message(0x90, 60, 0);  // velocity 0 is a note-off
  EXPECT_EQ(voices[1].key_state, FmKeyState::Released);
  synth.handle_message(0x90, 61, 100);
  synth.handle_message(0x80, 61, 0);
  EXPECT_EQ(voices[2].key_state, FmKeyState::Released);
}

TEST(FmMidiSynth, DrumChannelPlaysDrumPatchesAndCutsTheirGroups) {
  FmMidiSynth synth = loaded_synth();
  synth.handle_message(0x99, 46, 100);  // open hi-hat
  synth.handle_message(0x99, 44, 100);  // pedal hi-hat cuts it
  synth.handle_message(0x99, 42, 100);  // closed hi-hat cuts both
  const auto& voices = synth.channels()[9].voices;
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_EQ(carrier_state(voices[0]), FmEnvelopeState::FastRelease);
  EXPECT_EQ(carrier_state(voices[1]), FmEnvelopeState::FastRelease);
  EXPECT_EQ(voices[0].key_state, FmKeyState::Held);  // a group cut keeps the key state
  // A drum's pitch comes from the key in its patch, not from the key played. Patch key 99 is 30
  // semitones above A at 440 Hz, key 69, which gives about 2489 Hz.
  EXPECT_FLOAT_EQ(voices[2].note_hz, static_cast<float>(440.0 * std::pow(2.0, 30.0 / 12.0)));  // key 99
  EXPECT_EQ(voices[2].panpot, 10752);

  synth.handle_message(0x99, 60, 100);  // no patch of its own: the default drum
  // Keys 60 and 61 both fall back to the default drum and so share its group 1, which is why the
  // second cuts the first.
  synth.handle_message(0x99, 61, 100);
  EXPECT_EQ(voices[3].assign, 1);
  // The first operator is checked here because it is the one that makes the default drum's noise.
  EXPECT_EQ(voices[3].operators[0].envelope.state, FmEnvelopeState::FastRelease);
  EXPECT_FLOAT_EQ(voices[4].note_hz, static_cast<float>(440.0 * std::pow(2.0, -33.0 / 12.0)));  // key 36
}

TEST(FmMidiSynth, BankSelectFollowsTheSystemMode) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> reset;
    std::uint8_t bank;
    bool drum;
  };
  // The same bank number can mean different things: 120 selects drums before any reset but is
  // ignored after a GS reset or GM on, and in XG mode 127 selects them.
  const Case cases[] = {
      {"XG on, bank 127 makes a drum channel", {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 127, true},
      {"GS reset, bank 120 on a melodic channel is ignored",
       {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, 120, false},
      {"GM on, bank select ignored", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 120, false},
      {"no reset, bank 120 selects drums", {}, 120, true},
  };
  for (const Case& c : cases) {
    FmMidiSynth synth = loaded_synth();
    synth.handle_sysex(c.reset);
    synth.handle_message(0xB2, 0, c.bank);
    // In MIDI a bank select takes effect with the next program change, so the drum state is read
    // only after both messages.
    synth.handle_message(0xC2, 0, 0);
    EXPECT_EQ(synth.channels()[2].is_drum(), c.drum) << c.name;
  }
  FmMidiSynth synth = loaded_synth();
  sysex(synth, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x13, 0x15, 0x02, 0x55, 0xF7});  // GS rhythm part on 3
  EXPECT_TRUE(synth.channels()[3].is_drum());
}

TEST(FmMidiSynth, PitchBendRangeAndDrumBends) {
  FmMidiSynth synth = loaded_synth();
  // Controllers 101 and 100 select registered parameter 0, the bend range, and controller 6 then
  // sets it to 12 semitones. The order matters, since the data entry applies to the parameter
  // selected at that moment.
  for (const auto& [controller, value] : {std::pair{101, 0}, {100, 0}, {6, 12}}) synth.handle_message(0xB0, controller, value);
  synth.handle_message(0xE0, 0x7F, 0x7F);
  // The highest bend is 16383, or 8191 above the centre at 8192, so the factor stays just under a
  // full octave at about 1.9998.
  EXPECT_NEAR(synth.channels()[0].pitch_factor, std::pow(2.0, 12.0 * 8191.0 / 8192.0 / 12.0), 1e-5);
  EXPECT_EQ(synth.channels()[0].pitch_bend_sensitivity, 12 << 7);

  synth.handle_message(0x99, 36, 100);
  ASSERT_TRUE(sounds(synth, 64));  // the voice takes its rate
  // The bend value is 0x60 * 128 = 12288, half of the way up, and it has to reach a drum voice
  // that is already sounding.
  synth.handle_message(0xE9, 0, 0x60);
  const auto& drum = synth.channels()[9].voices.front();
  EXPECT_FLOAT_EQ(drum.pitch_factor, synth.channels()[9].pitch_factor);
  EXPECT_GT(drum.pitch_factor, 1.0f);
}

TEST(FmMidiSynth, RendersWholeFramesAndSilenceWithoutVoices) {
  FmMidiSynth synth = loaded_synth();
  // Six bytes hold one whole frame and two spare bytes. The marker 0xAB shows that render writes
  // zeros into the frame and leaves the rest untouched.
  std::vector<std::uint8_t> out(6, 0xAB);
  EXPECT_EQ(synth.render(out), 4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[4], 0xAB);
  std::vector<std::uint8_t> small(3);
  EXPECT_EQ(synth.render(small), 0);
  EXPECT_FALSE(sounds(synth, 100));
}

TEST(FmMidiSynth, TimerStatusSilencesAfterAThirdOfASecond) {
  FmMidiSynth synth = loaded_synth(10000);
  synth.handle_message(0x90, 60, 100);
  synth.handle_message(0xFE, 0, 0);
  ASSERT_TRUE(sounds(synth, 2000));  // 0.2 s
  synth.handle_message(0xFE, 0, 0);  // restarts the 0.33 s
  // At 10000 Hz the limit of 0.33 s is 3300 frames. By now 5000 frames have passed since the first
  // timer message, so the note would be silent if the second had not restarted the count.
  ASSERT_TRUE(sounds(synth, 3000));
  EXPECT_EQ(synth.channels()[0].voices[0].key_state, FmKeyState::Held);
  // This brings the count to 3400 frames, past the limit; the voice may already be gone after the
  // next frame, so the last check accepts an empty list too.
  ASSERT_TRUE(sounds(synth, 400));  // 0.34 s since the restart
  std::vector<std::uint8_t> frame(4);
  synth.render(frame);
  const auto& voices = synth.channels()[0].voices;
  EXPECT_TRUE(voices.empty() || voices[0].key_state == FmKeyState::Silenced);
}

TEST(FmMidiSynth, ChannelKeepsAtMostItsVoiceCap) {
  FmMidiSynth synth = loaded_synth();
  synth.handle_message(0xB0, 64, 127);  // damper held: released notes keep sounding
  for (int key = 20; key < 60; ++key) {
    synth.handle_message(0x90, static_cast<std::uint8_t>(key), 100);
    if (key < 40) synth.handle_message(0x80, static_cast<std::uint8_t>(key), 0);
  }
  const auto& voices = synth.channels()[0].voices;
  ASSERT_EQ(voices.size(), audio::kFmVoicesPerChannel);
  // Forty notes, keys 20 to 59, compete for 32 places, so the eight oldest released ones, 20 to
  // 27, are dropped.
  EXPECT_EQ(voices.front().key, 28);  // the oldest released voices went first
  EXPECT_EQ(voices.back().key, 59);
  for (int key = 60; key < 100; ++key) synth.handle_message(0x90, static_cast<std::uint8_t>(key), 100);
  EXPECT_EQ(voices.size(), audio::kFmVoicesPerChannel);
  // Of the next 40 notes, the first 12 push out the remaining released keys 28 to 39 and the other
  // 28 push out the held keys 40 to 67.
  EXPECT_EQ(voices.front().key, 68);  // then the oldest held ones
}

TEST(FmMidi, FormatsAtLeast8000HzStereoS16) {
  audio::FmMidi face(loaded_synth());
  EXPECT_EQ(face.format(), (audio::AudioFormat{22050, 2, audio::SampleFormat::S16}));
  // Both limits are tested one step below the accepted format: 7999 Hz in stereo and one channel
  // at 8000 Hz.
  EXPECT_FALSE(face.set_format({7999, 2, audio::SampleFormat::S16}));
  EXPECT_FALSE(face.set_format({8000, 1, audio::SampleFormat::S16}));
  EXPECT_TRUE(face.set_format({8000, 2, audio::SampleFormat::S16}));
  EXPECT_EQ(face.format().rate, 8000u);
  EXPECT_EQ(face.name(), "fmmidi");
  EXPECT_TRUE(face.applies_volume());
  EXPECT_FALSE(face.wants_all_sound_off());
}

}  // namespace
}  // namespace corvalen::test
