// What the scenes and their windows read and write of the running game:
// the graphics, the game files, the database, the saved system settings,
// the input of the frame, the message mailbox and the variables, and the
// few values of the map, the party and the launch they look at. The owner
// of the game builds one over its records for each update.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/context/graphics_context.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/values/game_variables.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes {

// The values of the game that are not records of their own.
struct GameFields {
  std::int32_t screen_width = 320;
  std::int32_t screen_height = 240;
  // runtime::engine_flags bits.
  std::int32_t engine_flags = 2;
  char32_t escape_char = U'\\';
  bool battle_active = false;
  bool test_play = false;
  // Maniac game options 1 (message fast forward) and 4 (MOUSE_LEFT
  // confirms).
  bool game_option1 = false;
  bool game_option4 = false;
  std::int32_t party_gold = 0;
  // The player character's screen y (top of its cell, without the jump)
  // and the map it stands on.
  std::int32_t player_screen_y = 0;
  std::int32_t map_height = 0;
  bool map_loops_vertically = false;
  // Written by the windows.
  bool map_need_refresh = false;
  gfx::Pixel background_colour = 0xFF000000;
  std::string current_system_graphic;
};

struct GameView {
  gfx::GraphicsContext& graphics;
  const vfs::GameFileSystem& files;
  const lcf::Database& database;
  lcf::SaveSystem& save_system;
  runtime::InputState& input;
  runtime::GameMessage& message;
  runtime::GameVariables& variables;
  const runtime::GameConfig& config;
  GameFields& fields;
  // The game's audio; none: silence.
  const runtime::SoundContext* sound = nullptr;
};

}  // namespace corvalen::scenes
