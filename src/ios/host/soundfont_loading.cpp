// The SoundFont the host hands over: checked against both SoundFont
// back-ends, then written into the mixer's settings for the next MIDI
// music.
#include <fmt/format.h>

#include <string>

#include "audio/decoders/sf2/sf2_library_synth.hpp"
#include "audio/decoders/sf2/soundfont_cache.hpp"
#include "ios/host/host_runtime.hpp"
#include "ios/host/soundfont_loading.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/host.hpp"

namespace corvalen::ios {
namespace {

// The text after the last dot of the last component, ASCII lower-cased; a
// name whose only dot comes first has none.
std::string extension_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return lcf::ascii_lower(name.substr(dot + 1));
}

std::string error_text(const audio::AudioError& error) {
  if (const auto* decode = std::get_if<audio::AudioError::Decode>(&error.value)) return decode->message;
  return error.format_message();
}

}  // namespace

bool is_soundfont_extension(std::string_view path) {
  const std::string extension = extension_of(path);
  return extension == "sf2" || extension == "sf3";
}

std::expected<bool, std::string> HostRuntime::load_soundfont(std::string_view path) {
  const std::string p(lcf::trim_white_space(path));
  auto configure = [this](const std::string& soundfont) {
    audio_.with_mixer([&](audio::Mixer& mixer) {
      mixer.settings.soundfont = soundfont;
      if (!soundfont.empty()) mixer.settings.fluidsynth = true;
    });
  };
  auto fail = [&](std::string text) -> std::expected<bool, std::string> {
    configure({});
    return std::unexpected(std::move(text));
  };
  if (p.empty()) {
    configure({});
    return false;
  }
  const std::string extension = extension_of(p);
  if (extension != "sf2" && extension != "sf3") {
    return fail(fmt::format("Unsupported SoundFont format (expected .sf2 or .sf3): {}", p));
  }
  if (!vfs::host_status(p, false)) return fail(fmt::format("SoundFont file not found: {}", p));
  if (auto probed = audio::probe_soundfont(p); !probed) {
    if (extension == "sf3" || !audio::soundfont_library_available()) return fail(error_text(probed.error()));
    // Our engine refuses this SF2; the SoundFont library may take it.
    if (auto library = audio::create_library_synth(p, 44100); !library) return fail(error_text(library.error()));
  }
  configure(p);
  return true;
}

}  // namespace corvalen::ios
