// Bridge operations: screen effects, showing, moving and erasing pictures,
// picture information and string pictures.
#include <algorithm>
#include <cmath>

#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_cache.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "runtime/pictures/game_picture.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/pictures/game_windows.hpp"
#include "runtime/pictures/picture_sheets.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::interpreter {

namespace {

// One frame of a sheet of `count` cells over `extent` pixels; never below 1.
std::int32_t frame_extent(std::uint32_t extent, std::int32_t count) {
  // A count below 2, zero and negatives included, is treated as one cell, so the divisor is at
  // least 1.
  const std::uint32_t cells = count < 2 ? 1u : static_cast<std::uint32_t>(count);
  // The division drops the remainder: 100 pixels over 3 cells give 33. With 2 pixels over 5 cells
  // it gives 0, which the max raises to 1.
  return std::max<std::int32_t>(lcf::saturating_cast<std::int32_t>(extent / cells), 1);
}

// Moves the picture's position from its named anchor (1 to 8) to the centre
// of one frame, on whole pixels, and clears the anchor.
void centre_on_anchor(runtime::GamePicture& picture) {
  // Direction of the x and y shift per anchor 1 to 8.
  static constexpr std::int8_t kX[] = {1, 1, -1, -1, 0, 0, 1, -1};
  // Read both tables as pairs. Anchor 1 gives (1, 1) and adds half a width and half a height, as
  // for a top left corner; anchor 7 gives (1, 0) and shifts x alone.
  static constexpr std::int8_t kY[] = {1, -1, 1, -1, 1, -1, 0, 0};
  double x = picture.current_x;
  double y = picture.current_y;
  // The range test keeps the index inside the eight entries. With any other origin the position is
  // not shifted, but it is still floored below.
  if (picture.origin >= 1 && picture.origin <= 8) {
    // Needs image_width to hold the frame size already. Dividing by 2.0 keeps the half pixel until
    // the floor: x 100 with a frame 33 wide gives 116.5, then 116.
    x += kX[picture.origin - 1] * (picture.image_width / 2.0);
    y += kY[picture.origin - 1] * (picture.image_height / 2.0);
  }
  // Start, current and finish get the same value, so none of them still holds a position measured
  // from the old anchor. The floor rounds downwards for negatives too: -0.5 becomes -1.
  picture.start_x = picture.current_x = picture.finish_x = std::floor(x);
  picture.start_y = picture.current_y = picture.finish_y = std::floor(y);
  // With the origin at 0 a second call finds no anchor to resolve, so the half frame is not added
  // twice.
  picture.origin = 0;
}

// The text window a string picture carries, described by the request.
runtime::GameWindow window_of(const StringPictureRequest& request) {
  // The id is not filled in here; it keeps the default of a new GameWindow.
  runtime::GameWindow window;
  window.system_name = request.system_name;
  // The list is replaced by exactly one text, so a string picture's window starts with a single
  // block.
  window.texts = {runtime::GameWindowText{
      .text = request.text,
      .font_name = request.font_name,
      .font_size = request.font_size,
      .letter_spacing = request.letter_spacing,
      .line_spacing = request.line_spacing,
      .draw_gradient = request.draw_gradient,
      .draw_shadow = request.draw_shadow,
      .bold = request.bold,
  }};
  window.width = request.width;
  window.height = request.height;
  window.message_stretch = request.message_stretch;
  window.draw_frame = request.draw_frame;
  window.border_margin = request.border_margin;
  return window;
}

}  // namespace

// --- Screen effects ------------------------------------------------------

void GameStateBridge::tint_screen(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t gray,
                                  std::int32_t frames) {
  runtime::GameScreen& screen = state_.screen;
  screen.tone_target = {red, green, blue, gray};
  screen.tone_frames = frames;
  // With 0 frames there is no transition to run, so the tone takes the target at once. For any
  // other count this call leaves the current tone alone and just records target and length.
  if (frames == 0) std::ranges::copy(screen.tone_target, screen.tone.begin());
}

void GameStateBridge::flash_screen(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t intensity,
                                   std::int32_t frames) {
  // The last argument is the sole difference from flash_screen_repeat: false asks for a single
  // flash, true for a repeating one.
  state_.screen.flash(red, green, blue, intensity, frames, false);
}

void GameStateBridge::flash_screen_repeat(std::int32_t red, std::int32_t green, std::int32_t blue,
                                          std::int32_t intensity, std::int32_t frames) {
  state_.screen.flash(red, green, blue, intensity, frames, true);
}

void GameStateBridge::stop_flash() { state_.screen.stop_flash(); }

void GameStateBridge::shake_screen(std::int32_t strength, std::int32_t speed, std::int32_t frames) {
  state_.screen.shake(strength, speed, frames);
}

void GameStateBridge::shake_screen_repeat(std::int32_t strength, std::int32_t speed) {
  // No length is passed here, unlike shake_screen.
  state_.screen.shake_repeating(strength, speed);
}

void GameStateBridge::stop_shake() { state_.screen.stop_shake(); }

Point GameStateBridge::shake_offset() { return {state_.screen.shake_x, state_.screen.shake_y}; }

void GameStateBridge::set_weather(std::uint32_t type, std::int32_t strength) {
  state_.screen.set_weather(lcf::saturating_cast<std::int32_t>(type), strength, state_.rng);
}

std::int32_t GameStateBridge::show_battle_animation(std::uint32_t animation_id, std::int32_t target, bool global) {
  const std::int32_t id = lcf::saturating_cast<std::int32_t>(animation_id);
  // The screen gets the request before the id is looked up, so an id without a database entry is
  // still passed on.
  state_.screen.show_battle_animation(id, target, global);
  // Ids count from 1, so id 5 reads position 4. Id 0 is handled apart because subtracting 1 from
  // an unsigned 0 would wrap round; it reads position 0.
  const std::size_t position = animation_id == 0 ? 0 : animation_id - 1;
  const auto& animations = state_.database.animations;
  // An id past the end of the database reports a length of 0 frames.
  if (position >= animations.size()) return 0;
  // Two game frames per animation frame.
  return lcf::saturating_cast<std::int32_t>(std::uint64_t{animations[position].frames.size()} * 2);
}

void GameStateBridge::play_movie(std::string_view name, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height) {
  state_.screen.play_movie(std::string(name), x, y, width, height);
}

// --- Pictures ------------------------------------------------------------

bool GameStateBridge::show_picture(std::int32_t picture_id, runtime::ShowPictureParams params) {
  runtime::GamePicture* picture = state_.pictures.get_picture(picture_id, state_.log);
  if (picture == nullptr) return false;
  // This must come before show and before the frame size is worked out, as both use the cell
  // counts. The params were passed by value, so the caller's copy keeps its sheet settings.
  if (!runtime::uses_picture_sheets(state_)) {
    // The image is drawn whole, so its cell is the whole image too.
    params.spritesheet_cols = params.spritesheet_rows = 1;
    params.spritesheet_frame = params.spritesheet_speed = 0;
    params.spritesheet_play_once = false;
  }
  // The picture takes its params before the image is loaded, so a missing file still leaves it
  // with the new name and position settings.
  picture->show(params);
  // No frame size until the new image is found.
  picture->image_width = picture->image_height = 0;
  // Without a name there is nothing to load; the picture keeps the frame size of 0 set just above.
  if (params.name.empty()) return false;
  const auto image = state_.graphics.image_cache.load_picture(state_.file_system, params.name,
                                                      params.use_transparent_color);
  // Two things can fail: the load itself, and a load that succeeds but holds no image. Both leave
  // the frame size at 0 and the anchor unresolved.
  if (!image || !*image) return false;
  // The size kept is that of one cell, not of the sheet: an image 320 wide with 4 columns gives
  // 80.
  picture->image_width = frame_extent((*image)->width(), params.spritesheet_cols);
  picture->image_height = frame_extent((*image)->height(), params.spritesheet_rows);
  // The shift uses half the frame size, so it has to wait until both extents are set.
  if (picture->origin != 0) centre_on_anchor(*picture);
  // Never a frame's wait: the command goes on at once.
  return false;
}

bool GameStateBridge::move_picture(std::int32_t picture_id, runtime::MovePictureParams params) {
  state_.pictures.move(picture_id, params, state_.engine_flags, state_.log);
  return false;
}

void GameStateBridge::erase_picture(std::int32_t picture_id) {
  // The windows are handed over as well because a string picture keeps its text in the window list
  // under the same id.
  state_.pictures.erase(picture_id, state_.windows, state_.log);
}

void GameStateBridge::erase_all_pictures() { state_.pictures.erase_all(state_.windows); }

void GameStateBridge::change_picture_id(std::int32_t from_id, std::int32_t to_id) {
  state_.pictures.move_to_id(from_id, to_id, state_.windows, state_.log);
}

void GameStateBridge::swap_pictures(std::int32_t first_id, std::int32_t second_id) {
  state_.pictures.swap(first_id, second_id, state_.windows, state_.log);
}

PictureInfo GameStateBridge::picture_info(std::int32_t picture_id) {
  const auto& list = state_.pictures.list;
  // Ids count from 1. The lower bound is tested first, so a negative id is not turned into a huge
  // unsigned number; an id without an entry gives a default PictureInfo.
  if (picture_id < 1 || static_cast<std::size_t>(picture_id) > list.size()) return {};
  const runtime::GamePicture& picture = list[static_cast<std::size_t>(picture_id) - 1];
  // A string picture has an empty name, so shown must also ask whether the picture carries a
  // window.
  return PictureInfo{
      .x = picture.current_x,
      .y = picture.current_y,
      .target_x = picture.finish_x,
      .target_y = picture.finish_y,
      .zoom_width = picture.current_magnify,
      .zoom_height = picture.maniac_current_magnify_height,
      .target_zoom_width = static_cast<double>(picture.finish_magnify),
      .target_zoom_height = static_cast<double>(picture.maniac_finish_magnify_height),
      .frame_width = picture.image_width,
      .frame_height = picture.image_height,
      .shown = !picture.name.empty() || picture.carries_window(),
  };
}

bool GameStateBridge::show_string_picture(std::int32_t picture_id, StringPictureRequest request) {
  // The upper bound also limits how far the loop below can grow the window list.
  if (picture_id < 1 || picture_id > limits::kMaxPictureId) return false;
  runtime::GamePicture* picture = state_.pictures.get_picture(picture_id, state_.log);
  if (picture == nullptr) return false;
  auto& windows = state_.windows.list;
  // Fills the list up to the picture's id, so that position id - 1 exists. With 2 windows and
  // picture 5 it adds windows with ids 3, 4 and 5.
  while (windows.size() < static_cast<std::size_t>(picture_id))
    windows.push_back(runtime::GameWindow{.id = static_cast<std::int32_t>(windows.size()) + 1});
  windows[static_cast<std::size_t>(picture_id) - 1].assign(window_of(request));

  // The request is moved from only after window_of has read it.
  runtime::ShowPictureParams shown = std::move(request.picture);
  // The picture draws its text window and not an image file, so a name left in the request must
  // not reach show.
  shown.name.clear();
  shown.spritesheet_cols = 1;
  shown.spritesheet_rows = 1;
  picture->show(shown);
  // Set after show, so the value stands whatever show does to the field.
  picture->cext_type = 1;
  return true;
}

}  // namespace corvalen::interpreter
