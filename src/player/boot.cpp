// The game boot: a mounted game folder becomes a loaded game. The steps run
// in a fixed order; a failure ends the boot and leaves what was already
// replaced.
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "gfx/context/graphics_context.hpp"
#include "lcf/environment.hpp"
#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/ini.hpp"
#include "lcf/text/unicode.hpp"
#include "player/boot_data.hpp"
#include "player/cli/command_line.hpp"
#include "player/player.hpp"
#include "runtime/engine_detection.hpp"
#include "runtime/engine_ini.hpp"
#include "runtime/game_opener.hpp"
#include "runtime/state/game_state.hpp"
#include "vfs/discovery/ext_guesser.hpp"
#include "vfs/discovery/game_encoding.hpp"
#include "vfs/fs/finder.hpp"

namespace corvalen::player {
namespace {

constexpr std::string_view kProductName = "Corvalen";
constexpr std::uint32_t kBackslash = 0x5C;

std::optional<std::string> find_file(const vfs::FileSystemView& view, std::string_view name) {
  return view.find(vfs::FileQuery{std::nullopt, std::string(name), {}, false});
}

// A file that can't be opened and one that can't be read both give an empty result; the caller
// can't tell them apart.
std::optional<vfs::Bytes> read_file(const vfs::FileSystemView& view, std::string_view name) {
  auto opened = view.open_file(name);
  if (!opened) return std::nullopt;
  auto bytes = vfs::read_all_bytes(*opened);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// The sink holds a reference to the game state and must not outlive it.
lcf::LogSink log_sink(runtime::GameState& game) {
  return [&game](lcf::LogLevel level, std::string_view text) { game.log.log(level, text); };
}

std::int32_t screen_side(std::int32_t side) { return std::clamp(side, limits::kMinScreenSide, limits::kMaxScreenSide); }

}  // namespace

// The settings are gathered in a local value that then replaces game_config as a whole, so nothing
// set for an earlier game remains. The result of loading the file is dropped: the boot goes on
// either way.
void Player::load_game_config(const vfs::FileSystemView& view) {
  runtime::GameConfig config;
  (void)runtime::load_engine_ini(view, config, log_sink(*game_));
  // The command line goes over the file; a patch key in either keeps the
  // patch detection away.
  CmdlineParser parser(args_);
  parse_engine_options(parser, config);
  game_->game_config = std::move(config);
}

// Names are guessed only if the folder is neither an XML project nor one with the usual RPG_RT
// files, and both guesses must succeed. The failure returns before xml_project_ and file_aliases_
// are touched, so they keep their former values.
PlayerResult<void> Player::settle_data_files(const vfs::FileSystemView& view, vfs::GameMeta& meta) {
  // The XML form wins when both forms are there.
  const bool xml_project = vfs::is_xml_project(view);
  std::optional<vfs::GuessedFiles> guess;
  if (!xml_project && !vfs::is_rpg_rt_project(view)) {
    guess = vfs::guess_database_files(view);
    if (guess->first.name.empty() || guess->second.name.empty())
      return std::unexpected(PlayerError::platform("No valid game was found (missing RPG_RT.ldb and RPG_RT.lmt)"));
  }
  xml_project_ = xml_project;
  // Cleared even when nothing is guessed, or the aliases of a game booted earlier would be applied
  // to this one.
  file_aliases_.clear();
  if (guess) file_aliases_ = vfs::build_file_aliases(guess->first, guess->second, view, meta);
  game_->file_system.file_aliases = file_aliases_;
  return {};
}

// Needs xml_project_ and file_aliases_, so it runs after settle_data_files(). binary_files is null
// for an XML project and after a failed read; the choice is then made without those bytes.
void Player::choose_encoding(const vfs::FileSystemView& view, std::span<const std::uint8_t> game_ini,
                             const BinaryDataFiles* binary_files) {
  runtime::GameState& game = *game_;
  vfs::GameEncodingFiles files{game_ini, std::nullopt, std::nullopt, xml_project_};
  if (binary_files) {
    files.database = binary_files->database;
    files.map_tree = binary_files->map_tree;
  }
  game.encoding = vfs::choose_game_encoding(view, file_aliases_, files, lcf::process_environment(), log_sink(game),
                                            launch_.encoding.value_or(std::string()));
  gfx::select_builtin_font(game.graphics, game.encoding);
  static constexpr std::uint8_t kSeparatorByte[] = {static_cast<std::uint8_t>(kBackslash)};
  // The byte 0x5C need not be a backslash in the game's encoding, so it is decoded first and the
  // result serves both as escape character and as path separator. If nothing comes out, both fall
  // back to the plain backslash.
  const std::string separator = lcf::decode_with_encoding_name(kSeparatorByte, game.encoding);
  if (separator.empty()) {
    game.escape_char = kBackslash;
    game.file_system.path_separator = "\\";
    return;
  }
  std::size_t length = 0;
  // The escape character is the first code point only, while the separator keeps the whole decoded
  // string.
  game.escape_char = static_cast<std::uint32_t>(lcf::next_code_point(separator, length));
  game.file_system.path_separator = separator;
}

// Returns whether the game counts as a full package: either the launch option or the ini file is
// enough. Without an ini file the title and the screen size stay as they are. It decodes with
// game_->encoding, so choose_encoding() must have run.
bool Player::read_game_ini(const std::optional<vfs::Bytes>& bytes) {
  ini_screen_size_ = false;
  bool full_package = launch_.disable_rtp;
  if (!bytes) return full_package;
  const auto ini = lcf::IniDocument::parse(lcf::decode_text_prefer_utf8(*bytes, game_->encoding));
  const runtime::GameIniSettings settings = runtime::read_game_ini_settings(ini);
  game_title_ = settings.title.value_or(std::string(kProductName));
  full_package = full_package || settings.full_package;
  if (settings.screen_size) {
    ini_screen_size_ = true;
    set_screen_size(screen_side(settings.screen_size->width), screen_side(settings.screen_size->height));
  }
  return full_package;
}

PlayerResult<void> Player::boot_game() { return boot(nullptr); }

// Offers data that are already parsed; boot() uses them only if they fit the project form and, for
// a binary game, the encoding it settles on itself.
PlayerResult<void> Player::boot_game(const runtime::OpenedGame& opened) { return boot(&opened); }

PlayerResult<void> Player::boot(const runtime::OpenedGame* opened) {
  runtime::GameState& game = *game_;
  if (!game.file_system.game_view)
    return std::unexpected(PlayerError::platform("Game filesystem not mounted"));
  const vfs::FileSystemView view = *game.file_system.game_view;
  const lcf::LogSink log = log_sink(game);

  load_game_config(view);
  vfs::GameMeta meta;
  if (const auto path = find_file(view, vfs::kMetaFileName)) meta = vfs::read_game_meta(view, *path, {}, log);
  CORVALEN_RETURN_IF_ERROR(settle_data_files(view, meta));
  // A binary game's data files are read once: the encoding may be guessed
  // from their bytes, then they are parsed in it. A failure to read them
  // ends the boot where the data are loaded.
  std::optional<PlayerResult<BinaryDataFiles>> binary_files;
  // The optional is empty for an XML project; otherwise it holds the bytes or the read error,
  // which is kept for load_binary_game_data().
  if (!xml_project_) binary_files = read_binary_data_files(view, file_aliases_);
  // Read once: it names the encoding, then it is read in that encoding.
  const std::optional<vfs::Bytes> game_ini = read_file(view, "RPG_RT.ini");
  choose_encoding(view, game_ini ? std::span<const std::uint8_t>(*game_ini) : std::span<const std::uint8_t>(),
                  binary_files && *binary_files ? &**binary_files : nullptr);

  vfs::Translation& translation = game.file_system.translation;
  translation.scan_languages(view, game.file_system.language_view, log);
  // The result is dropped, so a language that can't be loaded doesn't end the boot.
  if (launch_.language) (void)translation.load_language(*launch_.language);

  const std::string game_path = view.full_path();
  const auto save_view = game.file_system.save_view();
  // Saves count as lying in the game folder only if both paths are known and equal; in every other
  // case saves are imported.
  game.file_system.saves_in_game_dir = !game_path.empty() && save_view && save_view->full_path() == game_path;
  if (!game.file_system.saves_in_game_dir) game.file_system.import_saves();

  // The XML form's texts are UTF-8 whatever the encoding.
  if (opened && (opened->xml_project != xml_project_ || (!xml_project_ && opened->encoding != game.encoding)))
    opened = nullptr;
  // Only the binary branch dereferences binary_files, and only there is it sure to be set. It is
  // moved from, so nothing below may read it.
  CORVALEN_RETURN_IF_ERROR(xml_project_ ? load_xml_game_data(game, view, opened)
                                         : load_binary_game_data(game, std::move(*binary_files), opened));
  if (!xml_project_) {
    // The launch option goes before the map tree's start map, which is known only now that the
    // tree is loaded. Map 7 is looked up as Map0007.lmu, and only if it is missing is another
    // extension guessed.
    const std::int32_t start_map = launch_.start_map_id.value_or(game.map_tree.start.party_map_id);
    if (!find_file(view, fmt::format("Map{:04}.lmu", start_map))) vfs::guess_map_extension(view, meta, file_aliases_);
    // The file system has its own alias list, set in settle_data_files(); it is set again because
    // the guess above works on file_aliases_.
    game.file_system.file_aliases = file_aliases_;
  }
  game.title_screen_enabled = game.database.system.show_title;
  // Translating has to follow the loading, which replaces the database and the map tree and would
  // drop any translated text.
  if (!translation.active_language.id.empty()) {
    translation.apply_to_database(game.database);
    translation.apply_to_map_tree(game.map_tree);
  }

  const bool full_package = read_game_ini(game_ini);
  // Passes the stored title itself, so the title counts as unchanged and previous_game_title_ is
  // left alone.
  set_game_title(game_title_);
  const vfs::PatchLimits limits = settle_engine(view, log);
  game.file_system.init_rtp(static_cast<std::uint32_t>(game.engine_flags), launch_.disable_rtp, launch_.rtp_path,
                            full_package);
  runtime::GameConfig& config = game.game_config;
  if (!config.patch_settings_given && config.patch_support.value)
    runtime::detect_patch_libraries(view, game.database, config);

  CORVALEN_RETURN_IF_ERROR(reset_game_data());
  // The limits settled earlier wait until the reset has succeeded; if it fails, none of them is
  // set and game_meta_ keeps its former value.
  for (const auto& [kind, value] : limits) game.engine_limits.set(kind, value);
  game_meta_ = std::move(meta);
  return {};
}

PlayerResult<void> Player::reset_game_data() {
  runtime::GameState& game = *game_;
  if (auto reset = game.reset_game_data(); !reset) {
    // An error that is plain text is passed on as its bare message; for other kinds get_if gives
    // null and the formatted message is used.
    const auto* text = std::get_if<runtime::RuntimeError::Text>(&reset.error().value);
    return std::unexpected(PlayerError::platform(text ? text->message : reset.error().format_message()));
  }
  render_share_ = 100;
  render_accumulator_ = 0;
  game.clock.frame_rate = 60;
  return {};
}

void Player::set_game_title(std::string title) {
  if (game_title_.empty()) {
    window_title_ = kProductName;
    return;
  }
  if (title != game_title_) {
    // Has to run before game_title_ is overwritten. Going from A to B stores A as the previous
    // title; going back to A matches it and clears it.
    previous_game_title_ = title == previous_game_title_ ? std::string() : game_title_;
    game_title_ = title;
    if (title.empty()) {
      window_title_ = kProductName;
      return;
    }
  }
  // Reached for an unchanged title too, as during the boot, so that one is recorded and shown as
  // well. The title can't be empty here.
  game_->input.record_event('N', title);
  window_title_ = fmt::format("{} - {}", title, kProductName);
  ui_->set_title(window_title_);
}

}  // namespace corvalen::player
