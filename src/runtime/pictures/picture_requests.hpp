// What ShowPicture and MovePicture hand to a picture.
#pragma once

#include <cstdint>
#include <string>

namespace corvalen::runtime {

struct ShowPictureParams {
  std::string name{};
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Percent.
  std::int32_t magnify_width = 100;
  std::int32_t magnify_height = 100;
  std::int32_t top_trans = 0;
  std::int32_t bottom_trans = 0;
  std::int32_t red = 100;
  std::int32_t green = 100;
  std::int32_t blue = 100;
  std::int32_t saturation = 100;
  // 0 none, 1 rotation, 2 waver, 3 fixed angle.
  std::int32_t effect = 0;
  std::int32_t effect_power = 0;
  std::int32_t spritesheet_cols = 1;
  std::int32_t spritesheet_rows = 1;
  std::int32_t spritesheet_frame = 0;
  std::int32_t spritesheet_speed = 0;
  std::int32_t map_layer = 7;
  std::int32_t battle_layer = 0;
  // Bit 0 erase on map change, 1 erase on battle end, 4 affected by tint,
  // 5 by flash, 6 by shake.
  std::int32_t flags = 97;
  std::int32_t blend_mode = 0;
  // Anchor of the position, 0 the centre.
  std::int32_t origin = 0;
  bool fixed_to_map = false;
  bool use_transparent_color = false;
  bool spritesheet_play_once = false;
  bool flip_x = false;
  bool flip_y = false;
};

struct MovePictureParams {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t magnify_width = 100;
  std::int32_t magnify_height = 100;
  std::int32_t top_trans = 0;
  std::int32_t bottom_trans = 0;
  std::int32_t red = 100;
  std::int32_t green = 100;
  std::int32_t blue = 100;
  std::int32_t saturation = 100;
  std::int32_t effect = 0;
  std::int32_t effect_power = 0;
  // Tenths of a second; -n means n frames.
  std::int32_t duration = 0;
  std::int32_t blend_mode = 0;
  // Anchor 1 to 8 applied once the image size is known; 0 none.
  std::int32_t origin = 0;
  bool flip_x = false;
  bool flip_y = false;
};

}  // namespace corvalen::runtime
