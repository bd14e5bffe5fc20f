// Bridge operations on a picture's pixels: copying them into variables,
// writing variables into them and saving the image as a PNG file.
#include <algorithm>
#include <memory>
#include <optional>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_cache.hpp"
#include "gfx/image/png.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/limits.hpp"
#include "runtime/pictures/game_picture.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/state/event_file.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::interpreter {

namespace {

struct PictureImage {
  const runtime::GamePicture& picture;
  std::shared_ptr<gfx::Bitmap> image;
};

// A shown picture of the list with its image as the cache has it (edited
// images included); none for an id outside the list, an erased picture or
// an image that cannot be loaded.
std::optional<PictureImage> picture_image(const runtime::GameParts& state, std::int32_t picture_id) {
  const auto& list = state.pictures.list;
  if (picture_id < 1 || static_cast<std::size_t>(picture_id) > list.size()) return std::nullopt;
  const runtime::GamePicture& picture = list[static_cast<std::size_t>(picture_id) - 1];
  if (picture.name.empty()) return std::nullopt;
  auto image = state.graphics.image_cache.load_picture(state.file_system, picture.name,
                                               picture.use_transparent_color);
  if (!image || !*image) return std::nullopt;
  return PictureImage{picture, std::move(*image)};
}

// The part of `length` cells from `start` that lies within [0, extent).
struct Span {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  bool empty() const { return begin >= end; }
};
Span overlap(std::int32_t start, std::int32_t length, std::uint32_t extent) {
  return {std::max<std::int64_t>(start, 0), std::min<std::int64_t>(extent, std::int64_t{start} + length)};
}

// The variable a pixel reads as: red in bits 16 to 23, green 8 to 15,
// blue 0 to 7, alpha 24 to 31 unless left out.
std::int32_t pixel_value(gfx::Pixel pixel, bool omit_alpha) {
  std::uint32_t value = gfx::red(pixel) << 16 | gfx::green(pixel) << 8 | gfx::blue(pixel);
  if (!omit_alpha) value |= gfx::alpha(pixel) << 24;
  return static_cast<std::int32_t>(value);
}

std::uint32_t blend_channel(std::uint32_t alpha, std::uint32_t over, std::uint32_t under) {
  return std::min<std::uint32_t>((alpha * over + (255 - alpha) * under + 127) / 255, 255);
}

// The pixel a variable's value makes of `old`.
gfx::Pixel edited_pixel(gfx::Pixel old, std::int32_t value, bool plain_copy, bool opaque) {
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint32_t red = (bits >> 16) & 0xff;
  const std::uint32_t green = (bits >> 8) & 0xff;
  const std::uint32_t blue = bits & 0xff;
  const std::uint32_t alpha = bits >> 24;
  if (opaque) return gfx::rgba(red, green, blue, 255);
  if (plain_copy || alpha == 255) return gfx::rgba(red, green, blue, alpha);
  if (alpha == 0) return old;
  return gfx::rgba(blend_channel(alpha, red, gfx::red(old)), blend_channel(alpha, green, gfx::green(old)),
                   blend_channel(alpha, blue, gfx::blue(old)),
                   std::min<std::uint32_t>(alpha + ((255 - alpha) * gfx::alpha(old) + 127) / 255, 255));
}

}  // namespace

bool GameStateBridge::store_picture_info(std::int32_t picture_id, CellRect rect, std::int32_t first_variable,
                                         bool /*unused_flag*/, bool omit_alpha) {
  const auto found = picture_image(state_, picture_id);
  if (!found || rect.width < 1 || rect.height < 1) return false;
  const gfx::Bitmap& image = *found->image;
  if (overlap(rect.x, rect.width, image.width()).empty() || overlap(rect.y, rect.height, image.height()).empty())
    return false;

  // Position i of the rectangle (rows from the top, each from the left)
  // goes to variable first + i; only the positions whose variable exists
  // within the cap are walked.
  const std::int64_t positions = std::int64_t{rect.width} * rect.height;
  const std::int64_t first_index = std::max<std::int64_t>(0, 1 - std::int64_t{first_variable});
  const std::int64_t end_index =
      std::min<std::int64_t>(positions, std::int64_t{limits::kMaxVariableId} - first_variable + 1);
  const auto pixels = image.pixels();
  for (std::int64_t index = first_index; index < end_index; ++index) {
    const std::int64_t x = rect.x + index % rect.width;
    const std::int64_t y = rect.y + index / rect.width;
    const bool inside = x >= 0 && y >= 0 && x < image.width() && y < image.height();
    const std::int32_t value =
        inside ? pixel_value(pixels[static_cast<std::size_t>(y * image.width() + x)], omit_alpha) : 0;
    state_.variables.set(static_cast<std::int32_t>(first_variable + index), value);
  }
  return true;
}

bool GameStateBridge::edit_picture(std::int32_t picture_id, CellRect rect, std::int32_t first_variable,
                                   bool plain_copy, bool opaque) {
  const auto found = picture_image(state_, picture_id);
  if (!found || rect.width < 1 || rect.height < 1) return false;
  const gfx::Bitmap& image = *found->image;
  // Positions outside the image keep their variable ids, so only the
  // overlap is walked.
  const Span columns = overlap(rect.x, rect.width, image.width());
  const Span rows = overlap(rect.y, rect.height, image.height());
  if (columns.empty() || rows.empty()) return false;

  std::vector<gfx::Pixel> pixels(image.pixels().begin(), image.pixels().end());
  for (std::int64_t y = rows.begin; y < rows.end; ++y) {
    for (std::int64_t x = columns.begin; x < columns.end; ++x) {
      const std::int64_t id = first_variable + (y - rect.y) * rect.width + (x - rect.x);
      const std::int32_t value =
          id < 1 || id > limits::kMaxVariableId ? 0 : state_.variables.get(static_cast<std::int32_t>(id));
      gfx::Pixel& pixel = pixels[static_cast<std::size_t>(y * image.width() + x)];
      pixel = edited_pixel(pixel, value, plain_copy, opaque);
    }
  }
  state_.graphics.image_cache.store(
      found->picture.name, found->picture.use_transparent_color,
      gfx::Bitmap::from_pixels(image.width(), image.height(), std::move(pixels), true));
  return true;
}

bool GameStateBridge::write_picture_to_file(std::int32_t picture_id, std::string_view file_name,
                                            bool /*unused_flag*/, bool without_alpha) {
  const auto found = picture_image(state_, picture_id);
  if (!found) return false;
  const gfx::Bitmap& image = *found->image;
  const auto png = gfx::encode_png(image.width(), image.height(), image.pixels(), !without_alpha);
  if (!png) return false;
  return runtime::write_event_file(state_, file_name, *png);
}

}  // namespace corvalen::interpreter
