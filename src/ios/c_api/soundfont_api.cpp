/*
 * Loads the SoundFont the host names, keeps its path in the runtime and mirrors the choice into
 * the running game's audio settings, so that they agree.
 */
#include <optional>
#include <string>

#include "ios/c_api/runtime_api.hpp"
#include "ios/c_api/runtime_call.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/config.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::ios {

using namespace call;

namespace {

// The running game's settings screen shows the host's choice.
void show_in_game(HostRuntime& runtime, const std::string& soundfont, bool loaded) {
  player::Player* player = runtime.player();
  // Without a player there are no game settings to update; the runtime still keeps the path.
  if (player == nullptr) return;
  runtime::AudioConfig& audio = runtime::GameParts(player->game()).user_config.audio;
  audio.soundfont.set(soundfont);
  // Clearing the SoundFont leaves the fluidsynth setting as it was.
  if (loaded) audio.fluidsynth.set(true);
}

}  // namespace

extern "C" {

std::int32_t qmcorvalen_set_soundfont(RuntimeHandle* handle, const char* path) {
  return with_runtime(handle, "qmcorvalen_set_soundfont", -1, [&](HostRuntime& runtime) {
    const std::string p(lcf::trim_white_space(host_text(path).value_or("")));
    const std::expected<bool, std::string> loaded = runtime.load_soundfont(p);
    // There are three outcomes: an error, true for a loaded font and false for none. An error also
    // forgets the earlier path.
    if (!loaded) {
      runtime.set_soundfont_path(std::nullopt);
      show_in_game(runtime, {}, false);
      runtime.set_error(loaded.error());
      set_last_error(loaded.error());
      return -1;
    }
    runtime.set_soundfont_path(*loaded ? std::optional<std::string>(p) : std::nullopt);
    show_in_game(runtime, *loaded ? p : std::string(), *loaded);
    last_error_text.clear();
    return 0;
  });
}

}  // extern "C"

}  // namespace corvalen::ios
