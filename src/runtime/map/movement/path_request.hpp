// What the path search of the map is asked to do: reach a cell with a
// forced move route, within limits on the route and on the search.
#pragma once

#include <cstdint>
#include <vector>

namespace corvalen::runtime {

struct PathRequest {
  // Events that never block the way.
  std::vector<std::int32_t> ignored_events;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  // Steps kept in the route: -1 no limit, 0 do nothing.
  std::int32_t max_steps = 0;
  // Cells the search may expand; 0 or less: no search.
  std::int32_t node_limit = 0;
  std::int32_t frequency = 0;
  bool diagonal = false;
  // Carried along; the search does not read it.
  bool further = false;
  // The route skips blocked steps.
  bool skippable = false;

  friend bool operator==(const PathRequest&, const PathRequest&) = default;
};

}  // namespace corvalen::runtime
