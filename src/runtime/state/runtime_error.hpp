// The error of the game runtime: a failure of one of the layers below
// (data files, file system, images, audio) kept whole, or a text of the
// runtime's own.
#pragma once

#include <expected>
#include <string>
#include <variant>

#include "audio/decoder/audio_error.hpp"
#include "gfx/image/image_error.hpp"
#include "lcf/error_format.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::runtime {

struct RuntimeError {
  struct Text {
    std::string message;
    friend bool operator==(const Text&, const Text&) = default;
  };

  std::variant<lcf::LcfError, vfs::VfsError, gfx::ImageError, audio::AudioError, Text> value;

  static RuntimeError text(std::string message) { return {Text{std::move(message)}}; }

  // "LCF error: {}", "VFS error: {}", "GFX error: {}", "Audio error: {}" or
  // "runtime error: {}", each with the wrapped error's own text.
  std::string format_message() const;

  friend bool operator==(const RuntimeError&, const RuntimeError&) = default;
};

template <typename T>
using RuntimeResult = std::expected<T, RuntimeError>;

}  // namespace corvalen::runtime
