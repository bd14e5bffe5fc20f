// The Decoder of tracker modules: a row and tick sequencer over a loaded
// TrackerSong with its own small mixer. Channels are mixed with a
// constant-power pan and a gain of the song's global volume over
// sqrt(max(channels, 4)). A looping song returns to its restart position
// inside the player, counting a loop, and never finishes.
//
// The format is 44100 Hz stereo S16 until set_format changes it (to 1 or 2
// channels, S16 or F32, at least 8000 Hz). fill allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "audio/decoder/decoder_base.hpp"
#include "audio/decoders/tracker/channel.hpp"
#include "audio/decoders/tracker/song.hpp"
#include "lcf/log_sink.hpp"

namespace corvalen::audio {

class TrackerDecoder final : public DecoderBase {
 public:
  // `log` hears what the module's loading leaves silent.
  explicit TrackerDecoder(lcf::LogSink log = {}) : DecoderBase("mod"), log_(std::move(log)) {}

  // Loads the module; a failure keeps the old song.
  AudioResult<void> open(Bytes data) override;
  // Whole frames; -1 without a song, 0 once finished.
  std::int32_t fill(std::span<std::uint8_t> out) override;
  // To the start of the song; false without one.
  bool rewind() override;
  // Only offset 0 from the start, with a song loaded.
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  // Frames rendered since the last reset.
  std::int64_t tell() const override { return static_cast<std::int64_t>(frames_rendered_); }
  bool is_finished() const override { return finished_; }
  AudioFormat format() const override { return format_; }
  bool set_format(AudioFormat wanted) override;
  // Whole seconds rendered.
  std::int32_t ticks() const override;

  const std::optional<TrackerSong>& song() const { return song_; }
  const std::vector<TrackerChannel>& channels() const { return channels_; }
  std::uint16_t tempo() const { return tempo_; }
  std::uint8_t speed() const { return speed_; }
  std::uint64_t order_position() const { return order_position_; }
  std::uint64_t row() const { return row_; }
  // Frames each tick lasts at the current tempo and rate.
  std::uint64_t tick_frames() const;

 private:
  void reset_playback();
  void process_tick();
  void start_row();
  void apply_cell(TrackerChannel& channel, const TrackerCell& cell);
  void advance_row();
  // Moves to the next order; running past the last counts a loop.
  void next_order(std::uint64_t row);
  // A loop: finished when not looping, else back to the restart position.
  void loop_song();
  const TrackerPattern* current_pattern() const;
  void prepare_channels();
  // The mixed frames, clamped to -1..1 (in place), in the output format.
  void write_frames(std::uint8_t* out, std::span<float> mix) const;

  // Frames mixed at once: a run of a tick, the channels added one after
  // another into mix_.
  static constexpr std::size_t kMixFrames = 256;

  lcf::LogSink log_;
  std::optional<TrackerSong> song_;
  std::vector<TrackerChannel> channels_;
  std::array<float, kMixFrames * 2> mix_{};
  std::optional<std::uint64_t> pending_jump_;
  std::optional<std::uint64_t> pending_break_;
  std::uint64_t order_position_ = 0;
  std::uint64_t row_ = 0;
  std::uint64_t frames_left_in_tick_ = 0;
  std::uint64_t frames_rendered_ = 0;
  AudioFormat format_;
  float mix_gain_ = 0.5f;
  std::uint16_t tempo_ = 125;
  std::uint8_t speed_ = 6;
  std::uint8_t tick_ = 0;  // the counter within the row
  std::uint8_t playing_tick_ = 0;  // the tick whose frames are being rendered
  bool finished_ = false;
};

}  // namespace corvalen::audio
