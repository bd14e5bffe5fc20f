// The kinds of screen the engine has; a scene reports its own, and the
// scene stack and the game ask which one a request leads to.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

enum class SceneType : std::uint8_t {
  Placeholder = 0,
  Title = 1,
  Map = 2,
  Menu = 3,
  Item = 4,
  Skill = 5,
  Equip = 6,
  ActorTarget = 7,
  Status = 8,
  // 9 is not used.
  Save = 10,
  Load = 11,
  EndGame = 12,
  Battle = 13,
  Shop = 14,
  NameInput = 15,
  GameOver = 16,
  Debug = 17,
  Logo = 18,
  Order = 19,
  GameBrowser = 20,
  Teleport = 21,
  Settings = 22,
  Language = 23,
  ImportSave = 24,
};

}  // namespace corvalen::runtime
