// The player's command line of a start, from the runtime's settings and the
// launch extras the host gave.
#include <algorithm>
#include <string>
#include <vector>

#include "ios/host/host_runtime.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

// Collects the arguments in order, one list element for each word or number, so values with spaces
// need no quoting.
class Arguments {
 public:
  void add(std::string text) { list_.push_back(std::move(text)); }
  void add(std::int64_t number) { list_.push_back(std::to_string(number)); }
  // Adds an option and its values as separate elements; each value goes to one of the
  // single-argument overloads.
  template <typename... Rest>
  void add(std::string first, Rest... rest) {
    add(std::move(first));
    (add(rest), ...);
  }
  // Moves the list out, so this has to be the last call on the object.
  std::vector<std::string> take() { return std::move(list_); }

 private:
  std::vector<std::string> list_;
};

const char* mode_word(std::int32_t mode, const char* one, const char* two, const char* other) {
  return mode == 1 ? one : mode == 2 ? two : other;
}

// An unset value and one of zero or below both count as not given.
bool positive(const std::optional<std::int32_t>& value) { return value && *value > 0; }

}  // namespace

// Scaling mode, frame limit and frame-rate display come from display_, because the settings hold
// only their initial values.
std::vector<std::string> HostRuntime::start_arguments() const {
  Arguments args;
  args.add("corvalen-player");
  args.add("--headless");
  const RuntimeSettings& settings = settings_;
  const RuntimeLaunchExtras& extras = extras_;
  args.add("--project-path", settings.game_root);
  args.add("--save-path", settings.save_root);
  args.add("--game-resolution", mode_word(settings.game_resolution, "widescreen", "ultrawide", "original"));
  args.add("--scaling-mode", mode_word(display_.scaling_mode(), "integer", "bilinear", "nearest"));
  args.add(std::string("--music-volume"), std::int64_t{std::clamp(settings.music_volume, 0, 100)});
  args.add(std::string("--sound-volume"), std::int64_t{std::clamp(settings.sound_volume, 0, 100)});
  // Zero or below means no limit; any other limit is kept within 15 to 240, so 10 becomes 15.
  if (const std::int32_t frame_limit = display_.frame_limit(); frame_limit > 0) {
    args.add(std::string("--fps-limit"), std::int64_t{std::clamp(frame_limit, 15, 240)});
  } else {
    args.add("--no-fps-limit");
  }
  args.add(mode_word(display_.fps_display(), "--show-fps", "--fps-render-window", "--no-show-fps"));
  if (settings.encoding) {
    const std::string_view encoding = lcf::trim_white_space(*settings.encoding);
    // A blank encoding or "auto" in any case adds no argument; other names keep their own letter
    // case.
    if (!encoding.empty() && lcf::ascii_lower(encoding) != "auto") args.add("--encoding", std::string(encoding));
  }
  if (settings.test_play) args.add("--test-play");
  if (settings.new_game) args.add("--new-game");
  if (!settings.patch_support) args.add("--no-patch-support");
  if (settings.seed != 0) {
    // Only the low 31 bits are passed on. A seed such as 0x80000000 would become 0 there, so 1
    // stands in for it.
    const std::uint64_t seed = settings.seed & 0x7FFFFFFFu;
    args.add(std::string("--seed"), static_cast<std::int64_t>(seed == 0 ? 1 : seed));
  }
  if (positive(extras.start_map_id)) {
    args.add(std::string("--start-map-id"), std::int64_t{*extras.start_map_id});
    // A position is passed only along with a start map, and only when both coordinates are set.
    if (extras.party_x && extras.party_y) {
      args.add(std::string("--start-position"), std::int64_t{*extras.party_x}, std::int64_t{*extras.party_y});
    }
  }
  // A load_game_id that is set hides the save slot even when it is not positive, and then no load
  // argument is added.
  const std::optional<std::int32_t> load = extras.load_game_id ? extras.load_game_id : extras.load_save_slot;
  if (positive(load)) args.add(std::string("--load-game-id"), std::int64_t{*load});
  if (positive(extras.battle_test_troop_id)) {
    // Four values are always passed, so a missing formation or condition becomes 0 and a missing
    // terrain 1: troop 5 alone gives 5 0 0 1.
    args.add(std::string("--battle-test"), std::int64_t{*extras.battle_test_troop_id},
             std::int64_t{extras.battle_test_formation.value_or(0)},
             std::int64_t{extras.battle_test_condition.value_or(0)},
             std::int64_t{extras.battle_test_terrain_id.value_or(1)});
  }
  if (extras.engine_version) {
    const std::string_view engine = lcf::trim_white_space(*extras.engine_version);
    if (!engine.empty()) args.add("--engine", std::string(engine));
  }
  return args.take();
}

}  // namespace corvalen::ios
