// Standard MIDI Files: the parser's list (no more events than input bytes,
// times sorted, the loop start inside the list), then two seconds of the
// looping decoder over a silent back-end, which must end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/midi/midi_decoder.hpp"
#include "sampled_decoder_checks.hpp"

namespace {

using namespace corvalen;

// Ignores the messages it is sent and renders zeros, so a run exercises the parser and the
// decoder's sequencing without any synthesis.
class SilentSynth final : public audio::MidiSynth {
 public:
  std::int32_t render(std::span<std::uint8_t> out) override {
    std::ranges::fill(out, std::uint8_t{0});
    // Counts whole frames only, at 4 bytes each (two channels of 16 bits): a 4000-byte block gives
    // 4000, and 4003 bytes would give 4000 too.
    return static_cast<std::int32_t>(out.size() / 4 * 4);
  }
  void send_short_message(std::uint32_t) override {}
  void send_midi_bytes(std::span<const std::uint8_t>) override {}
  void prefetch(std::span<const std::uint32_t>) override {}
  audio::AudioFormat format() const override { return {8000, 2, audio::SampleFormat::S16}; }
  // Refusing every change keeps the output at the 4-byte frames that render counts in.
  bool set_format(audio::AudioFormat) override { return false; }
  bool applies_volume() const override { return true; }
  bool wants_all_sound_off() const override { return true; }
  void reset() override {}
  std::string_view name() const override { return "silent"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  audio::MidiSequence sequence;
  if (!audio::parse_smf(sequence, bytes)) return 0;
  const auto& events = sequence.events;
  fuzz::require(events.size() <= size);
  fuzz::require(std::ranges::is_sorted(events, {}, &audio::MidiEvent::time));
  // An empty list has no event to loop to, so only 0 passes; otherwise the start must index an
  // existing event, and one past the last fails.
  fuzz::require(events.empty() ? sequence.loop_start == 0 : sequence.loop_start < events.size());

  audio::MidiDecoder decoder(std::make_unique<SilentSynth>());
  // Bytes that parse_smf took must open here as well.
  fuzz::require(decoder.open(audio::Bytes(bytes.begin(), bytes.end())).has_value());
  decoder.set_looping(true);
  decoder.set_fade(0, 1500);
  std::vector<std::uint8_t> block(1000 * 4);
  // With looping on, running out of events is no excuse for a short block: each must be full. 16
  // blocks of 1000 frames at 8000 Hz make the two seconds.
  for (int i = 0; i < 16; ++i) fuzz::require(decoder.decode(block) == static_cast<std::int32_t>(block.size()));
  // Rewinds first, so that the clock steps below start from the beginning at the new pitch.
  fuzz::require(decoder.seek(0, vfs::SeekFrom::Start));
  decoder.set_pitch(400);
  // Advances by clock instead of by reading PCM; nothing is compared, the calls only have to
  // return.
  for (int i = 0; i < 16; ++i) decoder.advance_midi_clock(1000 * 125);
  return 0;
}
