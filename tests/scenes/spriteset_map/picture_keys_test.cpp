/*
 * Checks the sort keys that slot pictures between the other parts of the map view, and the list of
 * pictures worth drawing. A key carries the band in its top byte and a value derived from the
 * picture id below it, so pictures on one layer order by id. The engine flags decide whether a
 * picture's own layer counts at all.
 */
#include "scenes/spriteset_map/picture_keys.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/base/engine_rules.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kUpdated = runtime::engine_flags::kRpg2003 | runtime::engine_flags::kUpdatedRelease;

// Ids start at 1, so the layer at index i belongs to picture i + 1.
runtime::GamePictures pictures_on_layers(const std::vector<std::int32_t>& map_layers, std::int32_t battle_layer = 0) {
  runtime::GamePictures pictures;
  for (std::size_t i = 0; i < map_layers.size(); ++i) {
    auto picture = runtime::GamePicture::make(static_cast<std::int32_t>(i) + 1);
    picture.name = "shown";
    picture.map_layer = map_layers[i];
    picture.battle_layer = battle_layer;
    pictures.list.push_back(picture);
  }
  return pictures;
}

// The index in kMapPictureBands of the band drawing `key`; -1 for none.
int band_of(std::uint64_t key) {
  for (std::size_t i = 0; i < kMapPictureBands.size(); ++i)
    if (kMapPictureBands[i].holds(key)) return static_cast<int>(i);
  return -1;
}

TEST(PictureKeys, MapLayersLandInTheirBands) {
  struct Case {
    std::int32_t layer;
    std::uint64_t top;
    int band;
  };
  // Band 2 follows the characters below 0x32, 5 the screen flash, 6 the
  // battle animation, 7 the timers.
  const Case cases[] = {
      {1, 0x0b, 0}, {2, 0x15, 1}, {3, 0x1f, 2}, {4, 0x29, 2}, {5, 0x33, 3}, {6, 0x47, 4},
      {7, 0x65, 5}, {8, 0x6f, 6}, {9, 0x83, 6}, {10, 0x8d, 7}, {11, 0x78, 6}, {-5, 0x78, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer);
    const auto pictures = pictures_on_layers({1, 1, c.layer});
    const std::uint64_t key = picture_sort_key(pictures, 3, kUpdated, false);
    const bool own_layer = c.layer >= 1 && c.layer <= 10;
    // A valid layer stores ten times the id, so picture 3 gives 30. Layers outside 1 to 10 fall
    // back to the default band with the plain id.
    EXPECT_EQ(key, (c.top << 56) | (own_layer ? 30u : 3u));
    EXPECT_EQ(band_of(key), c.band);
  }
}

TEST(PictureKeys, WithoutLayersOrOutOfRange) {
  const auto pictures = pictures_on_layers({5, 5}, 3);
  constexpr std::uint64_t kDefault = kDefaultPictureBand << 56;
  EXPECT_EQ(picture_sort_key(pictures, 2, runtime::engine_flags::kRpg2003, false), kDefault | 2);
  // The last argument selects the battle layer, here 3, in place of map layer 5.
  EXPECT_EQ(picture_sort_key(pictures, 2, kUpdated, true), (std::uint64_t{0x65} << 56) | 20);
  EXPECT_EQ(picture_sort_key(pictures, 3, kUpdated, false), kDefault + 3);
  EXPECT_EQ(picture_sort_key(pictures, 0, kUpdated, false), kDefault);
  // The id is added as a signed number, so -1 borrows from the band and lands just below it.
  EXPECT_EQ(picture_sort_key(pictures, -1, kUpdated, false), kDefault - 1);
  // Same layer: ascending id.
  EXPECT_LT(picture_sort_key(pictures, 1, kUpdated, false), picture_sort_key(pictures, 2, kUpdated, false));
}

TEST(PictureKeys, OnlyNamedOrWindowPicturesAboveLayerZeroAreInUse) {
  auto pictures = pictures_on_layers({1, 0, 3, 2, 7});
  pictures.list[2].name.clear();  // nothing to show
  pictures.list[3].name.clear();
  pictures.list[3].cext_type = 1;  // a text window
  // Picture 2 drops out for layer 0 and picture 3 for its empty name; picture 4 has no name
  // either, but stays as a window.
  EXPECT_EQ(map_pictures_in_use(pictures), (std::vector<std::int32_t>{1, 4, 5}));
}

}  // namespace
}  // namespace corvalen::scenes
