/*
 * Builds the keys that order pictures among the map or battle layers, and lists the pictures the
 * map shows. A key holds the layer's band in its top byte and the id below it; pictures without a
 * usable layer share one default band.
 */
#include "scenes/spriteset_map/picture_keys.hpp"

#include "runtime/base/engine_rules.hpp"

namespace corvalen::scenes {
namespace {

// Indexed by layer minus 1; the bands rise, so a higher layer sorts later.
constexpr std::array<std::uint64_t, 10> kMapLayerBands{0x0b, 0x15, 0x1f, 0x29, 0x33, 0x47, 0x65, 0x6f, 0x83, 0x8d};
constexpr std::array<std::uint64_t, 5> kBattleLayerBands{0x0b, 0x29, 0x65, 0x83, 0x8d};

template <std::size_t N>
std::uint64_t layered_key(std::uint64_t id, std::int32_t layer_setting, const std::array<std::uint64_t, N>& bands) {
  // Widened first: a saved layer of INT32_MIN must not overflow.
  const std::int64_t layer = std::int64_t{layer_setting} - 1;
  if (layer < 0 || layer >= static_cast<std::int64_t>(N)) return id | (kDefaultPictureBand << 56);
  // Ten times the id keeps the id order: picture 3 on map layer 2 gives 30 under band 0x15.
  return (10 * id) | (bands[static_cast<std::size_t>(layer)] << 56);
}

}  // namespace

std::uint64_t picture_sort_key(const runtime::GamePictures& pictures, std::int32_t id, std::int32_t engine_flags,
                               bool in_battle) {
  const auto n = static_cast<std::uint64_t>(std::int64_t{id});
  if (id <= 0 || static_cast<std::size_t>(id) > pictures.list.size()) return n + (kDefaultPictureBand << 56);
  if (!runtime::has_engine_flags(engine_flags, runtime::engine_flags::kUpdatedRelease))
    return n | (kDefaultPictureBand << 56);
  const runtime::GamePicture& picture = pictures.list[static_cast<std::size_t>(id) - 1];
  if (in_battle) return layered_key(n, picture.battle_layer, kBattleLayerBands);
  return layered_key(n, picture.map_layer, kMapLayerBands);
}

std::vector<std::int32_t> map_pictures_in_use(const runtime::GamePictures& pictures) {
  std::vector<std::int32_t> ids;
  std::int32_t id = 0;
  for (const runtime::GamePicture& picture : pictures.list) {
    // Counted before the test, so skipped pictures still use up an id.
    ++id;
    if ((!picture.name.empty() || picture.cext_type != 0) && picture.map_layer > 0) ids.push_back(id);
  }
  return ids;
}

}  // namespace corvalen::scenes
