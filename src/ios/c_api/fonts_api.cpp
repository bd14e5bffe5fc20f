#include "ios/c_api/runtime_api.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ios/c_api/runtime_call.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/host.hpp"

namespace corvalen::ios {

using namespace call;

namespace {

// Differences below this keep the stored scale, so a host that sends its
// slider's value again does not rebuild the fonts.
constexpr float kScaleTolerance = 0.0001f;

// Runs the rebuild; a failure becomes the thread's last error, and with
// `report` also the runtime's error.
std::int32_t rebuild_fonts(HostRuntime& runtime, bool report) {
  auto applied = runtime.apply_fonts();
  if (applied) return 0;
  if (report) runtime.set_error(applied.error());
  set_last_error(applied.error());
  return -1;
}

// A font file the host names must be a regular file (links followed);
// otherwise `missing`, a colon and the path become the runtime's error and
// the thread's last error.
bool check_font_file(HostRuntime& runtime, const std::string& path, std::string_view missing) {
  if (vfs::host_is_file(path, true)) return true;
  const std::string text = fmt::format("{}: {}", missing, path);
  runtime.set_error(text);
  set_last_error(text);
  return false;
}

}  // namespace

extern "C" {

std::int32_t qmcorvalen_add_font(RuntimeHandle* handle, const char* path, std::int32_t slot) {
  return with_runtime(handle, "qmcorvalen_add_font", -1, [&](HostRuntime& runtime) {
    const std::optional<std::string> text = host_text(path);
    if (!text || text->empty()) {
      set_last_error("qmcorvalen_add_font: path is NULL or empty");
      return -1;
    }
    if (!check_font_file(runtime, *text, "Font file not found")) return -1;
    runtime.fonts().slot_paths[slot == 1 ? 1 : 0] = *text;
    return rebuild_fonts(runtime, true);
  });
}

std::int32_t qmcorvalen_set_custom_font(RuntimeHandle* handle, const char* path) {
  return with_runtime(handle, "qmcorvalen_set_custom_font", -1, [&](HostRuntime& runtime) {
    std::optional<std::string> text = host_text(path);
    if (text && lcf::trim_white_space(*text).empty()) text.reset();
    if (text && !check_font_file(runtime, *text, "Custom font file not found")) return -1;
    runtime.fonts().custom_path = std::move(text);
    if (rebuild_fonts(runtime, true) != 0) return -1;
    last_error_text.clear();
    return 0;
  });
}

std::int32_t qmcorvalen_set_custom_font_policy(RuntimeHandle* handle, const char* policy) {
  return with_runtime(handle, "qmcorvalen_set_custom_font_policy", -1, [&](HostRuntime& runtime) {
    const std::string name = lcf::ascii_lower(lcf::trim_white_space(host_text(policy).value_or("")));
    const std::optional<std::string_view> selected = select_custom_font_policy(name);
    if (!selected) {
      set_last_error(fmt::format("Unsupported custom font policy: {}", name));
      return -1;
    }
    runtime.fonts().custom_policy = std::string(*selected);
    if (rebuild_fonts(runtime, false) != 0) return -1;
    last_error_text.clear();
    return 0;
  });
}

std::int32_t qmcorvalen_set_text_scale(RuntimeHandle* handle, float scale) {
  return with_runtime(handle, "qmcorvalen_set_text_scale", -1, [&](HostRuntime& runtime) {
    if (!std::isfinite(scale) || scale <= 0.0f) {
      set_last_error(fmt::format("Invalid text scale: {}", scale));
      return -1;
    }
    const float clamped = std::clamp(scale, kMinTextScale, kMaxTextScale);
    if (std::fabs(clamped - runtime.fonts().text_scale) < kScaleTolerance) return 0;
    runtime.fonts().text_scale = clamped;
    if (rebuild_fonts(runtime, false) != 0) return -1;
    last_error_text.clear();
    return 0;
  });
}

}  // extern "C"

}  // namespace corvalen::ios
