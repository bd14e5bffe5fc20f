/*
 * Builds an AudioError's display text by testing for Vfs, then Decode; what remains must be
 * Device, as std::get throws otherwise.
 */
#include "audio/decoder/audio_error.hpp"

namespace corvalen::audio {

std::string AudioError::format_message() const {
  if (const auto* vfs = std::get_if<Vfs>(&value)) return fmt::format("VFS error: {}", vfs->error.format_message());
  if (const auto* decode = std::get_if<Decode>(&value)) return fmt::format("audio decode error: {}", decode->message);
  return fmt::format("audio device error: {}", std::get<Device>(value).message);
}

}  // namespace corvalen::audio
