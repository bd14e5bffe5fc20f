// The C++ source of src/gfx/builtin/images.cpp: the PNG bytes of the three
// built-in pictures as string literals, one accessor each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvalen::tools::images {

std::string images_source(const std::vector<std::uint8_t>& exfont, const std::vector<std::uint8_t>& system,
                          const std::vector<std::uint8_t>& logo);

}  // namespace corvalen::tools::images
