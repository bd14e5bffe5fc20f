// Reads a whole MOD, S3M, XM or IT module held in memory into the song
// model; it never touches a file. Truncated data loads what fits (missing
// cells, samples and instruments are empty), and a song keeps within the
// budgets of pattern cells and sample bytes, past which patterns and
// samples load empty. Compressed IT samples are not decoded: they load
// silent, and `log` hears one warning per module with their count.
#pragma once

#include <span>

#include "audio/decoder/audio_error.hpp"
#include "audio/decoders/tracker/song.hpp"
#include "lcf/log_sink.hpp"

namespace corvalen::audio {

// Decode("not a recognized tracker module") or Decode("XM: invalid
// header") when the bytes are no module.
AudioResult<TrackerSong> load_tracker_module(std::span<const std::uint8_t> bytes, const lcf::LogSink& log = {});

}  // namespace corvalen::audio
