// The launch extras on any bytes. A text the reader accepts is written back
// and read again into the same record. Through the runtime interface (the
// bytes up to the first NUL, as a host passes them), a refused text leaves
// the stored record and every setting the extras touch as they were, and
// an accepted one stores what the reader gives, with the settings it
// applies inside their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "ios/c_api/runtime_api.hpp"
#include "ios/host/launch_extras.hpp"

namespace {

namespace ios = corvalen::ios;

void require(bool condition) {
  if (!condition) std::abort();
}

// One runtime for every input, released at exit.
class Runtime {
 public:
  Runtime() {
    ios::RuntimeConfig config{};
    config.game_root = "game";
    config.save_root = "save";
    handle_ = ios::qmcorvalen_create(&config, nullptr, nullptr);
    require(handle_ != nullptr);
  }
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime() { ios::qmcorvalen_destroy(handle_); }

  ios::RuntimeHandle* handle() const { return handle_; }
  ios::HostRuntime& runtime() const { return ios::runtime_of(*handle_); }

 private:
  ios::RuntimeHandle* handle_;
};

// Everything a launch-extras call may change.
auto touched(const ios::HostRuntime& r) {
  return std::tuple(r.extras(), r.settings().rtp_path, r.settings().encoding, r.settings().test_play,
                    r.display().fps_display(), r.display().fast_forward_speed(), r.display().scaling_mode());
}

// A stored state unlike anything a reset to defaults would give.
void store_baseline(ios::HostRuntime& runtime) {
  ios::RuntimeLaunchExtras extras;
  extras.party_x = 12;
  extras.engine_version = "baseline";
  runtime.set_extras(std::move(extras));
  ios::RuntimeSettings& settings = runtime.settings();
  settings.rtp_path = "/rtp";
  settings.encoding = "932";
  settings.test_play = true;
  ios::DisplayOptions& display = runtime.display();
  display.set_fast_forward_speed(7);
  display.set_fps_display(1);
  display.set_scaling_mode(1);
}

void check_round_trip(std::string_view text) {
  const auto read = ios::deserialize_launch_extras(text);
  if (!read || !*read) return;
  const auto again = ios::deserialize_launch_extras(ios::serialize_launch_extras(**read));
  require(again.has_value() && again->has_value() && **again == **read);
}

void check_runtime_call(const std::string& text) {
  static const Runtime runtime;
  ios::HostRuntime& state = runtime.runtime();
  store_baseline(state);
  const auto before = touched(state);
  const std::int32_t result = ios::qmcorvalen_set_launch_extra(runtime.handle(), text.c_str());
  const auto read = ios::deserialize_launch_extras(ios::host_text(text.c_str()).value_or(""));
  if (result == -1) {
    require(!read.has_value());
    require(touched(state) == before);
    require(std::string_view(ios::qmcorvalen_last_error(nullptr)).starts_with("Invalid launch extra JSON: "));
    return;
  }
  require(result == 0 && read.has_value());
  if (!*read) {
    require(touched(state) == before);
    return;
  }
  require(state.extras() == **read);
  const ios::DisplayOptions& display = state.display();
  require(display.fast_forward_speed() >= 2 && display.fast_forward_speed() <= 10);
  require(display.fps_display() >= 0 && display.fps_display() <= 2);
  require(display.scaling_mode() >= 0 && display.scaling_mode() <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_round_trip(text);
  check_runtime_call(text);
  return 0;
}
