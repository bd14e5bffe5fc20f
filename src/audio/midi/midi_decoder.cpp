/*
 * Plays a parsed MIDI sequence by moving a microsecond position and sending the events it passes
 * to the synth. Both fill and advance_midi_clock move that position and then call dispatch_events;
 * advance_midi_clock also steps the fade and returns to the loop start. Volume and pan changes are
 * merged with the values last seen in the file and sent again as controllers. The tempo map runs
 * beside this only to turn the position back into ticks. open must succeed before there are events
 * to play.
 */
#include "audio/midi/midi_decoder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/decoders/silence.hpp"
#include "lcf/arith.hpp"

namespace corvalen::audio {
namespace {

constexpr std::size_t kStepFrames = 64;
constexpr std::size_t kFrameBytes = 4;
constexpr std::int64_t kFadeStepUs = 100'000;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kVolume = 7;
constexpr std::uint8_t kPan = 10;
constexpr std::uint8_t kChannels = 16;

std::uint32_t controller(std::uint8_t channel, std::uint8_t number, std::uint8_t value) {
  return std::uint32_t{kControlChange} | channel | std::uint32_t{number} << 8 | std::uint32_t{value} << 16;
}

TempoMapEntry initial_entry(std::uint32_t division) {
  // Ticks per quarter note over microseconds per quarter note: 480 ticks at 500000 us give 0.00096
  // ticks per us.
  return {static_cast<double>(std::max<std::uint32_t>(division, 1)) / kDefaultMidiTempo, 0, 0};
}

// Where playback starts: a little before the first note-on or loop marker,
// unless a SysEx comes first.
std::int64_t start_position(const MidiSequence& sequence) {
  for (const MidiEvent& event : sequence.events) {
    if (event.is_sysex()) return 0;
    if (event.is_meta()) continue;
    if ((event.status() & 0xF0) == 0x90 || event.is_controller(kLoopStartController)) {
      // A bit under half a quarter note: at a tempo of 500000 the lead is 238095 us, so a first
      // note at 1000000 starts playback at 761905. Earlier events are not lost, since the cursor
      // is still 0 and the first dispatch sends them.
      const auto lead = static_cast<std::int64_t>(static_cast<float>(event.tempo) / 2.1f);
      return std::max<std::int64_t>(event.time - lead, 0);
    }
  }
  return 0;
}

}  // namespace

void reset_midi_synth(MidiSynth& synth) {
  static constexpr std::uint8_t kGmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  for (std::uint8_t ch = 0; ch < kChannels; ++ch) synth.send_short_message(controller(ch, 121, 0));
  synth.send_midi_bytes(kGmOn);
  if (synth.wants_all_sound_off())
    for (std::uint8_t ch = 0; ch < kChannels; ++ch) synth.send_short_message(controller(ch, 120, 0));
  for (std::uint8_t ch = 0; ch < kChannels; ++ch) {
    // Controllers 101 and 100 select registered parameter 0, the pitch-bend range, so they must
    // come before the data entry: 6 sets 2 semitones and 38 sets 0 cents.
    synth.send_short_message(controller(ch, 101, 0));
    synth.send_short_message(controller(ch, 100, 0));
    synth.send_short_message(controller(ch, 6, 2));
    synth.send_short_message(controller(ch, 38, 0));
  }
}

MidiDecoder::MidiDecoder(std::unique_ptr<MidiSynth> synth) : DecoderBase("midi"), synth_(std::move(synth)) {
  channel_volumes_.fill(127);
  channel_pans_.fill(64);
  output_rate_ = synth_->format().rate;
  tempo_map_.reserve(tempo_map_capacity_);
}

// The back-end and the per-channel state are reset before parsing, so a failed open does not keep
// the previous song: parse_smf has already emptied the sequence.
AudioResult<void> MidiDecoder::open(Bytes data) {
  synth_->reset();
  reset_midi_synth(*synth_);
  state_.loop_count = 0;
  silent_ = false;
  channel_volumes_.fill(127);
  channel_pans_.fill(64);
  tempo_map_.clear();
  if (!parse_smf(sequence_, data)) {
    state_.error_text = "Midi: Error reading file";
    return std::unexpected(AudioError::decode(state_.error_text));
  }
  std::vector<std::uint32_t> messages;
  std::size_t tempo_events = 0;
  for (const MidiEvent& event : sequence_.events) {
    if (event.is_channel()) messages.push_back(event.message);
    if (sequence_.tempo_of(event, 1)) ++tempo_events;
  }
  synth_->prefetch(messages);
  tempo_map_capacity_ = tempo_events + 2;
  tempo_map_.reserve(tempo_map_capacity_);
  sequence_.cursor = 0;
  reset_tempo_map();
  position_ = start_position(sequence_);
  return {};
}

// The clock moves to the end of each step before the step is rendered, so an event due inside it
// sounds from the step's first frame. At 44100 Hz and tempo 100 a full step is about 1451 us;
// tempo 200 doubles that. A back-end failure answers -1 even if earlier steps were rendered.
std::int32_t MidiDecoder::fill(std::span<std::uint8_t> out) {
  if (silent_) return fill_silence(out, 2);
  const std::size_t frames = out.size() / kFrameBytes;
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t n = std::min(frames - done, kStepFrames);
    const double seconds = static_cast<double>(n) / std::max<std::uint32_t>(output_rate_, 1);
    position_ = lcf::saturating_add(
        position_, lcf::saturating_cast<std::int64_t>(seconds * std::max(tempo_, 1) / 100.0 * 1'000'000.0));
    dispatch_events(position_);
    const std::int32_t rendered = synth_->render(out.subspan(done * kFrameBytes, n * kFrameBytes));
    if (rendered < 0) return -1;
    done += static_cast<std::size_t>(rendered) / kFrameBytes;
    if (n < kStepFrames || static_cast<std::size_t>(rendered) < n * kFrameBytes) break;
  }
  return static_cast<std::int32_t>(done * kFrameBytes);
}

void MidiDecoder::dispatch_events(std::int64_t now) {
  auto& events = sequence_.events;
  // The last sent event is not yet due, so the position has moved back and the song is replayed
  // from its first event.
  if (sequence_.cursor > 0 && events[sequence_.cursor - 1].time >= now) sequence_.cursor = 0;
  // Runs once per pass from the top, because the loop below then moves the cursor off 0. It clears
  // controller values left over from the previous pass.
  if (sequence_.cursor == 0 && !events.empty() && events[0].time < now) reset_midi_synth(*synth_);
  while (sequence_.cursor < events.size() && events[sequence_.cursor].time < now) {
    dispatch(events[sequence_.cursor++], now);
  }
}

void MidiDecoder::dispatch(const MidiEvent& event, std::int64_t now) {
  if (event.is_sysex()) {
    if (const auto* block = sequence_.block_of(event)) synth_->send_midi_bytes(*block);
    return;
  }
  if (event.is_meta()) {
    // A tempo of zero is read as 1, which keeps the division below defined.
    if (const auto tempo = sequence_.tempo_of(event, 1)) {
      const double ticks_per_us = static_cast<double>(std::max<std::uint32_t>(sequence_.division, 1)) / *tempo;
      // tick_at still reads the previous entry here, so the new one begins at the tick already
      // reached and the count does not jump.
      append_tempo({ticks_per_us, now, tick_at(now)});
    }
    return;
  }
  const std::uint8_t channel = event.status() & 0x0F;
  if (event.data1() >= 0x80) return;
  if (event.is_controller(kPan)) {
    // The file's own value is stored, not the adjusted one, so a later set_pan starts from it
    // again instead of adding up.
    channel_pans_[channel] = event.data2();
    synth_->send_short_message(controller(channel, kPan, panned(event.data2())));
  } else if (event.is_controller(kVolume)) {
    channel_volumes_[channel] = event.data2();
    synth_->send_short_message(controller(channel, kVolume, scaled_volume(event.data2())));
  } else {
    synth_->send_short_message(event.message);
  }
}

void MidiDecoder::append_tempo(TempoMapEntry entry) {
  // A full map is never empty, as the capacity is at least 1, so back() is valid in the other
  // branch.
  if (tempo_map_.size() < tempo_map_capacity_)
    tempo_map_.push_back(entry);
  else
    tempo_map_.back() = entry;
}

void MidiDecoder::reset_tempo_map() {
  tempo_map_.clear();
  tempo_map_.push_back(initial_entry(sequence_.division));
}

std::int32_t MidiDecoder::tick_at(std::int64_t us) const {
  if (tempo_map_.empty()) return 0;
  const TempoMapEntry& last = tempo_map_.back();
  const double ticks = static_cast<double>(lcf::saturating_sub(us, last.start_us)) * last.ticks_per_us;
  // The sum is done unsigned, so a very large tick wraps instead of overflowing a signed integer.
  const auto since = static_cast<std::uint32_t>(lcf::saturating_cast<std::int32_t>(ticks));
  return static_cast<std::int32_t>(since + static_cast<std::uint32_t>(last.start_tick));
}

std::int32_t MidiDecoder::ticks() const { return tick_at(position_); }

std::uint8_t MidiDecoder::scaled_volume(std::uint8_t volume) const {
  // With a factor of 0.5, a channel volume of 100 is sent as 50.
  return static_cast<std::uint8_t>(std::clamp(static_cast<float>(volume) * volume_factor_, 0.0f, 127.0f));
}

std::uint8_t MidiDecoder::panned(std::uint8_t pan) const {
  // A player pan of 50 leaves the channel's pan alone: 64 + 100 - 100 = 64. At 0 a centred channel
  // clamps to 0, at 100 to 127.
  return static_cast<std::uint8_t>(std::clamp(pan + 2 * state_.pan - 100, 0, 127));
}

void MidiDecoder::send_controller_all(std::uint8_t number, auto value_of_channel) {
  for (std::uint8_t ch = 0; ch < kChannels; ++ch) synth_->send_short_message(controller(ch, number, value_of_channel(ch)));
}

void MidiDecoder::send_channel_volumes() {
  send_controller_all(kVolume, [&](std::uint8_t ch) { return scaled_volume(channel_volumes_[ch]); });
}

// Unit gains when the back-end applies volume itself, or the level would be applied twice.
Gains MidiDecoder::gains() const { return synth_->applies_volume() ? Gains{} : state_.gains(); }

void MidiDecoder::set_volume(std::int32_t volume) {
  // A direct volume change cancels a fade in progress.
  fade_steps_ = 0;
  volume_factor_ = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
  state_.set_volume(volume);
  send_channel_volumes();
}

void MidiDecoder::set_fade(std::int32_t target_volume, std::int32_t ms) {
  fade_mark_ = position_;
  if (ms <= 0) {
    set_volume(target_volume);
    return;
  }
  fade_target_ = static_cast<float>(std::clamp(target_volume, 0, 100)) / 100.0f;
  // 1000 ms make 10 steps, so a fade from 1.0 to 0.5 moves by -0.05 a step. Anything under 200 ms
  // is a single step.
  fade_steps_ = std::max(ms / 100, 1);
  fade_delta_ = (fade_target_ - volume_factor_) / static_cast<float>(fade_steps_);
}

void MidiDecoder::update_fade() {
  // At most one step is taken per call, however far the position has moved since the mark.
  if (fade_steps_ <= 0 || state_.paused || lcf::saturating_sub(position_, fade_mark_) < kFadeStepUs) return;
  volume_factor_ = std::clamp(volume_factor_ + fade_delta_, 0.0f, 1.0f);
  state_.set_level(volume_factor_ * 100.0f);
  send_channel_volumes();
  fade_mark_ = position_;
  if (--fade_steps_ == 0) {
    // Repeated additions round, so the last step lands on the exact target.
    volume_factor_ = fade_target_;
    send_channel_volumes();
  }
}

void MidiDecoder::pause() {
  state_.paused = true;
  // Mutes the channels but leaves channel_volumes_ alone, which is what lets resume bring the
  // levels back.
  send_controller_all(kVolume, [](std::uint8_t) { return std::uint8_t{0}; });
}

void MidiDecoder::resume() {
  state_.paused = false;
  send_channel_volumes();
}

void MidiDecoder::set_pan(std::int32_t pan) {
  state_.set_pan(pan);
  send_controller_all(kPan, [&](std::uint8_t ch) { return panned(channel_pans_[ch]); });
}

bool MidiDecoder::set_pitch(std::int32_t percent) {
  // At least 1, so the clock keeps moving forward.
  tempo_ = std::max(percent, 1);
  return true;
}

bool MidiDecoder::set_format(AudioFormat wanted) {
  if (!synth_->set_format(wanted)) return false;
  // fill derives each step's duration from this rate, so it changes only once the back-end has
  // accepted the format.
  output_rate_ = wanted.rate;
  return true;
}

void MidiDecoder::go_to_loop_start() {
  const auto& events = sequence_.events;
  const std::size_t start = sequence_.loop_start;
  sequence_.cursor = start == 0 ? 0 : start - 1;
  position_ = start < events.size() ? events[start].time : 0;
  // At the top of the song the map starts afresh. Otherwise the entries that begin after the loop
  // start are dropped, leaving the tempo in force there for tick_at; the first entry stays.
  if (position_ <= 0) {
    reset_tempo_map();
    return;
  }
  while (tempo_map_.size() > 1 && tempo_map_.back().start_us > position_) tempo_map_.pop_back();
}

bool MidiDecoder::rewind() {
  go_to_loop_start();
  const auto& events = sequence_.events;
  const std::int64_t end = sequence_.loop_end.value_or(events.empty() ? 0 : events.back().time);
  // With nothing between the loop start and the end, as in a song without events, fill gives
  // silence and is_finished stays false.
  silent_ = position_ >= end;
  return true;
}

bool MidiDecoder::seek(std::int64_t offset, vfs::SeekFrom origin) {
  if (offset != 0 || origin != vfs::SeekFrom::Start) return false;
  return rewind();
}

void MidiDecoder::advance_midi_clock(std::int64_t elapsed_us) {
  if (state_.paused) return;
  // Real time is scaled by the tempo: 10000 us at 200 percent move the position by 20000.
  position_ = lcf::saturating_add(position_,
                                  lcf::saturating_cast<std::int64_t>(static_cast<double>(elapsed_us) * tempo_ / 100.0));
  update_fade();
  dispatch_events(position_);
  // Looping waits until every event has been sent.
  if (!silent_ && sequence_.cursor >= sequence_.events.size() && state_.looping) {
    go_to_loop_start();
    state_.count_loop();
  }
}

}  // namespace corvalen::audio
