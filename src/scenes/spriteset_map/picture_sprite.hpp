// One picture on the map view: its image from the "Picture" folder or its
// rendered text window, cut to its sprite-sheet cell and drawn with the
// picture's position, zoom, rotation or waver, opacity, tone, flash,
// mirroring and blending. It writes the cell size back into the picture
// and, once that is known, resolves a pending origin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/sprite/sprite.hpp"
#include "runtime/pictures/game_windows.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::runtime {
struct GamePicture;
}  // namespace corvalen::runtime

namespace corvalen::scenes {

class PictureSprite {
 public:
  explicit PictureSprite(std::int32_t id);

  std::int32_t id() const { return id_; }
  std::uint64_t sort_key() const { return sort_key_; }
  void refresh_sort_key(const runtime::GameParts& game);

  // Brings the sprite up to date with its picture and draws it.
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame);

 private:
  // False when there is nothing to draw this frame.
  bool update_bitmap(const runtime::GameParts& game, const runtime::GamePicture& picture);

  std::int32_t id_;
  std::uint64_t sort_key_;
  gfx::Sprite sprite_;
  std::string cached_name_;
  bool cached_transparent_ = false;
  std::optional<runtime::GameWindow> cached_window_;
  // The cached window was too large to make.
  bool window_refused_ = false;
  std::int32_t frame_shown_ = -1;
};

}  // namespace corvalen::scenes
