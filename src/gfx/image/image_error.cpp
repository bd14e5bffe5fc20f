/*
 * Renders an image error as one line of text by visiting its variant, with one overload per
 * alternative, so an added alternative does not compile until it gets its own wording.
 */
#include "gfx/image/image_error.hpp"

namespace corvalen::gfx {

std::string ImageError::format_message() const {
  struct Visitor {
    std::string operator()(const Vfs& e) const { return fmt::format("VFS error: {}", e.error); }
    std::string operator()(const Decode& e) const { return fmt::format("image decode error: {}", e.message); }
    std::string operator()(const InvalidDimensions& e) const {
      return fmt::format("invalid dimensions: {}x{}", e.width, e.height);
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace corvalen::gfx
