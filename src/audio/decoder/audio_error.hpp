// The error of every fallible audio operation. Every failure the audio code
// makes itself is a Decode error; Vfs wraps a failure of the file system.
#pragma once

#include <expected>
#include <string>
#include <variant>


#include "lcf/error_format.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::audio {

struct AudioError {
  struct Vfs {
    vfs::VfsError error;
    friend bool operator==(const Vfs&, const Vfs&) = default;
  };
  struct Decode {
    std::string message;
    friend bool operator==(const Decode&, const Decode&) = default;
  };
  struct Device {
    std::string message;
    friend bool operator==(const Device&, const Device&) = default;
  };

  std::variant<Vfs, Decode, Device> value;

  static AudioError decode(std::string message) { return {Decode{std::move(message)}}; }

  // "VFS error: {}", "audio decode error: {}" or "audio device error: {}".
  std::string format_message() const;

  friend bool operator==(const AudioError&, const AudioError&) = default;
};

template <typename T>
using AudioResult = std::expected<T, AudioError>;

}  // namespace corvalen::audio
