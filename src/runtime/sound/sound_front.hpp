// The one road by which game code plays music and sound effects. Each
// operation keeps the system record in step with what plays (the current
// music, the music-faded flag, the system overrides), finds the file among
// the game's assets and calls the audio service; the record keeps what was
// asked whatever happens to the file.
//
// A file that is missing, or that the service fails to read or decode, is
// remembered by folder and name and logged once as a warning (a missing
// name that means silence, "(name)", is not warned about): asset folders
// do not change while a game runs, so later requests for it look at no
// file until the memory is cleared. For the same reason a file found in
// the game's own folders is remembered where it was found and opened there
// again without a search (a menu plays its cursor sound on every move).
#pragma once

#include <cstdint>
#include <string_view>

#include "lcf/map/music.hpp"
#include "vfs/discovery/failed_assets.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::audio {
class AudioService;
}
namespace corvalen::lcf {
struct SaveSystem;
struct System;
}  // namespace corvalen::lcf

namespace corvalen::runtime {

class GameLog;

// Why a music or sound file failed: no file matched the name, or the file
// could not be read or decoded.
enum class SoundFailure : std::uint8_t { Missing, Unplayable };
using FailedSounds = vfs::FailedAssets<SoundFailure>;

// What the operations remember of the game's files between calls; the
// host's cache refresh clears it.
struct SoundFiles {
  FailedSounds failures;
  vfs::AssetMemory<vfs::AssetPlace> places;

  void clear() {
    failures.clear();
    places.clear();
  }
};

// What the operations work with besides the system record.
struct SoundContext {
  audio::AudioService& audio;
  const vfs::GameFileSystem& files;
  GameLog& log;
  SoundFiles& memory;
};

// The same music again (name, and no fade since) only changes volume,
// tempo and balance where they differ; anything else starts it anew.
void play_bgm(lcf::SaveSystem& system, const lcf::Music& music, const SoundContext& context);
void play_memorized_bgm(lcf::SaveSystem& system, const SoundContext& context);
// `forget` also records the music as "(OFF)".
void fade_out_bgm(lcf::SaveSystem& system, std::int32_t ms, bool forget, audio::AudioService& audio);
void stop_bgm(lcf::SaveSystem& system, audio::AudioService& audio);
// An empty name or a volume of 0 plays nothing; "(OFF)" stops every sound
// when `stop_all` is set.
void play_sound(const lcf::Sound& sound, bool stop_all, const SoundContext& context);

// Slot 0 to 6: battle, battle end, inn, boat, ship, airship, game over.
// Music equal to the database's entry clears the override. Other slots are
// logged and ignored.
void set_system_bgm(lcf::SaveSystem& system, std::int32_t slot, const lcf::Music& music,
                    const lcf::System& database, GameLog& log);
// Slot 0 to 11: cursor, decision, cancel, buzzer, battle, escape, enemy
// attack, enemy damaged, actor damaged, dodge, enemy death, item.
void set_system_se(lcf::SaveSystem& system, std::int32_t slot, const lcf::Sound& sound,
                   const lcf::System& database, GameLog& log);

// Empty, "(OFF)", or a "(name)" no file matches.
bool is_silent_music_name(std::string_view name, const vfs::GameFileSystem& files);
bool is_silent_sound_name(std::string_view name, const vfs::GameFileSystem& files);

}  // namespace corvalen::runtime
