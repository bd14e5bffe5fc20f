// The XYZ reader and decode_image on any bytes.
#include <cstddef>
#include <cstdint>

#include "gfx/image/xyz.hpp"
#include "image_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corvalen::fuzz::check_image_reader({data, size}, corvalen::gfx::decode_xyz);
  return 0;
}
