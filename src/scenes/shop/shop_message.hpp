// The shop's message box at the bottom: the shopkeeper's line from the
// chosen set of shop terms and, while greeting, the buy, sell and leave
// commands with their own cursor. Buy or sell drawn greyed are refused
// with the buzzer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

// Which text the box shows.
enum class ShopMessageKind : std::int32_t {
  Greeting = 0,
  Regreeting = 1,
  BuySelect = 2,
  BuyNumber = 3,
  Purchased = 4,
  SellSelect = 5,
  SellNumber = 6,
  Sold = 7,
};

inline constexpr std::int32_t kShopBuyCommand = 0;
inline constexpr std::int32_t kShopSellCommand = 1;
inline constexpr std::int32_t kShopLeaveCommand = 2;

struct ShopMessageWindow : Window {
  // greeting, regreeting, buy, sell, leave, buy select, buy number,
  // purchased, sell select, sell number, sold.
  std::array<std::string, 11> texts;
  // The menu's answer, read and cleared by the scene.
  bool decided = false;
  std::int32_t chosen = 0;
  ShopMessageKind kind = ShopMessageKind::Greeting;
  // 0 buy, 1 sell, 2 leave.
  std::int32_t cursor = 0;
  // The set of shop terms (0..2; others use the first).
  std::int32_t style = 0;
  bool can_buy = false;
  bool can_sell = false;

  // Copies the set's texts and draws the greeting.
  static ShopMessageWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                std::int32_t height, std::int32_t style, bool can_buy, bool can_sell);
  void refresh(const runtime::GameParts& game);
  // The window's frame, then the commands' cursor and choice while active
  // and greeting.
  void update(const runtime::GameParts& game);
  // Shows another text with `decided` cleared; active only for the
  // greetings.
  void show(const runtime::GameParts& game, ShopMessageKind shown);

 private:
  void place_cursor();
};

}  // namespace corvalen::scenes
