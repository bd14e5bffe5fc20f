// One picture: its saved record first, then what only the running game
// keeps. The window link (`cext_type`) is 1 while the picture carries the
// text window of its own id. The flip bits and blend mode of the requests
// travel in `cext_flip` and `cext_blend_mode`; `fixed_to_map` is the
// position lock MovePicture honours before the updated release.
#pragma once

#include <cstdint>

#include "lcf/save/save_picture.hpp"
#include "runtime/pictures/picture_requests.hpp"

namespace corvalen::runtime {

struct GameConfig;
class GameVariables;

struct GamePicture : lcf::SavePicture {
  // A MovePicture anchor waiting for the image size; 0 none.
  std::int32_t origin = 0;
  // One frame of the sprite sheet, set when the picture is shown and its
  // image is found; 0 until then.
  std::int32_t image_width = 0;
  std::int32_t image_height = 0;
  bool shown = false;

  // The default picture of `id`.
  static GamePicture make(std::int32_t id);
  // Whether a saved picture is a never shown or erased one: the default
  // picture in every field but its id, with the shared frame counter
  // `frames`.
  static bool is_default(const lcf::SavePicture& saved, std::int32_t frames);

  bool carries_window() const { return cext_type == 1; }

  void show(const ShowPictureParams& request);
  void move_to(const MovePictureParams& request, std::int32_t engine_flags);
  // Once the cell size is known, moves the pending anchor point to the
  // picture's centre (current, start and finish alike) and clears it.
  void apply_pending_origin();
  // One frame; `rules_2003` runs the sprite sheet.
  void update(bool on_battle, bool rules_2003, const GameConfig& config, const GameVariables& variables);

  lcf::SavePicture to_save() const { return *this; }

  friend bool operator==(const GamePicture&, const GamePicture&) = default;
};

}  // namespace corvalen::runtime
