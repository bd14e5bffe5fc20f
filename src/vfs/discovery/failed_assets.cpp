/*
 * Builds the shared warning text, giving an asset as "folder/name" with its reason; it logs
 * nothing itself.
 */
#include "vfs/discovery/failed_assets.hpp"

#include <fmt/format.h>

namespace corvalen::vfs {

std::string failed_asset_message(std::string_view folder, std::string_view name, std::string_view reason) {
  return fmt::format("{}/{} cannot be loaded ({}); it is not tried again until the caches are refreshed", folder,
                     name, reason);
}

}  // namespace corvalen::vfs
