#include "gfx/transition/screen_copy.hpp"

#include <array>

namespace corvalen::gfx {

std::shared_ptr<const Bitmap> screen_copy(const Bitmap& frame) {
  // A scene change holds two at once: the leaving scene's erase has its
  // copy until the coming scene's show replaces it.
  thread_local std::array<std::shared_ptr<Bitmap>, 2> kept;
  for (std::shared_ptr<Bitmap>& copy : kept) {
    if (!copy) {
      copy = std::make_shared<Bitmap>(frame);
      return copy;
    }
    if (copy.use_count() == 1) {
      *copy = frame;
      return copy;
    }
  }
  return std::make_shared<Bitmap>(frame);
}

}  // namespace corvalen::gfx
