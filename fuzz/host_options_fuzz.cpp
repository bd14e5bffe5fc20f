// Feeds arbitrary text to the reading of the host's options JSON at
// session creation. Whatever comes, the settings stay in their ranges:
// volumes 0..100, fast-forward speed 2..10, start-up logos and the
// frame-rate display 0..2, and the launch extras built from them are one
// JSON object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ios/host/runtime_records.hpp"
#include "ios/session/host_options.hpp"

namespace {

bool within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The text as session creation reads it: decoded, invalid UTF-8 replaced.
  const std::string raw(reinterpret_cast<const char*>(data), size);
  const std::string text = corvalen::ios::host_text(raw.c_str()).value_or("");
  const corvalen::ios::HostOptions options = corvalen::ios::parse_host_options(text);
  if (!within(options.music_volume, 0, 100) || !within(options.sound_volume, 0, 100) ||
      !within(options.fast_forward_speed, 2, 10) || !within(options.startup_logos, 0, 2) ||
      !within(options.show_fps, 0, 2)) {
    __builtin_trap();
  }
  if (options.resolution && (options.resolution->first < 0 || options.resolution->second < 0)) __builtin_trap();
  const std::string extras = corvalen::ios::launch_extras_json(options, 0, std::nullopt);
  if (!nlohmann::json::parse(extras, nullptr, false).is_object()) __builtin_trap();
  return 0;
}
