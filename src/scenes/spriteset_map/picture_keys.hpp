// Where pictures land among the map's layers: each picture's key carries
// its band in the top byte and sorts pictures of one band by id.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/pictures/game_pictures.hpp"

namespace corvalen::scenes {

// The band of pictures without a layer of their own (or without layer
// support): above the map battle animation.
inline constexpr std::uint64_t kDefaultPictureBand = 0x78;

// `engine_flags`: the updated release (4) gives pictures their layers.
std::uint64_t picture_sort_key(const runtime::GamePictures& pictures, std::int32_t id, std::int32_t engine_flags,
                               bool in_battle);

// The ids, ascending, of the pictures shown on the map: named or carrying a
// text window, with a map layer above 0.
std::vector<std::int32_t> map_pictures_in_use(const runtime::GamePictures& pictures);

// The pictures drawn at one place of the map's draw order: those whose key
// has its top byte in first..last.
struct PictureBand {
  std::uint8_t first = 0;
  std::uint8_t last = 0;

  bool holds(std::uint64_t key) const {
    const std::uint64_t top = key >> 56;
    return top >= first && top <= last;
  }
};

// In draw order: after the panorama, the tile layers, the characters below
// 0x32, the tiles above characters, the characters from 0x32 on, the screen
// flash, the map battle animation and the timers. 0xff is drawn nowhere.
inline constexpr std::array<PictureBand, 8> kMapPictureBands{{
    {0x00, 0x13},
    {0x14, 0x1d},
    {0x1e, 0x31},
    {0x32, 0x3b},
    {0x3c, 0x4f},
    {0x50, 0x6d},
    {0x6e, 0x8b},
    {0x8c, 0xfe},
}};

}  // namespace corvalen::scenes
