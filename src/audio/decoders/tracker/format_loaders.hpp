// The loader of each tracker format, over bytes that the recognition in
// load_tracker_module has already matched to it.
#pragma once

#include <cstdint>

#include "audio/decoders/tracker/module_reader.hpp"
#include "audio/decoders/tracker/song.hpp"
#include "lcf/log_sink.hpp"

namespace corvalen::audio::tracker {

TrackerSong load_mod(const ModuleBytes& bytes, std::uint16_t channels);
TrackerSong load_s3m(const ModuleBytes& bytes);
TrackerSong load_xm(const ModuleBytes& bytes);
// Warns `log` once when compressed samples load silent.
TrackerSong load_it(const ModuleBytes& bytes, const lcf::LogSink& log);

}  // namespace corvalen::audio::tracker
