/*
 * Works out a game's engine flags and patch settings by asking several sources in turn.
 * detect_engine starts from the configuration, falls back to the executable's version information
 * and then to a guess from the database and folder; 0 means "not known yet" all along that chain.
 * Patch findings are not returned but written into the GameConfig through the parameters' setters,
 * so a disabled or locked parameter keeps its value. The executable is consulted before the marker
 * files, because a Maniac level found there keeps the later step from setting level 1.
 */
#include "runtime/engine_detection.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "vfs/fs/finder.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::runtime {
namespace {

namespace flags = lcf::engine_flags;

constexpr std::string_view kDefaultExecutable = "RPG_RT.exe";
// Common-event triggers only the Maniac patch defines.
constexpr std::int32_t kManiacTriggerFirst = 6;
constexpr std::int32_t kManiacTriggerLast = 7;
// Event-command codes only the Maniac patch defines.
constexpr std::int32_t kManiacCommandFirst = 3001;
constexpr std::int32_t kManiacCommandLast = 3099;

bool has_maniac_command(const lcf::EventCommandList& commands) {
  return std::ranges::any_of(commands, [](const lcf::EventCommandView& command) {
    return command.code >= kManiacCommandFirst && command.code <= kManiacCommandLast;
  });
}

bool has_file(const vfs::FileSystemView& game, std::string_view name) {
  return game.find(vfs::FileQuery{std::nullopt, std::string(name), {}, false}).has_value();
}

// The executable named by EnginePath (only a name inside the game folder),
// else the default one.
std::string executable_name(const GameConfig& config) {
  const std::string& named = config.engine_path.value;
  // EnginePath is text from the configuration, so a name that fails the lookup check is treated
  // like an empty one and the default is used.
  if (named.empty() || !vfs::validate_lookup_path(named)) return std::string(kDefaultExecutable);
  return named;
}

// The base release, with the updated-release bit when the folder shows it.
std::uint32_t with_revision(const vfs::FileSystemView& game, std::uint32_t base, bool japanese) {
  return vfs::detect_engine_revision_flag(game, base, japanese) ? (base | flags::kUpdatedRelease) : base;
}

}  // namespace

bool database_uses_maniac(const lcf::Database& database) {
  for (const auto& common : database.commonevents) {
    if (common.trigger >= kManiacTriggerFirst && common.trigger <= kManiacTriggerLast) return true;
    if (has_maniac_command(common.event_commands)) return true;
  }
  // Troop pages are scanned after the common events gave no hit; each scan stops at its first
  // match.
  return std::ranges::any_of(database.troops, [](const lcf::Troop& troop) {
    return std::ranges::any_of(troop.pages, [](const lcf::TroopPage& page) {
      return has_maniac_command(page.event_commands);
    });
  });
}

namespace {

// The executable read_executable reads; none when it does not open, and
// one that is there but cannot be opened is reported to `log`.
std::optional<vfs::ExeReader> open_executable(const vfs::FileSystemView& game, const GameConfig& config,
                                              const lcf::LogSink& log) {
  const std::string name = executable_name(config);
  auto executable = game.open_file(name);
  if (!executable) {
    // A game folder without the executable is an ordinary case and stays silent; other errors mean
    // the file is there but unusable, which is worth a warning.
    if (!std::holds_alternative<vfs::VfsError::PathNotFound>(executable.error().value))
      lcf::log(log, lcf::LogLevel::Warning,
               fmt::format("Skipped the executable {}: {}", name, executable.error().format_message()));
    return std::nullopt;
  }
  return std::optional<vfs::ExeReader>(std::in_place, std::move(executable->stream));
}

}  // namespace

std::uint32_t executable_engine(const vfs::FileSystemView& game, const GameConfig& config,
                                const lcf::LogSink& log) {
  // Takes the configuration as const: unlike read_executable, this path leaves the Maniac level
  // alone.
  auto reader = open_executable(game, config, log);
  if (!reader) return 0;
  return vfs::detect_engine_version(reader->read_version_info()).engine;
}

std::optional<ExecutableFacts> read_executable(const vfs::FileSystemView& game, GameConfig& config,
                                               const lcf::LogSink& log) {
  auto opened = open_executable(game, config, log);
  if (!opened) return std::nullopt;
  vfs::ExeReader& reader = *opened;
  ExecutableFacts facts;
  // A sheet equal to the stock one, or one without data, leaves `exfont` unset, so a set value
  // means that the game brings its own glyphs.
  if (auto sheet = reader.read_exfont(); sheet && sheet->differs_from_stock && !sheet->bmp.empty())
    facts.exfont = std::move(sheet->bmp);
  // With an engine already configured the version information is not read at all: `engine` stays 0
  // and no Maniac level is taken from it. The patch limits below are looked up either way.
  if (config.engine_flags == 0) {
    const vfs::EngineDetection detected = vfs::detect_engine_version(reader.read_version_info());
    if (detected.maniac_patch > 0 && !config.patch_settings_given) config.maniac.set(detected.maniac_patch);
    facts.engine = detected.engine;
  }
  facts.limits = reader.detect_patches();
  return facts;
}

bool is_japanese_encoding(std::string_view name) {
  // The match is exact, including case: "Shift_JIS" and "shift_jis" count, "SHIFT_JIS" does not.
  return name == "932" || name == "shift_jis" || name == "Shift_JIS" || name == "ibm-943_P15A-2003";
}

std::uint32_t database_release(const lcf::System& system) {
  // Whatever identifier is not the 2003 one counts as RPG Maker 2000, so this gives an answer for
  // an unknown identifier too.
  return system.ldb_id == lcf::kLdbId2003 ? flags::kRpg2003 : flags::kRpg2000;
}

std::uint32_t guess_engine(const vfs::FileSystemView& game, const lcf::Database& database, bool japanese) {
  if (database_release(database.system) == flags::kRpg2003) {
    // The library settles the full set of flags at once, 2 for the release plus 12 for the updated
    // and English bits, which makes 14. Without it the folder is examined for the updated bit
    // alone.
    if (has_file(game, "ultimate_rt_eb.dll")) return flags::kRpg2003 | flags::kUpdatedRelease | flags::kEnglishRelease;
    return with_revision(game, flags::kRpg2003, japanese);
  }
  if (database.version > 0) return flags::kRpg2000 | flags::kUpdatedRelease | flags::kEnglishRelease;
  return with_revision(game, flags::kRpg2000, japanese);
}

void detect_patch_libraries(const vfs::FileSystemView& game, const lcf::Database& database, GameConfig& config) {
  if (has_file(game, "harmony.dll")) config.key_patch.set(true);
  if (has_file(game, "dynloader.dll")) config.dyn_rpg.set(true);
  // The zero test keeps a level set earlier: 2 from the executable stays 2. The file lookup stands
  // before the database scan, so the events are walked just when "accord.dll" is absent.
  if (config.maniac.value == 0 && (has_file(game, "accord.dll") || database_uses_maniac(database)))
    config.maniac.set(1);
  if (has_file(game, "destiny.dll")) config.destiny.set(true);
  if (has_file(game, "warp.dll")) config.power_mode_2003.set(1);
}

std::uint32_t detect_engine(const vfs::FileSystemView& game, const lcf::Database& database,
                            std::string_view encoding, GameConfig& config, const lcf::LogSink& log) {
  auto engine = static_cast<std::uint32_t>(config.engine_flags);
  if (engine == 0) {
    // Called for two effects: the engine flags, and the Maniac level it may write to `config`,
    // which detect_patch_libraries sees below. The other facts are discarded here.
    if (const auto executable = read_executable(game, config, log)) engine = executable->engine;
  }
  if (engine == 0) engine = guess_engine(game, database, is_japanese_encoding(encoding));
  if (!config.patch_settings_given && config.patch_support.value) detect_patch_libraries(game, database, config);
  return engine;
}

std::vector<std::string> active_patch_names(const GameConfig& config) {
  std::vector<std::string> patches;
  // Switches and numbers need separate loops because they are different types. Both go by the
  // stored value and not by `enabled`, so a disabled parameter that is on is still listed.
  for (const BoolParam* param : {&config.extended, &config.destiny, &config.dyn_rpg, &config.common_this_event,
                                 &config.pic_unlock, &config.key_patch, &config.rpg2k3_commands}) {
    if (param->value) patches.push_back(param->text);
  }
  for (const IntParam* param :
       {&config.maniac, &config.anti_lag_switch, &config.direct_menu, &config.power_mode_2003}) {
    if (param->value > 0) patches.push_back(fmt::format("{} ({})", param->text, param->value));
  }
  return patches;
}

}  // namespace corvalen::runtime
