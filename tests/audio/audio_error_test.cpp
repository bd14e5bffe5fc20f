/*
 * Checks that a file-access, a decoding and a device error each give a display text with their own
 * prefix, and that formatting the error with fmt gives the same text as format_message.
 */
#include "audio/decoder/audio_error.hpp"

#include <gtest/gtest.h>

namespace corvalen::audio {
namespace {

TEST(AudioError, DisplayTexts) {
  const std::pair<AudioError, std::string_view> cases[] = {
      {AudioError{AudioError::Vfs{vfs::VfsError::path_not_found("Music/a")}}, "VFS error: path not found: Music/a"},
      {AudioError::decode("unrecognized audio format"), "audio decode error: unrecognized audio format"},
      {AudioError{AudioError::Device{"gone"}}, "audio device error: gone"},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(error.format_message(), text);
    EXPECT_EQ(fmt::format("{}", error), text);
  }
}

}  // namespace
}  // namespace corvalen::audio
