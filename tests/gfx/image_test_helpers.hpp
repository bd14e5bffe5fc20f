// Shared by the image reader tests: error texts of results, and small
// palettes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <string>

#include "gfx/image/image_error.hpp"

namespace corvalen::gfx {

// The display text of a failed result; a marker when it succeeded.
template <typename T>
std::string error_text(const ImageResult<T>& result) {
  return result ? std::string("<no error>") : result.error().format_message();
}

// The decode error text "image decode error: <message>".
inline std::string decode_text(const std::string& message) { return "image decode error: " + message; }

}  // namespace corvalen::gfx
