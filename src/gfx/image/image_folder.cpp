/*
 * Turns a folder value into its lookup name through a table and into its decode flags through a
 * switch.
 */
#include "gfx/image/image_folder.hpp"

#include <array>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

std::string_view folder_name(ImageFolder folder) {
  // Indexed by the enum's numeric value, so the order must follow it: ChipSet is 6 and finds
  // kNames[6].
  static constexpr std::array<std::string_view, 16> kNames = {
      "Backdrop", "Battle",  "Battle2", "BattleCharSet", "BattleWeapon", "CharSet", "ChipSet", "FaceSet",
      "Frame",    "GameOver", "Monster", "Panorama",      "Picture",      "System",  "System2", "Title"};
  const auto index = static_cast<std::size_t>(folder);
  // A value outside the enum yields an empty name instead of a read past the table.
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::uint32_t folder_decode_flags(ImageFolder folder) {
  switch (folder) {
    case ImageFolder::ChipSet: return kAnalyzeAlpha | kAnalyzeTileClasses;
    case ImageFolder::System: return kAnalyzeAlpha | kAnalyzeSampledColours;
    default: return kAnalyzeAlpha;
  }
}

}  // namespace corvalen::gfx
