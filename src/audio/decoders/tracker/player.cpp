/*
 * Renders a module to S16 or F32 frames, one tick after another. open loads the song and
 * reset_playback puts it at its start; fill calls process_tick whenever the current tick has no
 * frames left, mixes the channels into mix_ and lets write_frames convert them. Tick 0 applies a
 * row's cells, later ticks run its slides, and after the last one advance_row picks the next row.
 * Mixing relies on the steps and gains from prepare_channels, so that must run after a change of
 * pitch, volume or output rate. finished_ stays set until reset_playback clears it.
 */
#include "audio/decoders/tracker/player.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "audio/decoders/tracker/loader.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint16_t kMinTempo = 32;
// How long an order lasts when it names a pattern the song does not have.
constexpr std::uint64_t kDefaultRows = 64;
constexpr std::uint32_t kMinRate = 8000;

std::int16_t to_s16(float value) {
  // Clamped before the cast, since converting an out-of-range float to an integer is undefined.
  // The cast truncates: 0.5 gives 16383.
  return static_cast<std::int16_t>(std::clamp(value * 32767.0f, -32768.0f, 32767.0f));
}

// Writes one sample in native byte order; gives the byte after it.
template <typename Sample>
std::uint8_t* store(std::uint8_t* out, Sample value) {
  // Copied bytewise because the output buffer need not be aligned for Sample.
  std::memcpy(out, &value, sizeof value);
  return out + sizeof value;
}

}  // namespace

AudioResult<void> TrackerDecoder::open(Bytes data) {
  auto song = load_tracker_module(data, log_);
  if (!song) {
    // The loader reports its own failures as Decode errors, which this std::get depends on;
    // another kind would throw. A song opened earlier stays in place.
    state_.error_text = std::get<AudioError::Decode>(song.error().value).message;
    return std::unexpected(song.error());
  }
  // Reset here and not in reset_playback, so a rewind keeps the count.
  state_.loop_count = 0;
  song_ = std::move(*song);
  reset_playback();
  return {};
}

void TrackerDecoder::reset_playback() {
  finished_ = false;
  tick_ = 0;
  playing_tick_ = 0;
  pending_jump_.reset();
  pending_break_.reset();
  order_position_ = 0;
  row_ = 0;
  // Zero makes the next fill process tick 0 of the first row before it mixes anything.
  frames_left_in_tick_ = 0;
  frames_rendered_ = 0;
  if (!song_) return;
  speed_ = std::max<std::uint8_t>(song_->initial_speed, 1);
  tempo_ = std::max(song_->initial_tempo, kMinTempo);
  channels_.assign(song_->channel_count, TrackerChannel{});
  for (std::size_t k = 0; k < channels_.size(); ++k)
    channels_[k].pan = k < song_->channel_pans.size() ? song_->channel_pans[k] : 0.5f;
  // The gain falls with the square root of the channel count, which leaves headroom without making
  // big songs very quiet: 4 channels give half the global volume, 16 a quarter. Fewer than 4 count
  // as 4.
  const double voices = static_cast<double>(std::max<std::uint64_t>(song_->channel_count, 4));
  mix_gain_ = static_cast<float>(song_->global_volume / std::sqrt(voices));
}

bool TrackerDecoder::rewind() {
  if (!song_) return false;
  reset_playback();
  return true;
}

bool TrackerDecoder::seek(std::int64_t offset, vfs::SeekFrom origin) {
  // Only a return to the very start is supported; other targets are refused and leave the position
  // alone.
  if (offset != 0 || origin != vfs::SeekFrom::Start) return false;
  return rewind();
}

bool TrackerDecoder::set_format(AudioFormat wanted) {
  const bool type_ok = wanted.sample_type == SampleFormat::S16 || wanted.sample_type == SampleFormat::F32;
  if ((wanted.channels != 1 && wanted.channels != 2) || !type_ok || wanted.rate < kMinRate) return false;
  format_ = wanted;
  // The step of each channel depends on the output rate, so it is recomputed at once for the rest
  // of the current tick.
  prepare_channels();
  return true;
}

// Gives the whole seconds rendered since the last reset, held to the largest 32-bit value. Song
// loops do not set it back.
std::int32_t TrackerDecoder::ticks() const {
  const std::uint64_t seconds = frames_rendered_ / std::max<std::uint32_t>(format_.rate, 1);
  return static_cast<std::int32_t>(std::min<std::uint64_t>(seconds, std::numeric_limits<std::int32_t>::max()));
}

std::uint64_t TrackerDecoder::tick_frames() const {
  // A tick lasts 2.5 / tempo seconds: at 44100 Hz and tempo 125 that is 220500 / 250 = 882 frames.
  // The result is at least 1, as fill would make no progress with 0.
  return std::max<std::uint64_t>(1, std::uint64_t{format_.rate} * 5 / (2u * std::max(tempo_, kMinTempo)));
}

// Gives the bytes written, 0 once the song has finished and -1 without a song. A tail too short
// for a whole frame is left untouched.
std::int32_t TrackerDecoder::fill(std::span<std::uint8_t> out) {
  if (!song_) return -1;
  const std::size_t frame_bytes = format_.channels * (format_.sample_type == SampleFormat::F32 ? 4u : 2u);
  // Capped so that the byte count fits the signed 32-bit result.
  const std::size_t room = std::min<std::size_t>(out.size(), std::numeric_limits<std::int32_t>::max());
  std::size_t written = 0;
  if (finished_) return 0;
  const auto& samples = song_->samples;
  while (room - written >= frame_bytes) {
    if (frames_left_in_tick_ == 0) {
      process_tick();
      // A song that ends within the buffer returns the frames written so far; the next call gives
      // 0.
      if (finished_) break;
      frames_left_in_tick_ = tick_frames();
    }
    // A run stops at the end of the tick, of the output or of mix_, whichever comes first, so
    // steps and gains are constant within it.
    const std::size_t frames =
        std::min<std::uint64_t>({frames_left_in_tick_, (room - written) / frame_bytes, kMixFrames});
    const std::span<float> mix(mix_.data(), frames * 2);
    std::fill(mix.begin(), mix.end(), 0.0f);
    for (TrackerChannel& channel : channels_) {
      // The sample index is checked again here because mix_frames needs a sample with data.
      if (!channel.active || !channel.sample || *channel.sample >= samples.size()) continue;
      const TrackerSample& sample = samples[*channel.sample];
      if (!sample.data.empty()) mix_frames(channel, sample, mix);
    }
    write_frames(out.data() + written, mix);
    written += frames * frame_bytes;
    frames_left_in_tick_ -= frames;
    frames_rendered_ += frames;
  }
  return static_cast<std::int32_t>(written);
}

void TrackerDecoder::write_frames(std::uint8_t* out, std::span<float> mix) const {
  // Clamped in place and written by format once per run: a choice per
  // frame cost more than mixing a few channels.
  for (float& value : mix) value = std::clamp(value, -1.0f, 1.0f);
  const bool mono = format_.channels == 1;
  if (format_.sample_type == SampleFormat::F32) {
    if (!mono) {
      // The mix is already interleaved stereo floats, the very layout wanted.
      std::memcpy(out, mix.data(), mix.size_bytes());
      return;
    }
    for (std::size_t at = 0; at + 1 < mix.size(); at += 2) out = store(out, (mix[at] + mix[at + 1]) / 2.0f);
    return;
  }
  for (std::size_t at = 0; at + 1 < mix.size(); at += 2) {
    const float left = mix[at];
    const float right = mix[at + 1];
    // The inner store runs first and returns where the right sample goes, so left comes before
    // right.
    out = mono ? store(out, to_s16((left + right) / 2.0f)) : store(store(out, to_s16(left)), to_s16(right));
  }
}

void TrackerDecoder::process_tick() {
  // Kept apart because tick_ moves on below, while prepare_channels needs the tick about to sound,
  // also when set_format calls it later.
  playing_tick_ = tick_;
  if (tick_ == 0) {
    start_row();
    if (finished_) return;
  } else {
    for (TrackerChannel& channel : channels_) run_tick_effects(channel);
  }
  for (TrackerChannel& channel : channels_) {
    if (channel.active && channel.instrument && *channel.instrument < song_->instruments.size())
      advance_envelope(channel, song_->instruments[*channel.instrument]);
  }
  // Speed 6 plays ticks 0 to 5. The row is advanced before the last tick is mixed, so
  // order_position_ and row_ already name the next row by then.
  if (++tick_ >= std::max<std::uint8_t>(speed_, 1)) {
    tick_ = 0;
    advance_row();
    if (finished_) return;
  }
  prepare_channels();
}

void TrackerDecoder::start_row() {
  const auto& orders = song_->orders;
  if (orders.empty() || song_->patterns.empty()) {
    finished_ = true;
    return;
  }
  while (order_position_ < orders.size() && orders[order_position_] == kOrderSkip) ++order_position_;
  if (order_position_ >= orders.size() || orders[order_position_] == kOrderEnd) {
    loop_song();
    if (finished_) return;
  }
  const TrackerPattern* pattern = current_pattern();
  // A pattern break may name a row this pattern lacks, such as 70 of 64; play then starts at row
  // 0.
  if (pattern && row_ >= pattern->rows) row_ = 0;
  for (std::size_t k = 0; k < channels_.size(); ++k) {
    if (pattern && k < pattern->channels) {
      apply_cell(channels_[k], pattern->cell(row_, k));
    } else {
      // Without a cell the old effect would go on sliding, so it is cleared. A note already
      // sounding continues.
      channels_[k].effect = 0;
      channels_[k].parameter = 0;
    }
  }
}

// The order of the parts matters: the instrument sets default volume and pan, the note may restart
// the sample, and the volume column and effect come last so that they override both.
void TrackerDecoder::apply_cell(TrackerChannel& channel, const TrackerCell& cell) {
  const auto& samples = song_->samples;
  const auto& instruments = song_->instruments;
  if (cell.instrument != 0) {
    const std::size_t index = cell.instrument - 1u;
    // A number without an instrument selects a sample directly, as in songs that have no
    // instruments. If no such sample exists either, the channel keeps its old one.
    if (index >= instruments.size()) {
      channel.instrument.reset();
      if (index < samples.size()) {
        channel.sample = index;
        channel.volume = samples[index].default_volume;
      }
    } else {
      channel.instrument = index;
      // Held within the map, since the cell may carry no note or a cut or off code.
      const std::size_t note = std::min<std::size_t>(std::max<std::uint8_t>(cell.note, 1) - 1u, kTrackerNotes - 1);
      const std::size_t sample = instruments[index].key_map[note];
      if (sample < samples.size()) {
        channel.sample = sample;
        channel.volume = samples[sample].default_volume;
        channel.pan = samples[sample].default_pan;
      }
    }
  }

  const bool has_instrument = channel.instrument && *channel.instrument < instruments.size();
  if (cell.note == kNoteCut) {
    channel.active = false;
    channel.volume = 0.0f;
  } else if (cell.note == kNoteOff) {
    // With an instrument the channel stays active and advance_envelope takes over its ending;
    // without one it stops at once.
    channel.released = true;
    if (!has_instrument) channel.active = false;
  } else if (cell.note >= 1 && cell.note <= kTrackerNotes) {
    if (has_instrument) {
      const std::size_t sample = instruments[*channel.instrument].key_map[cell.note - 1u];
      if (sample < samples.size()) channel.sample = sample;
    }
    if (channel.sample && *channel.sample < samples.size()) {
      const TrackerSample& sample = samples[*channel.sample];
      // Note 49 plays at the base rate and 12 semitones double it: note 61 of a sample at 8287 Hz,
      // untuned, gives 16574 Hz.
      const double semitones = cell.note + sample.relative_note - 49 + sample.fine_tune / 128.0;
      const double frequency = sample.base_rate * std::exp2(semitones / 12.0);
      // A tone portamento slides the sounding note towards the new pitch, so only the target
      // changes and the sample plays on. On a silent channel there is nothing to slide from, and
      // the note starts normally.
      if ((cell.effect == 3 || cell.effect == 5) && channel.active) {
        channel.target_frequency = frequency;
      } else {
        channel.note = cell.note;
        channel.frequency = channel.target_frequency = frequency;
        channel.position = 0.0;
        channel.backward = false;
        // A sample that loaded empty never becomes active.
        channel.active = !sample.data.empty();
        channel.released = false;
        channel.envelope_position = 0;
        channel.fade_volume = 1.0f;
      }
    }
  }

  // Undoes the offset of 16: 48 gives 32 / 64 = 0.5.
  if (cell.volume >= 16 && cell.volume <= 80) channel.volume = static_cast<float>(cell.volume - 16) / 64.0f;

  channel.effect = cell.effect;
  channel.parameter = cell.parameter;
  const std::uint8_t parameter = cell.parameter;
  switch (cell.effect) {
    case 3:
      // Parameter 0 means to carry on with the remembered speed; vibrato and volume slide below
      // follow the same rule.
      if (parameter != 0) channel.portamento_speed = parameter;
      break;
    case 4:
      // Each nibble is remembered on its own: 0x40 sets speed 4 and keeps the depth.
      if (parameter >> 4) channel.vibrato_speed = parameter >> 4;
      if (parameter & 15) channel.vibrato_depth = parameter & 15;
      break;
    case 8: channel.pan = static_cast<float>(parameter) / 255.0f; break;
    // Counts in blocks of 256 frames, so 3 starts at frame 768. It must follow the note above,
    // which sets the position to 0.
    case 9: channel.position = parameter * 256.0; break;
    case 10:
      if (parameter != 0) channel.volume_slide = parameter;
      break;
    // Jumps and breaks are only noted here and take effect in advance_row, so the row plays out
    // first. If several channels set one, the last channel counts.
    case 11: pending_jump_ = parameter; break;
    case 12: channel.volume = static_cast<float>(std::min<std::uint8_t>(parameter, 64)) / 64.0f; break;
    // The parameter's nibbles are decimal digits: 0x12 means row 12, not 18.
    case 13: pending_break_ = (parameter >> 4) * 10u + (parameter & 15u); break;
    case 15:
      if (parameter >= 32)
        tempo_ = parameter;
      else if (parameter != 0)
        speed_ = parameter;
      break;
    default: break;
  }
}

const TrackerPattern* TrackerDecoder::current_pattern() const {
  const auto& orders = song_->orders;
  if (order_position_ >= orders.size() || orders[order_position_] >= song_->patterns.size()) return nullptr;
  return &song_->patterns[orders[order_position_]];
}

void TrackerDecoder::advance_row() {
  // The orders cannot be empty here: start_row ends the song on tick 0 in that case, before a row
  // is advanced.
  const std::uint64_t last = song_->orders.size() - 1;
  if (pending_jump_) {
    // A jump to the current order or an earlier one would repeat the song for ever, so it counts
    // as a loop and ends playback unless looping is on.
    if (*pending_jump_ <= order_position_) {
      state_.count_loop();
      if (!state_.looping) finished_ = true;
    }
    if (!finished_) {
      order_position_ = std::min(*pending_jump_, last);
      // A break on the same row as the jump chooses the row within the target order.
      row_ = pending_break_.value_or(0);
    }
  } else if (pending_break_) {
    next_order(*pending_break_);
  } else {
    const TrackerPattern* pattern = current_pattern();
    if (++row_ >= (pattern ? pattern->rows : kDefaultRows)) next_order(0);
  }
  // Cleared on every path, or the next row would jump again.
  pending_jump_.reset();
  pending_break_.reset();
}

void TrackerDecoder::next_order(std::uint64_t row) {
  ++order_position_;
  row_ = row;
  // At the end of the list loop_song sets row_ to 0, so a break's row applies only when another
  // order follows.
  if (order_position_ >= song_->orders.size()) loop_song();
}

void TrackerDecoder::loop_song() {
  state_.count_loop();
  if (!state_.looping) {
    finished_ = true;
    return;
  }
  // The restart position comes from the file and is held to the last order.
  order_position_ = std::min<std::uint64_t>(song_->restart_position, song_->orders.size() - 1);
  row_ = 0;
}

void TrackerDecoder::prepare_channels() {
  if (!song_) return;
  // Passes playing_tick_, as tick_ has already moved on when process_tick gets here.
  for (TrackerChannel& channel : channels_) prepare_mix(channel, *song_, format_.rate, playing_tick_, mix_gain_);
}

}  // namespace corvalen::audio
