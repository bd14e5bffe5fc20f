// The asset folders images are loaded from, with the decode flags each
// folder's images get.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvalen::gfx {

enum class ImageFolder : std::uint8_t {
  Backdrop = 0,
  Battle = 1,
  Battle2 = 2,
  BattleCharSet = 3,
  BattleWeapon = 4,
  CharSet = 5,
  ChipSet = 6,
  FaceSet = 7,
  Frame = 8,
  GameOver = 9,
  Monster = 10,
  Panorama = 11,
  Picture = 12,
  System = 13,
  System2 = 14,
  Title = 15,
};

// The folder's name as the file lookup uses it ("Backdrop" .. "Title").
std::string_view folder_name(ImageFolder folder);

// Every folder's images get their alpha class; ChipSet images also the
// class of each 16 x 16 cell, System images their two sampled colours.
std::uint32_t folder_decode_flags(ImageFolder folder);

}  // namespace corvalen::gfx
