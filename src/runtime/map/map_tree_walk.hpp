// The walk up the map tree that inherited settings (permissions, battle
// background) take: a node, then its parent, and so on. Trees come from
// game files, so a cycle of parents must end the walk like a missing node.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "lcf/map/map_tree.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

// Visits the node of `map_id`, then each parent while `go_on(node)` asks
// for it; a missing parent or a node already visited ends the walk. Returns
// the last node visited, or none when `map_id` has no node.
template <typename GoOn>
const lcf::MapInfo* walk_up_map_tree(const lcf::TreeMap& tree, std::int32_t map_id, GoOn&& go_on) {
  const lcf::MapInfo* node = find_map_info(tree, map_id);
  std::unordered_set<std::int32_t> visited;
  while (node != nullptr && visited.insert(node->id).second && go_on(*node)) {
    const lcf::MapInfo* parent = find_map_info(tree, node->parent_map);
    if (parent == nullptr || visited.contains(parent->id)) break;
    node = parent;
  }
  return node;
}

}  // namespace corvalen::runtime
