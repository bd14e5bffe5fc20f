/*
 * Keeps the pictures in a list indexed by id and passes requests on to them, growing the list when
 * a higher id is first needed. Erasing, swapping and moving between ids also act on the text
 * windows, so that a window follows or ends with the picture carrying it. Saving pads the list
 * with default records, and loading strips them off again; the two agree through the frame counter
 * stored in those records.
 */
#include "runtime/pictures/game_pictures.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "lcf/arith.hpp"
#include "lcf/limits.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/pictures/game_windows.hpp"

namespace corvalen::runtime {

namespace {

bool valid_id(std::int32_t id) { return id >= 1 && id <= limits::kMaxPictureId; }

void refuse(GameLog& log, std::string_view operation, std::int32_t id) {
  log.log(lcf::LogLevel::Warning,
          fmt::format("GamePictures::{}: picture id {} outside 1..{} ignored", operation, id, limits::kMaxPictureId));
}

// The fewest records a save of this engine holds.
std::size_t minimum_saved_count(std::int32_t flags, bool dynrpg) {
  using namespace engine_flags;
  // Flags can combine, so the later releases are tested first: an updated 2003 engine also matches
  // the plain 2003 test and would get 40 instead of 50, or 2000 with dynrpg.
  if (has_engine_flags(flags, kEnglishRelease)) return 1000;
  if (has_engine_flags(flags, kUpdatedRelease)) return has_engine_flags(flags, kRpg2003) && dynrpg ? 2000 : 50;
  if (has_engine_flags(flags, kRpg2003)) return 40;
  if (has_engine_flags(flags, kRpg2000)) return 20;
  return 0;
}

}  // namespace

// Growing can reallocate the list, so pointers and references to pictures taken earlier must not
// be used after a call with a higher id.
GamePicture* GamePictures::get_picture(std::int32_t id, GameLog& log) {
  if (id < 1) {
    log.log(lcf::LogLevel::Warning, "GamePictures::get_picture requires id > 0");
    return nullptr;
  }
  if (id > limits::kMaxPictureId) {
    refuse(log, "get_picture", id);
    return nullptr;
  }
  while (std::cmp_less(list.size(), id)) list.push_back(GamePicture::make(static_cast<std::int32_t>(list.size()) + 1));
  return &list[static_cast<std::size_t>(id) - 1];
}

void GamePictures::show(std::int32_t id, const ShowPictureParams& request, GameLog& log) {
  if (GamePicture* picture = get_picture(id, log)) picture->show(request);
}

void GamePictures::move(std::int32_t id, const MovePictureParams& request, std::int32_t engine_flags, GameLog& log) {
  if (GamePicture* picture = get_picture(id, log)) picture->move_to(request, engine_flags);
}

void GamePictures::update(bool on_battle, bool rules_2003, const GameConfig& config, const GameVariables& variables) {
  frame_counter = lcf::wrapping_add(frame_counter, 1);
  for (GamePicture& picture : list) picture.update(on_battle, rules_2003, config, variables);
}

// The window is looked up while cext_type still marks the link, so that field is reset last. The
// shown flag stays, and update goes on running the picture.
void GamePictures::erase_picture(GamePicture& picture, GameWindows& windows) {
  picture.name.clear();
  if (picture.carries_window()) {
    if (GameWindow* window = windows.find(picture.id)) window->clear();
  }
  picture.cext_type = 0;
}

void GamePictures::erase(std::int32_t id, GameWindows& windows, GameLog& log) {
  if (!valid_id(id)) return refuse(log, "erase", id);
  // A permitted id beyond the list has no picture yet; it is passed over silently and the list
  // does not grow.
  if (std::cmp_less_equal(id, list.size())) erase_picture(list[static_cast<std::size_t>(id) - 1], windows);
}

void GamePictures::erase_all(GameWindows& windows) {
  for (GamePicture& picture : list) erase_picture(picture, windows);
}

void GamePictures::erase_on_map_change(GameWindows& windows) {
  for (GamePicture& picture : list) {
    if (picture.flags[static_cast<std::size_t>(lcf::SavePictureFlag::erase_on_map_change)])
      erase_picture(picture, windows);
  }
}

void GamePictures::erase_on_battle_end(GameWindows& windows) {
  for (GamePicture& picture : list) {
    if (picture.flags[static_cast<std::size_t>(lcf::SavePictureFlag::erase_on_battle_end)])
      erase_picture(picture, windows);
  }
}

void GamePictures::swap(std::int32_t a, std::int32_t b, GameWindows& windows, GameLog& log) {
  if (a == b || (a < 1 && b < 1)) return;
  if (a > limits::kMaxPictureId || b > limits::kMaxPictureId) return refuse(log, "swap", std::max(a, b));
  // Grows the list to the higher id first, so both entries exist and the references taken below
  // stay valid.
  get_picture(std::max(a, b), log);
  const auto carries = [&](std::int32_t id) {
    return id >= 1 && list[static_cast<std::size_t>(id) - 1].carries_window();
  };
  // Must run before the pictures trade places, while their links still tell whether a window is
  // involved. With one id below 1 this clears the other's window.
  if (carries(a) || carries(b)) windows.swap(a, b, log);
  if (a >= 1 && b >= 1) {
    GamePicture& first = list[static_cast<std::size_t>(a) - 1];
    GamePicture& second = list[static_cast<std::size_t>(b) - 1];
    std::swap(first, second);
    // The records trade ids along with everything else, so the ids are traded back: after swapping
    // 2 and 5, entry 2 holds the old picture 5 under id 2.
    std::swap(first.id, second.id);
    return;
  }
  const std::int32_t kept = std::max(a, b);
  list[static_cast<std::size_t>(kept) - 1] = GamePicture::make(kept);
}

void GamePictures::move_to_id(std::int32_t from, std::int32_t to, GameWindows& windows, GameLog& log) {
  // Without this return, moving a picture onto itself would erase it.
  if (from == to) return;
  // Checked before erasing, so a refused request leaves the target picture untouched.
  if (from > limits::kMaxPictureId || to > limits::kMaxPictureId) return refuse(log, "move_to_id", std::max(from, to));
  if (to > 0) erase_picture(*get_picture(to, log), windows);
  // Moving 3 to 7 puts picture 3 at 7 and leaves the erased picture 7 at 3. If `to` is below 1,
  // picture `from` becomes a default one.
  swap(from, to, windows, log);
}

std::vector<lcf::SavePicture> GamePictures::to_save(std::int32_t engine_flags, bool dynrpg) const {
  using namespace engine_flags;
  const std::size_t count = std::max(list.size(), minimum_saved_count(engine_flags, dynrpg));
  const bool keeps_counter = has_engine_flags(engine_flags, kRpg2003 | kUpdatedRelease | kEnglishRelease);
  std::vector<lcf::SavePicture> saved;
  saved.reserve(count);
  for (const GamePicture& picture : list) saved.push_back(picture.to_save());
  while (saved.size() < count) {
    lcf::SavePicture& padding = saved.emplace_back();
    // The size already includes the new record, so it equals the id counted from 1.
    padding.id = static_cast<std::int32_t>(saved.size());
    // Padding carries the shared counter because load_save takes the counter from the last record
    // and recognises default records by it.
    padding.frames = keeps_counter ? frame_counter : 0;
  }
  return saved;
}

void GamePictures::load_save(std::span<const lcf::SavePicture> saved, GameLog& log) {
  constexpr auto kCap = static_cast<std::size_t>(limits::kMaxPictureId);
  list.clear();
  frame_counter = 0;
  if (saved.empty()) return;
  // Read before the list is cut to the cap, since the counter sits in the very last record.
  frame_counter = saved.back().frames;
  if (saved.size() > kCap) {
    log.log(lcf::LogLevel::Warning,
            fmt::format("GamePictures: {} saved pictures beyond the limit {} dropped", saved.size() - kCap, kCap));
    saved = saved.first(kCap);
  }
  std::size_t count = saved.size();
  while (count > 0 && GamePicture::is_default(saved[count - 1], frame_counter)) --count;
  // If only picture 3 of 50 saved ones was used, count is 3: records 1 and 2 stay as unshown
  // pictures and the 47 after it are dropped.
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    GamePicture& picture = list.emplace_back();
    static_cast<lcf::SavePicture&>(picture) = saved[i];
    // The position decides the id, whatever the record holds, because lookups go by position.
    picture.id = static_cast<std::int32_t>(i) + 1;
    picture.shown = !GamePicture::is_default(saved[i], frame_counter);
  }
}

}  // namespace corvalen::runtime
