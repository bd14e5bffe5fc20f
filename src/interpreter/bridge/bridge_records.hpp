// Plain records that cross the RuntimeBridge and belong to no part of the
// game state: what a command hands to the game (messages, panoramas, string
// pictures) and what the game answers (picture, battler, key and
// move-route information).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pictures/picture_requests.hpp"

namespace corvalen::interpreter {

struct MessageChoice {
  std::string text;
  bool enabled = true;

  friend bool operator==(const MessageChoice&, const MessageChoice&) = default;
};

// A message to show. The display bytes go to the message window as they
// are; the third one says that the map's main interpreter started it.
struct MessageRequest {
  static constexpr std::size_t kMaxChoices = 4;
  static constexpr std::size_t kStartedByMainByte = 2;

  // Raw text with control codes, first line first.
  std::vector<std::string> lines;
  // At most kMaxChoices.
  std::vector<MessageChoice> choices;
  bool number_input = false;
  std::int32_t number_variable_id = 0;
  std::int32_t digit_count = 0;
  std::int32_t cancel_kind = 0;
  std::array<std::uint8_t, 5> display{};

  friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

struct PictureInfo {
  double x = 0;
  double y = 0;
  double target_x = 0;
  double target_y = 0;
  double zoom_width = 0;
  double zoom_height = 0;
  double target_zoom_width = 0;
  double target_zoom_height = 0;
  std::int32_t frame_width = 0;
  std::int32_t frame_height = 0;
  // A name is set, or the picture carries a window.
  bool shown = false;
  // The image is still loading (never in the game state): the command
  // waits a frame.
  bool busy = false;

  friend bool operator==(const PictureInfo&, const PictureInfo&) = default;
};

// The battle information of one actor or troop member.
struct ActorBattleInfo {
  // Index = state id - 1.
  std::vector<std::int16_t> states;
  // One per database attribute.
  std::vector<std::int32_t> attribute_shifts;
  std::int32_t attack_modifier = 0;
  std::int32_t defense_modifier = 0;
  std::int32_t spirit_modifier = 0;
  std::int32_t agility_modifier = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool can_act = false;
  bool defending = false;
  bool first_battle_flag = false;
  bool hidden = false;
  bool dead = false;

  friend bool operator==(const ActorBattleInfo&, const ActorBattleInfo&) = default;
};

// The held state of 50 raw keys: MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE,
// BACKSPACE, TAB, RETURN, SHIFT, CTRL, ALT, ESCAPE, SPACE, PGUP, PGDN, ENDS,
// HOME, LEFT, UP, RIGHT, DOWN, INSERT, DEL, N0..N9, then A..S.
using KeySnapshot = std::array<std::uint8_t, 50>;

struct MoveRouteState {
  bool forced = false;
  bool finished = false;
  // Consecutive failed attempts on the current step of a route that is not
  // skippable.
  std::int32_t blocked_count = 0;

  friend bool operator==(const MoveRouteState&, const MoveRouteState&) = default;
};

struct PanoramaRequest {
  std::string name;
  std::int32_t horizontal_speed = 0;
  std::int32_t vertical_speed = 0;
  bool horizontal_scroll = false;
  bool vertical_scroll = false;
  bool horizontal_auto_scroll = false;
  bool vertical_auto_scroll = false;

  friend bool operator==(const PanoramaRequest&, const PanoramaRequest&) = default;
};

// A picture that shows one text in a window instead of an image.
struct StringPictureRequest {
  std::string text;
  // Window skin.
  std::string system_name;
  std::string font_name;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t font_size = 0;
  std::int32_t letter_spacing = 0;
  std::int32_t line_spacing = 0;
  std::int32_t message_stretch = 0;
  bool draw_frame = false;
  bool border_margin = false;
  bool draw_gradient = false;
  bool draw_shadow = false;
  bool bold = false;
  // The picture's settings; its name stays empty and its sheet is 1 x 1.
  runtime::ShowPictureParams picture;

  friend bool operator==(const StringPictureRequest&, const StringPictureRequest&) = default;
};

// A graphic named by file and cell (sprites, faces).
struct GraphicRef {
  std::string name;
  std::int32_t index = 0;

  friend bool operator==(const GraphicRef&, const GraphicRef&) = default;
};

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

struct CellRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const CellRect&, const CellRect&) = default;
};

struct CharacterLocation {
  std::int32_t map_id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const CharacterLocation&, const CharacterLocation&) = default;
};

}  // namespace corvalen::interpreter
