// The pictures by id from 1 (picture n is entry n - 1), up to
// kMaxPictureId. The list only grows, to the highest id used. Ids below 1
// or above the cap reach nothing: such requests are logged and ignored.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/pictures/game_picture.hpp"

namespace corvalen::runtime {

class GameLog;
struct GameWindows;

struct GamePictures {
  std::vector<GamePicture> list{};
  // Counted once a frame before the pictures update; saved in the
  // sprite-sheet timer of the last saved picture.
  std::int32_t frame_counter = 0;

  // The picture of `id`, growing the list with default pictures up to it;
  // none (logged) for an id below 1 or above the cap.
  GamePicture* get_picture(std::int32_t id, GameLog& log);

  void show(std::int32_t id, const ShowPictureParams& request, GameLog& log);
  void move(std::int32_t id, const MovePictureParams& request, std::int32_t engine_flags, GameLog& log);
  // Counts the frame and updates every picture.
  void update(bool on_battle, bool rules_2003, const GameConfig& config, const GameVariables& variables);

  // Empties the name and the window the picture carries; other values
  // stay. Ids outside the list do nothing.
  void erase(std::int32_t id, GameWindows& windows, GameLog& log);
  void erase_all(GameWindows& windows);
  void erase_on_map_change(GameWindows& windows);
  void erase_on_battle_end(GameWindows& windows);

  // Trades pictures a and b (each takes the id of its new place) and their
  // windows when either carries one; with one id below 1 the other picture
  // becomes a default one.
  void swap(std::int32_t a, std::int32_t b, GameWindows& windows, GameLog& log);
  // Erases picture `to`, then swaps the two.
  void move_to_id(std::int32_t from, std::int32_t to, GameWindows& windows, GameLog& log);

  // Every picture, padded with default records to the engine's minimum
  // count.
  std::vector<lcf::SavePicture> to_save(std::int32_t engine_flags, bool dynrpg) const;
  // Trailing default records are left out; the first kMaxPictureId
  // records are kept (the rest logged).
  void load_save(std::span<const lcf::SavePicture> saved, GameLog& log);

 private:
  void erase_picture(GamePicture& picture, GameWindows& windows);
};

}  // namespace corvalen::runtime
