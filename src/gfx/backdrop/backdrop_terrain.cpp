// A terrain's battle background as a backdrop, its pictures from the
// image cache.
#include "gfx/backdrop/backdrop.hpp"
#include "gfx/image/image_cache.hpp"
#include "lcf/database/terrain.hpp"

namespace corvalen::gfx {
namespace {

std::shared_ptr<Bitmap> load_layer(ImageCache& cache, const vfs::GameFileSystem& files, ImageFolder folder,
                                   const std::string& name, bool transparent) {
  // An empty name and a failed load both end as a null layer, which Backdrop::draw skips.
  if (name.empty()) return nullptr;
  auto bitmap = cache.load(files, folder, name, transparent);
  return bitmap ? *bitmap : nullptr;
}

// The stored speed counts only when its direction's switch is on, so a leftover speed in the
// record moves nothing.
LayerVector layer_speed(bool horizontal, std::int32_t horizontal_speed, bool vertical, std::int32_t vertical_speed) {
  return {horizontal ? horizontal_speed : 0, vertical ? vertical_speed : 0};
}

}  // namespace

Backdrop Backdrop::load_for_terrain(const lcf::Terrain& terrain, ImageCache& cache, const vfs::GameFileSystem& files) {
  Backdrop backdrop;
  if (terrain.background_type == 0) {
    // A single picture leaves both speeds at 0 and `layer2` null, so nothing about it scrolls.
    backdrop.layer1 = load_layer(cache, files, ImageFolder::Backdrop, terrain.background_name, false);
    return backdrop;
  }
  // Frame A is opaque; frame B lies over it with its see-through colour.
  backdrop.layer1 = load_layer(cache, files, ImageFolder::Frame, terrain.background_a_name, false);
  backdrop.speed1 = layer_speed(terrain.background_a_scrollh, terrain.background_a_scrollh_speed,
                                terrain.background_a_scrollv, terrain.background_a_scrollv_speed);
  // Without this switch frame B is not loaded even if the record names one. If frame A fails to
  // load and B succeeds, B alone remains and becomes the reference layer for the drawn area.
  if (terrain.background_b) {
    backdrop.layer2 = load_layer(cache, files, ImageFolder::Frame, terrain.background_b_name, true);
    backdrop.speed2 = layer_speed(terrain.background_b_scrollh, terrain.background_b_scrollh_speed,
                                  terrain.background_b_scrollv, terrain.background_b_scrollv_speed);
  }
  return backdrop;
}

}  // namespace corvalen::gfx
