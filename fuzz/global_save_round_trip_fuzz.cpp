// Reads arbitrary bytes as the global save (switches and variables shared
// by every slot); an image that reads must write, and its bytes must read
// back to an equal record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/patch/global_save.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corvalen::runtime::GlobalSave save;
  if (!save.parse(std::span<const std::uint8_t>(data, size))) return 0;
  corvalen::runtime::GlobalSave again;
  if (!again.parse(save.serialize()) || again != save) __builtin_trap();
  return 0;
}
