// The per-game engine configuration file: "Corvalen.ini", else
// "Loamkin.ini", in the game's top folder (names matched without regard
// to case). The game boot and the host's folder probe read it with this
// one rule, so both settle the same engine and patch settings.
#pragma once

#include <optional>
#include <string>

#include "lcf/log_sink.hpp"
#include "runtime/config.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::runtime {

// Applies the file to `config` (GameConfig::load_ini). A file that cannot
// be read, or that has a malformed line, is ignored as a whole with a
// warning: a half-read file could switch patches on that the rest of it
// turns off. The path of the file found, applied or not.
std::optional<std::string> load_engine_ini(const vfs::FileSystemView& view, GameConfig& config,
                                           const lcf::LogSink& log);

}  // namespace corvalen::runtime
