// Where a picture's image name points. Pictures come from the "Picture"
// folder, except that a name beginning with the face-set prefix
// "..\FaceSet\" (either separator, the letters in any ASCII case) names an
// image of the "FaceSet" folder: save-slot faces are shown as pictures
// that way. Nothing else may climb out: the rest of the name, like every
// picture name, passes the file system's name check, which refuses "..".
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/image/image_folder.hpp"

namespace corvalen::gfx {

struct PictureSource {
  ImageFolder folder = ImageFolder::Picture;
  std::string_view name;
  // The cache variant: a face shown as a picture is cached apart from the
  // same face in a message window, so an edit of the picture stays there.
  std::uint8_t variant = 0;
};

PictureSource picture_source(std::string_view image_name);

}  // namespace corvalen::gfx
