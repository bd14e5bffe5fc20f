// The boot's look beyond the data files: the game's executable and ExFont
// image, and the engine variant.
#include <optional>
#include <utility>

#include "player/player.hpp"
#include "runtime/engine_detection.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::player {
namespace {

// The game's own ExFont image, in "Font" or else the top folder; none when
// there is none or it cannot be read.
std::optional<vfs::Bytes> read_exfont_image(const vfs::GameFileSystem& files) {
  static const std::vector<std::string> kExtensions{".bmp", ".png", ".xyz"};
  for (const std::string_view folder : {"Font", "."}) {
    auto opened = files.find_asset_or_saved(folder, "ExFont", kExtensions);
    if (!opened) continue;
    auto bytes = vfs::read_all_bytes(*opened);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
  }
  return std::nullopt;
}

// Whether the game counts as Japanese: by its language when a translation
// with a code is active, else by its encoding.
bool is_japanese_game(const runtime::GameState& game) {
  const vfs::LanguageInfo& language = game.file_system.translation.active_language;
  if (language.id.empty() || language.code.empty()) return runtime::is_japanese_encoding(game.encoding);
  return language.code == "ja_JP";
}

}  // namespace

vfs::PatchLimits Player::settle_engine(const vfs::FileSystemView& view, const lcf::LogSink& log) {
  runtime::GameState& game = *game_;
  runtime::GameConfig& config = game.game_config;
  std::optional<runtime::ExecutableFacts> executable = runtime::read_executable(view, config, log);
  std::optional<vfs::Bytes> exfont = executable ? std::move(executable->exfont) : std::nullopt;
  if (auto image = read_exfont_image(game.file_system)) exfont = std::move(image);
  // A sheet that cannot be used leaves the built-in one.
  if (exfont) (void)game.graphics.load_exfont(*exfont);

  auto engine = static_cast<std::uint32_t>(config.engine_flags);
  if (engine == 0 && executable) engine = executable->engine;
  if (engine == 0) engine = runtime::guess_engine(view, game.database, is_japanese_game(game));
  config.engine_flags = static_cast<std::int32_t>(engine);
  game.engine_flags = static_cast<std::int32_t>(engine);
  return executable ? std::move(executable->limits) : vfs::PatchLimits{};
}

}  // namespace corvalen::player
