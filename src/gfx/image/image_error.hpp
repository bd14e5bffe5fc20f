// The error of every image read, decode and write: the game's picture
// files are untrusted, and every way they can be wrong ends here with a
// text the log and the host show.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <variant>


#include "lcf/error_format.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::gfx {

struct ImageError {
  // A file-system error kept whole, for callers that need one.
  struct Vfs {
    vfs::VfsError error;
    friend bool operator==(const Vfs&, const Vfs&) = default;
  };
  // Every reader, cache and writer failure but the BMP size check.
  struct Decode {
    std::string message;
    friend bool operator==(const Decode&, const Decode&) = default;
  };
  // A BMP whose width is not positive (reported as 0) or whose height is 0.
  struct InvalidDimensions {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const InvalidDimensions&, const InvalidDimensions&) = default;
  };

  std::variant<Vfs, Decode, InvalidDimensions> value;

  static ImageError decode(std::string message) { return {Decode{std::move(message)}}; }
  static ImageError invalid_dimensions(std::uint32_t width, std::uint32_t height) {
    return {InvalidDimensions{width, height}};
  }

  // "VFS error: {}", "image decode error: {}" or "invalid dimensions: {}x{}".
  std::string format_message() const;

  friend bool operator==(const ImageError&, const ImageError&) = default;
};

template <typename T>
using ImageResult = std::expected<T, ImageError>;

}  // namespace corvalen::gfx
