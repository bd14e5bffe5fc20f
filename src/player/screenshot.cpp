/*
 * Turns a frame into a PNG on the host's disk in three steps: the folders, the encoding, the
 * write. The first step to fail ends the work, and its cause comes back as a platform error, so a
 * frame that cannot be encoded does not reach the write.
 */
#include "player/screenshot.hpp"

#include <filesystem>
#include <system_error>

#include "gfx/image/png.hpp"
#include "lcf/propagate.hpp"
#include "player/host_file.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::player {
namespace {

PlayerResult<void> create_parent_folders(std::string_view path) {
  const auto parent = vfs::split_parent(path).parent;
  // An empty parent leaves nothing to create and counts as success.
  if (parent.empty()) return {};
  std::error_code error;
  // A folder that exists already is no error: create_directories then returns false with a clear
  // error code, so the code is tested and not the result.
  std::filesystem::create_directories(parent, error);
  if (error) return std::unexpected(PlayerError::platform(
                 fmt::format("failed to create screenshot directory: {}", error.message())));
  return {};
}

// The system's own description where the failure came from the system.
std::string system_error_text(const vfs::VfsError& error) {
  if (const auto* io = error.io_error()) return io->message;
  return error.format_message();
}

}  // namespace

PlayerResult<void> write_screenshot(const gfx::Bitmap& frame, std::string_view path) {
  CORVALEN_RETURN_IF_ERROR(create_parent_folders(path));
  const auto png = gfx::encode_png(frame.width(), frame.height(), frame.pixels(), true);
  if (!png) return std::unexpected(PlayerError::platform(fmt::format("PNG encode failed: {}", png.error())));
  if (auto written = write_host_file(path, *png); !written)
    return std::unexpected(
        PlayerError::platform(fmt::format("failed to write screenshot {}: {}", path, system_error_text(written.error()))));
  return {};
}

}  // namespace corvalen::player
