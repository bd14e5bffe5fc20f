// The option value parsers on any text: each answer stays in its range,
// and white space around the text changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ios/host/option_parsers.hpp"

namespace {

namespace ios = corvalen::ios;

void require(bool condition) {
  if (!condition) std::abort();
}

// The padded text must be the same text with only white space added around it. A broken promise
// aborts the process, which the fuzzer records as a crash.
void check(std::string_view text, std::string_view padded) {
  const std::uint8_t flag = ios::parse_option_flag(text);
  require(flag <= ios::kOptionFlagInvalid);
  require(ios::parse_option_flag(padded) == flag);

  const auto volume = ios::parse_volume_option(text);
  require(!volume || (*volume >= 0 && *volume <= 100));
  // Comparing the optionals covers refusals too: both must be empty or hold equal values.
  require(ios::parse_volume_option(padded) == volume);

  const auto size = ios::parse_resolution_option(text);
  const auto side = [](std::int32_t value) { return value >= ios::kMinScreenSide && value <= ios::kMaxScreenSide; };
  require(!size || (side(size->width) && side(size->height)));
  const auto padded_size = ios::parse_resolution_option(padded);
  // Presence is compared first because the next line dereferences padded_size after testing only
  // size.
  require(padded_size.has_value() == size.has_value());
  require(!size || (padded_size->width == size->width && padded_size->height == size->height));

  const auto speed = ios::parse_speed_option(text);
  require(!speed || (*speed >= 2 && *speed <= 10));
  require(ios::parse_speed_option(padded) == speed);

  const auto mode = ios::parse_fps_display_option(text);
  require(!mode || (*mode >= 0 && *mode <= 2));
  require(ios::parse_fps_display_option(padded) == mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The joined string is a temporary that lives until check returns, so the view of it stays
  // valid. Empty input becomes four white space characters, which must parse just as the empty
  // text does.
  check(text, " \t" + std::string(text) + "\n ");
  return 0;
}
