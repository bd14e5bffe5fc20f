/*
 * Loads a map by its number from the game's file system and refuses or trims one that is too large
 * for the engine. Each of the two stored forms, XML and binary, passes through open, read, parse
 * and size check in turn. A failure at any stage moves on to the other form, so no map comes back
 * only when both fail or there is no game view.
 */
#include "runtime/map/map_file.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <span>

#include "lcf/limits.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/map/game_map.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::runtime {

namespace {

// One form of the map file, or none when it cannot be opened, read or
// parsed.
std::optional<lcf::Map> read_map_form(const vfs::FileSystemView& view, const std::string& name, bool xml,
                                      std::string_view encoding) {
  auto opened = view.open_file(name);
  if (!opened) return std::nullopt;
  const auto bytes = vfs::read_all_bytes(*opened);
  if (!bytes) return std::nullopt;
  const std::span<const std::uint8_t> data(*bytes);
  // Only the XML form must be UTF-8 throughout; the binary form is parsed with the caller's
  // encoding instead.
  if (xml && !lcf::is_valid_utf8(data)) return std::nullopt;
  auto map = xml ? lcf::read_lmu_xml(data) : lcf::read_lmu(data, encoding);
  if (!map) return std::nullopt;
  return std::move(*map);
}

}  // namespace

bool admit_map_file(lcf::Map& map, std::string_view file_name, GameLog& log) {
  // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the cap.
  const std::int64_t cells = static_cast<std::int64_t>(map.width) * map.height;
  constexpr auto cap = static_cast<std::int64_t>(limits::kMaxMapCells);
  // Each side is tested alone too, since a height of 0 makes the product 0 whatever the width.
  if (map.width > cap || map.height > cap || cells > cap) {
    log.log(lcf::LogLevel::Warning, fmt::format("Map {} is {} x {} cells, more than {}: not read", file_name,
                                                map.width, map.height, cap));
    return false;
  }
  if (map.events.size() > limits::kMaxMapEvents) {
    log.log(lcf::LogLevel::Warning, fmt::format("Map {} has {} events: only the first {} are built", file_name,
                                                map.events.size(), limits::kMaxMapEvents));
    map.events.resize(limits::kMaxMapEvents);
  }
  return true;
}

std::optional<lcf::Map> GameMap::load_map_file(std::int32_t map_id, const vfs::GameFileSystem& files, bool prefer_xml,
                                               std::string_view encoding, GameLog& log) {
  if (!files.game_view) return std::nullopt;
  for (const bool xml : std::array{prefer_xml, !prefer_xml}) {
    const std::string name = files.map_file_name(map_id, xml);
    auto map = read_map_form(*files.game_view, name, xml, encoding);
    // A refused map counts like an unreadable one, so the other form still gets its turn.
    if (map && admit_map_file(*map, name, log)) return map;
  }
  return std::nullopt;
}

}  // namespace corvalen::runtime
