/*
 * Renders silence and writes the MIDI traffic it receives as lines of hex text into the caller's
 * log. Messages and render sizes are logged only while the log's recording flag is on, which the
 * test may switch at any time. midi_reset_lines builds the matching text for a reset, to compare
 * with the log.
 */
#include "support/audio/recording_midi_synth.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace corvalen::test {

// A frame is four bytes, two 16-bit channels. A buffer of 4099 bytes is zeroed whole but counts as
// 1024 frames, and 4096 is returned.
std::int32_t RecordingMidiSynth::render(std::span<std::uint8_t> out) {
  std::ranges::fill(out, std::uint8_t{0});
  if (log_.recording) log_.render_frames.push_back(out.size() / 4);
  return static_cast<std::int32_t>(out.size() / 4 * 4);
}

void RecordingMidiSynth::send_short_message(std::uint32_t message) {
  if (!log_.recording) return;
  // The status is the lowest byte and the data bytes follow above it: 0x007F07B0 is logged as "B0
  // 07 7F".
  const auto status = static_cast<std::uint8_t>(message);
  // Program change and channel pressure carry one data byte, so their lines are shorter.
  const bool one_byte = status >= 0xC0 && status <= 0xDF;
  log_.messages.push_back(one_byte ? fmt::format("{:02X} {:02X}", status, message >> 8 & 0xFF)
                                   : fmt::format("{:02X} {:02X} {:02X}", status, message >> 8 & 0xFF,
                                                 message >> 16 & 0xFF));
}

void RecordingMidiSynth::send_midi_bytes(std::span<const std::uint8_t> bytes) {
  if (log_.recording) log_.messages.push_back(fmt::format("{:02X}", fmt::join(bytes, " ")));
}

bool RecordingMidiSynth::set_format(audio::AudioFormat wanted) {
  // Only the rate can change; a refused format leaves it as it was.
  if (wanted.channels != 2 || wanted.sample_type != audio::SampleFormat::S16) return false;
  rate_ = wanted.rate;
  return true;
}

std::vector<std::string> midi_reset_lines() {
  std::vector<std::string> lines;
  for (int ch = 0; ch < 16; ++ch) lines.push_back(fmt::format("B{:X} 79 00", ch));
  lines.push_back("F0 7E 7F 09 01 F7");
  // For each channel, selects registered parameter 0, the pitch bend range, and sets it to two
  // semitones. The order counts, as data entry acts on the parameter selected before it.
  for (int ch = 0; ch < 16; ++ch)
    for (const char* tail : {"65 00", "64 00", "06 02", "26 00"}) lines.push_back(fmt::format("B{:X} {}", ch, tail));
  return lines;
}

}  // namespace corvalen::test
