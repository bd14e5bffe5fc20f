/*
 * Turns requests for music and sounds into calls on the audio service, with their settings clamped
 * first. Names that need a file go through open_sound(), which asks the context's memory of
 * failures and places before it searches; misses and failed playback are written back there. Music
 * also keeps state in the SaveSystem: current_music and music_stopping decide whether a request
 * starts a song, adjusts the running one or stops it. The system slot setters record overrides and
 * play nothing.
 */
#include "runtime/sound/sound_front.hpp"

#include <algorithm>
#include <array>
#include <expected>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/service/audio_service.hpp"
#include "lcf/database/system.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/base/game_log.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::string_view kOff = "(OFF)";
constexpr std::string_view kMusicFolder = "Music";
constexpr std::string_view kSoundFolder = "Sound";

// Built once, on the first call, and shared by reference afterwards.
const std::vector<std::string>& music_extensions() {
  static const std::vector<std::string> extensions = {".opus", ".oga", ".ogg", ".wav", ".mid", ".midi",
                                                      ".mp3",  ".mod", ".xm",  ".s3m", ".it",  ".wma"};
  return extensions;
}

// The music list without .mid and .midi.
const std::vector<std::string>& sound_extensions() {
  static const std::vector<std::string> extensions = {".opus", ".oga", ".ogg", ".wav", ".mp3",
                                                      ".mod",  ".xm",  ".s3m", ".it",  ".wma"};
  return extensions;
}

// A name in parentheses that no file matches means silence.
bool silent_when_missing(std::string_view name) { return name.front() == '(' && name.back() == ')'; }

bool is_silent_name(std::string_view name, std::string_view folder, const std::vector<std::string>& extensions,
                    const vfs::GameFileSystem& files) {
  // Has to come first, because silent_when_missing() reads the first and last character and needs
  // a name that is not empty.
  if (name.empty() || name == kOff) return true;
  // An existing file wins over the parentheses: "(Wind)" is silent only when the folder has no
  // such file, and a plain name without a file is not silent.
  if (files.find_asset(folder, name, extensions)) return false;
  return silent_when_missing(name);
}

void remember_failure(std::string_view folder, std::string_view name, SoundFailure failure, std::string_view reason,
                      const SoundContext& context) {
  // Remembered before the quiet return below, so a silent name is not searched for again either.
  context.memory.failures.remember(folder, name, failure);
  // A missing name in parentheses is deliberate silence and gets no warning; a file that exists
  // but cannot be played is still reported.
  if (failure == SoundFailure::Missing && silent_when_missing(name)) return;
  context.log.log(lcf::LogLevel::Warning, vfs::failed_asset_message(folder, name, reason));
}

// The file of `name` in `folder`, unless it failed before: where it was
// found before, else searched for; a new place or miss is remembered.
std::expected<vfs::OpenedFile, SoundFailure> open_sound(std::string_view folder, std::string_view name,
                                                        const std::vector<std::string>& extensions,
                                                        const SoundContext& context) {
  // The old failure is returned without logging, so repeated requests do not repeat the warning. A
  // file added later goes unnoticed while the failure is remembered.
  if (const SoundFailure* failed = context.memory.failures.find(folder, name)) return std::unexpected(*failed);
  if (const vfs::AssetPlace* place = context.memory.places.find(folder, name)) {
    if (auto file = context.files.open_asset_place(*place)) return std::move(*file);
    // The place no longer opens, so it is dropped and the full search below gets a chance to find
    // the file elsewhere.
    context.memory.places.forget(folder, name);
  }
  auto found = context.files.find_placed_asset(folder, name, extensions);
  if (found) {
    // A file may come without a place; it is still returned, but the next request has to search
    // again.
    if (found->place) context.memory.places.remember(folder, name, std::move(*found->place));
    return std::move(found->file);
  }
  remember_failure(folder, name, SoundFailure::Missing, "not found", context);
  return std::unexpected(SoundFailure::Missing);
}

// Remembers a file the service could not read or decode.
void check_played(const audio::AudioResult<void>& played, std::string_view folder, std::string_view name,
                  const SoundContext& context) {
  // The next open_sound() for this name then returns Unplayable, for which play_bgm() and
  // play_sound() make no further attempt.
  if (!played) remember_failure(folder, name, SoundFailure::Unplayable, fmt::format("{}", played.error()), context);
}

// The system music and sound slots in the order of the database's entries;
// the save and the database name them alike.
template <typename Record>
constexpr std::array<lcf::Music Record::*, 7> kMusicSlots = {
    &Record::battle_music, &Record::battle_end_music, &Record::inn_music,     &Record::boat_music,
    &Record::ship_music,   &Record::airship_music,    &Record::gameover_music};

// The position is the number set_system_se() takes: 0 is the cursor sound, 11 the item sound.
template <typename Record>
constexpr std::array<lcf::Sound Record::*, 12> kSoundSlots = {
    &Record::cursor_se,        &Record::decision_se,     &Record::cancel_se, &Record::buzzer_se,
    &Record::battle_se,        &Record::escape_se,       &Record::enemy_attack_se,
    &Record::enemy_damaged_se, &Record::actor_damaged_se, &Record::dodge_se, &Record::enemy_death_se,
    &Record::item_se};

// Clears the override when `value` equals the database's entry, else sets it.
template <typename Value, std::size_t N>
void set_override(lcf::SaveSystem& system, std::int32_t slot, const Value& value, const lcf::System& database,
                  const std::array<Value lcf::SaveSystem::*, N>& saved, const std::array<Value lcf::System::*, N>& data,
                  std::string_view operation, GameLog& log) {
  // For music N is 7, so slot 7 is the first one refused above the range.
  if (slot < 0 || static_cast<std::size_t>(slot) >= N) {
    log.log(lcf::LogLevel::Warning, fmt::format("{}: slot {} outside 0..{} ignored", operation, slot, N - 1));
    return;
  }
  Value& entry = system.*saved[static_cast<std::size_t>(slot)];
  if (value == database.*data[static_cast<std::size_t>(slot)]) {
    // The empty name alone marks the override as cleared; volume, tempo and the other settings of
    // an earlier one stay in the entry.
    entry.name.clear();
  } else {
    entry = value;
  }
}

}  // namespace

void play_bgm(lcf::SaveSystem& system, const lcf::Music& music, const SoundContext& context) {
  // A copy, because current_music is overwritten next and the old name and settings are needed for
  // the comparison below.
  const lcf::Music previous = system.current_music;
  lcf::Music& current = system.current_music;
  current = music;
  current.fadein = std::clamp(music.fadein, 0, 10000);
  // The clamped values are what gets stored and later compared: asking for volume 150 twice stores
  // 100 both times, and the second request sends no volume change.
  current.volume = std::clamp(music.volume, 0, 100);
  current.tempo = std::clamp(music.tempo, 10, 400);
  current.balance = std::clamp(music.balance, 0, 100);

  if (current.name.empty() || current.name == kOff) {
    current.name = kOff;
    context.audio.stop_bgm();
  } else if (current.name == previous.name && !system.music_stopping) {
    // The same song goes on from where it is, and only the settings that differ are sent. A song
    // that is fading out does not come here; it is started anew.
    if (current.volume != previous.volume) context.audio.set_bgm_volume(current.volume);
    if (current.tempo != previous.tempo) context.audio.set_bgm_tempo(current.tempo);
    if (current.balance != previous.balance) context.audio.set_bgm_balance(current.balance);
  } else {
    // The old song stops before the new file is looked up, so it ends even when the new one is
    // missing or cannot be played. The new name stays current in that case, and a repeated request
    // takes the branch above.
    context.audio.stop_bgm();
    auto file = open_sound(kMusicFolder, current.name, music_extensions(), context);
    if (file) {
      check_played(context.audio.play_bgm_file(std::move(*file), current), kMusicFolder, current.name, context);
    } else if (file.error() == SoundFailure::Missing) {
      // A missing name in parentheses leaves silence, while any other missing name still reaches
      // the service, with empty data.
      if (silent_when_missing(current.name)) {
        context.audio.stop_bgm();
      } else {
        context.audio.play_bgm_data({}, current);
      }
    }
  }
  // Cleared last, because the choice above reads it, and on every path, so a fade affects just the
  // first request after it.
  system.music_stopping = false;
}

void play_memorized_bgm(lcf::SaveSystem& system, const SoundContext& context) {
  // A copy, so the request stays separate from the SaveSystem that play_bgm() changes. A memorized
  // song that is already playing is adjusted, not restarted.
  const lcf::Music memorized = system.stored_music;
  play_bgm(system, memorized, context);
}

void fade_out_bgm(lcf::SaveSystem& system, std::int32_t ms, bool forget, audio::AudioService& audio) {
  audio.fade_out_bgm(ms);
  if (forget) system.current_music.name = kOff;
  // Without `forget` the name stays current, and this flag is what makes play_bgm() start the same
  // song again instead of adjusting one that fades away.
  system.music_stopping = true;
}

void stop_bgm(lcf::SaveSystem& system, audio::AudioService& audio) {
  // No real song has this name, so the next request for one, even the song just stopped, starts it
  // from its file.
  system.current_music.name = kOff;
  audio.stop_bgm();
}

void play_sound(const lcf::Sound& sound, bool stop_all, const SoundContext& context) {
  // An empty name does nothing even with `stop_all`; the (OFF) name is the one that stops running
  // sounds.
  if (sound.name.empty()) return;
  if (sound.name == kOff) {
    if (stop_all) context.audio.stop_all_se();
    return;
  }
  // Returns before the file is looked up, so a sound at volume 0 leaves no remembered failure and
  // no warning.
  if (sound.volume == 0) return;
  lcf::Sound clamped = sound;
  clamped.volume = std::clamp(sound.volume, 0, 100);
  clamped.tempo = std::clamp(sound.tempo, 10, 400);
  clamped.balance = std::clamp(sound.balance, 0, 100);
  auto file = open_sound(kSoundFolder, clamped.name, sound_extensions(), context);
  if (file) {
    check_played(context.audio.play_se_file(std::move(*file), clamped), kSoundFolder, clamped.name, context);
  } else if (file.error() == SoundFailure::Missing) {
    // A missing name in parentheses acts like (OFF) and stops the others when `stop_all` is set.
    // An unplayable file reaches neither branch and leaves running sounds alone.
    if (!silent_when_missing(clamped.name)) {
      context.audio.play_se_data({}, clamped);
    } else if (stop_all) {
      context.audio.stop_all_se();
    }
  }
}

void set_system_bgm(lcf::SaveSystem& system, std::int32_t slot, const lcf::Music& music,
                    const lcf::System& database, GameLog& log) {
  // Changes the saved entry only; music already playing goes on.
  set_override(system, slot, music, database, kMusicSlots<lcf::SaveSystem>, kMusicSlots<lcf::System>,
               "set_system_bgm", log);
}

void set_system_se(lcf::SaveSystem& system, std::int32_t slot, const lcf::Sound& sound,
                   const lcf::System& database, GameLog& log) {
  set_override(system, slot, sound, database, kSoundSlots<lcf::SaveSystem>, kSoundSlots<lcf::System>,
               "set_system_se", log);
}

// Looks with the same folder and extensions as play_bgm(), but asks the files directly and neither
// reads nor changes the remembered failures.
bool is_silent_music_name(std::string_view name, const vfs::GameFileSystem& files) {
  return is_silent_name(name, kMusicFolder, music_extensions(), files);
}

bool is_silent_sound_name(std::string_view name, const vfs::GameFileSystem& files) {
  return is_silent_name(name, kSoundFolder, sound_extensions(), files);
}

}  // namespace corvalen::runtime
