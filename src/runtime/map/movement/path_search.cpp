// The path search: a breadth-first search over the cells a character may
// step between, without updating anyone, that gives the character a forced
// route to the target or, within the search limit, to the cell that came
// closest.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/movement/route_commands.hpp"

namespace corvalen::runtime {

namespace {

struct Neighbour {
  std::int32_t dx;
  std::int32_t dy;
  std::int32_t direction;
};

// Right, up, left, down, then the diagonals.
constexpr Neighbour kNeighbours[] = {
    {1, 0, 1}, {0, -1, 0}, {-1, 0, 3}, {0, 1, 2}, {-1, 1, 6}, {1, -1, 4}, {-1, -1, 7}, {1, 1, 5},
};
constexpr std::size_t kStraightNeighbours = 4;

struct Cell {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

std::uint64_t cell_key(Cell cell) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.x)) << 32 | static_cast<std::uint32_t>(cell.y);
}

// How a queued cell was reached; the start has no origin.
struct Visit {
  Cell origin;
  std::int32_t direction = -1;
};

std::int64_t distance(Cell a, Cell b) {
  const std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x;
  const std::int64_t dy = static_cast<std::int64_t>(a.y) - b.y;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

class PathSearch {
 public:
  PathSearch(const GameMap& map, CharacterRef ref, const PathRequest& request, const lcf::Database& db)
      : map_(map), ref_(ref), request_(request), db_(db) {}

  // The directions from `start` to the target, or to the closest cell when
  // the target is out of reach; none when nothing could be expanded.
  std::optional<std::vector<std::int32_t>> run(Cell start) {
    const std::int64_t cells =
        static_cast<std::int64_t>(std::max(map_.loaded_map.width, 0)) * std::max(map_.loaded_map.height, 0);
    const std::int64_t limit = std::min<std::int64_t>(request_.node_limit, cells);
    const Cell target{request_.target_x, request_.target_y};
    std::deque<Cell> queue{start};
    visits_.emplace(cell_key(start), Visit{});
    std::optional<Cell> closest;
    std::int64_t closest_distance = 0;
    for (std::int64_t expanded = 0; !queue.empty() && expanded < limit; ++expanded) {
      const Cell node = queue.front();
      queue.pop_front();
      if (node == target) return way_back(start, node);
      expand(node, start, target, queue);
      const std::int64_t node_distance = distance(target, node);
      if (!closest || node_distance < closest_distance) {
        closest = node;
        closest_distance = node_distance;
      }
    }
    if (!closest) return std::nullopt;
    return way_back(start, *closest);
  }

 private:
  bool passable(Cell from, std::int32_t dx, std::int32_t dy, bool check_characters) const {
    return map_.is_passable_static(ref_, from.x, from.y, lcf::saturating_add(from.x, dx),
                                   lcf::saturating_add(from.y, dy), check_characters, request_.ignored_events, db_);
  }

  void expand(Cell node, Cell start, Cell target, std::deque<Cell>& queue) {
    const std::size_t count = request_.diagonal ? std::size(kNeighbours) : kStraightNeighbours;
    for (std::size_t i = 0; i < count; ++i) {
      const Neighbour& step = kNeighbours[i];
      const Cell next{map_.wrap_x(lcf::saturating_add(node.x, step.dx)),
                      map_.wrap_y(lcf::saturating_add(node.y, step.dy))};
      if (next == start || visits_.contains(cell_key(next))) continue;
      // An occupied target is still a way's end: whether the last step
      // succeeds is decided when the route runs.
      bool accepted =
          passable(node, step.dx, step.dy, true) || (next == target && passable(node, step.dx, step.dy, false));
      if (step.dx != 0 && step.dy != 0) {
        accepted = accepted && (passable(node, step.dx, 0, true) || passable(node, 0, step.dy, true));
      }
      if (!accepted) continue;
      queue.push_back(next);
      visits_.emplace(cell_key(next), Visit{node, step.direction});
    }
  }

  std::vector<std::int32_t> way_back(Cell start, Cell end) const {
    std::vector<std::int32_t> directions;
    for (Cell cell = end; cell != start;) {
      const Visit& visit = visits_.at(cell_key(cell));
      directions.push_back(visit.direction);
      cell = visit.origin;
    }
    std::ranges::reverse(directions);
    return directions;
  }

  const GameMap& map_;
  CharacterRef ref_;
  const PathRequest& request_;
  const lcf::Database& db_;
  // Every cell ever queued, by key.
  std::unordered_map<std::uint64_t, Visit> visits_;
};

}  // namespace

bool GameMap::find_path(CharacterRef ref, const PathRequest& request, const lcf::Database& db) {
  const GameCharacter* character = this->character(ref);
  if (character == nullptr) return false;
  end_forced_route(ref);
  const Cell start{character->position_x, character->position_y};
  if (start == Cell{request.target_x, request.target_y} || request.max_steps == 0) return true;

  auto directions = PathSearch(*this, ref, request, db).run(start);
  if (!directions) return false;
  if (request.max_steps > 0 && directions->size() > static_cast<std::size_t>(request.max_steps)) {
    directions->resize(static_cast<std::size_t>(request.max_steps));
  }
  lcf::MoveRoute route{.move_commands = {}, .repeat = false, .skippable = request.skippable};
  const auto command = [](std::int32_t id) {
    lcf::MoveCommand step;
    step.command_id = id;
    return step;
  };
  for (const std::int32_t direction : *directions) route.move_commands.push_back(command(direction));
  route.move_commands.push_back(command(move_command::kWait));

  force_move_route(ref, std::move(route), request.frequency);
  return true;
}

}  // namespace corvalen::runtime
