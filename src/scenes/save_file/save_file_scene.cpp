/*
 * Runs the save and the load screen over one list of slot windows, with mode_ choosing the help
 * text and what DECISION does. refresh_slots reads every slot file into a window; after that
 * index_ (the chosen slot) and top_ (the first visible row) are the state, and lay_out must follow
 * any change to them to bring the windows into line. Slots count from 0 here but from 1 in the
 * files, hence the + 1 wherever a file is read or written.
 */
#include "scenes/save_file/save_file_scene.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "runtime/state/game_state.hpp"
#include "scenes/save_slots/save_slots.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"
#include "vfs/discovery/save_reader.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

// The first slot row's distance from the top of the screen area.
constexpr std::int32_t kSlotsTop = 40;
constexpr gfx::PixelRect kSlotCursor{0, 0, 56, 16};

}  // namespace

SaveFileScene::SaveFileScene(SaveFileMode mode)
    : mode_(mode), help_text_(mode == SaveFileMode::Save ? "Select a slot to save." : "Select a file to load.") {}

void SaveFileScene::start(const runtime::GameParts& game) {
  const lcf::Terms& terms = game.database.terms;
  const std::string& term = mode_ == SaveFileMode::Save ? terms.save_game_message : terms.load_game_message;
  // The built-in English text stays when the database has no term. This has to come before
  // refresh_slots, which copies help_text_ into the help window.
  if (!term.empty()) help_text_ = term;
  refresh_slots(game);
}

void SaveFileScene::refresh_slots(const runtime::GameParts& game) {
  const MenuOrigin origin = menu_origin(game);
  x0_ = origin.x;
  y0_ = origin.y;
  HelpWindow help = HelpWindow::with_system_graphic(game, x0_, y0_, SaveFileWindow::kWidth, kHelpHeight);
  help.set_text(game, help_text_);
  help_window_ = std::move(help);

  slot_windows_.clear();
  std::int32_t newest = 0;
  // Only a strictly later timestamp takes over, so equal times keep the lower slot, and with no
  // readable save the cursor starts on slot 0.
  double newest_time = 0.0;
  for (std::int32_t i = 0; i < vfs::kSaveSlotCount; ++i) {
    SaveFileWindow window = SaveFileWindow::make(game, x0_, y0_ + kSlotsTop + SaveFileWindow::kHeight * i, i);
    if (const auto read = vfs::read_save_slot(game.file_system, game.encoding, i + 1)) {
      window.fill(read->title);
      if (read->title.timestamp > newest_time) {
        newest_time = read->title.timestamp;
        newest = i;
      }
    } else if (read.error().stage == vfs::SaveReadFailure::Stage::Decode) {
      // A file that is there but can't be decoded is marked as a save and as corrupted, which
      // load_decision refuses. Any other read failure leaves the window as it was made.
      window.has_save = true;
      window.corrupted = true;
    }
    window.refresh(game);
    slot_windows_.push_back(std::move(window));
  }
  index_ = newest;
  // Puts the newest save on the bottom row where possible: index 7 gives top 5 and rows 5 to 7,
  // while indexes 0 to 2 give top 0.
  top_ = index_ >= kVisibleSlots - 1 ? index_ - (kVisibleSlots - 1) : 0;
  lay_out();
}

// Single steps wrap around and page steps stop at the ends: with 15 slots, DOWN from 14 goes to 0,
// but PAGE_DOWN from 13 goes to 14. One direction counts per frame, DOWN first.
void SaveFileScene::move_cursor(const runtime::GameParts& game) {
  if (help_window_) help_window_->update(game);
  for (SaveFileWindow& window : slot_windows_) window.update(game);
  const runtime::InputState& input = game.input;
  std::int32_t moved = index_;
  if (input.is_repeated(InputButton::DOWN)) {
    moved = (index_ + 1) % vfs::kSaveSlotCount;
  } else if (input.is_repeated(InputButton::UP)) {
    // The slot count is added first because -1 % 15 is -1 in C++; from 0 this gives 14 % 15 = 14.
    moved = (index_ + vfs::kSaveSlotCount - 1) % vfs::kSaveSlotCount;
  } else if (input.is_repeated(InputButton::PAGE_DOWN)) {
    moved = std::min(index_ + kVisibleSlots, vfs::kSaveSlotCount - 1);
  } else if (input.is_repeated(InputButton::PAGE_UP)) {
    moved = std::max(index_ - kVisibleSlots, 0);
  } else {
    return;
  }
  if (moved == index_) return;
  index_ = moved;
  play_system_se(game, kCursorSe);
  // Scrolls just far enough to show the cursor: with top 2, moving from 4 to 5 gives top 3, and
  // wrapping from 14 to 0 gives top 0.
  if (index_ < top_) top_ = index_;
  if (index_ >= top_ + kVisibleSlots) top_ = index_ - (kVisibleSlots - 1);
  lay_out();
}

void SaveFileScene::lay_out() {
  for (SaveFileWindow& window : slot_windows_) {
    const std::int32_t j = window.slot_index;
    window.visible = j >= top_ && j < top_ + kVisibleSlots;
    if (window.visible) window.y = y0_ + kSlotsTop + SaveFileWindow::kHeight * (j - top_);
    const bool current = j == index_;
    const gfx::PixelRect cursor = current ? kSlotCursor : gfx::PixelRect{};
    // Comparing the size is enough, since both possible rectangles start at 0, 0. The cursor is
    // marked dirty only on a real change, not on each layout.
    if (cursor.width != window.cursor_rect.width || cursor.height != window.cursor_rect.height) {
      window.cursor_dirty = true;
    }
    window.cursor_rect = cursor;
    window.active = current;
  }
}

SceneAction SaveFileScene::update(const runtime::GameParts& game) {
  // The cursor moves first, so a DECISION in the same frame acts on the slot it has just reached.
  move_cursor(game);
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!game.input.is_triggered(InputButton::DECISION)) return actions::None{};
  return mode_ == SaveFileMode::Save ? save_decision(game) : load_decision(game);
}

SceneAction SaveFileScene::save_decision(const runtime::GameParts& game) {
  if (write_save_slot(game.record(), index_ + 1)) {
    play_system_se(game, kDecisionSe);
    return actions::Pop{};
  }
  // The write failed (and was logged): the player chooses again, with the
  // cursor where it was.
  const std::int32_t index = index_, top = top_;
  // This moves index_ and top_ to the newest save, so both are put back and the rows laid out a
  // second time.
  refresh_slots(game);
  index_ = index;
  top_ = top;
  lay_out();
  play_system_se(game, kBuzzerSe);
  return actions::None{};
}

SceneAction SaveFileScene::load_decision(const runtime::GameParts& game) {
  const auto slot = static_cast<std::size_t>(index_);
  const bool loadable = slot < slot_windows_.size() && slot_windows_[slot].has_save && !slot_windows_[slot].corrupted;
  // The file is read again here because the window holds only its title data. A slot that can't be
  // loaded becomes an error result without touching the file and ends at the buzzer below.
  if (auto read = loadable ? vfs::read_save_slot(game.file_system, game.encoding, index_ + 1)
                           : vfs::SaveReadResult(std::unexpect);
      read) {
    if (auto loaded = game.record().load_save(std::move(*read)); loaded) {
      play_system_se(game, kDecisionSe);
      return actions::Replace{runtime::scene_requests::Map{.restore = true}};
    } else {
      game.log.log(lcf::LogLevel::Error,
                   fmt::format("Could not load save slot {}: {}", index_ + 1, loaded.error().format_message()));
    }
  }
  play_system_se(game, kBuzzerSe);
  return actions::None{};
}

void SaveFileScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  // Rows scrolled out of view are passed along as well; lay_out has set their visible flag to
  // false.
  std::vector<gfx::WindowSkin*> windows{shown(help_window_)};
  for (SaveFileWindow& window : slot_windows_) windows.push_back(&window);
  draw_menu_screen(game, frame, windows);
}

}  // namespace corvalen::scenes
