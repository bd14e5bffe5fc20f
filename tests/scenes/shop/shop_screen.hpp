// The shop tests' game: the menu tests' small game with the first set of
// shop terms named after their kind, prices on the items, and a charset
// "Hero" whose every 24 x 32 cell is one colour that tells the cell: red
// the cell's column, green its row.
#pragma once

#include <memory>
#include <vector>

#include "runtime/scene/scene_request.hpp"
#include "scenes/menu/menu_screen.hpp"
#include "scenes/shop/shop_scene.hpp"

namespace corvalen::scenes::test {

namespace item = corvalen::test::menu_item;

// The colour of the charset cell at (column, row), opaque.
constexpr std::uint32_t cell_colour(std::uint32_t column, std::uint32_t row) {
  return column | (row << 8) | (200u << 16) | (255u << 24);
}

inline std::string cell_charset() {
  std::vector<std::uint32_t> pixels(288 * 256);
  for (std::uint32_t y = 0; y < 256; ++y)
    for (std::uint32_t x = 0; x < 288; ++x) pixels[y * 288 + x] = cell_colour(x / 24, y / 32);
  const auto bytes = corvalen::test::encode_png(corvalen::test::rgba_png(288, 256, pixels));
  EXPECT_TRUE(bytes.has_value());
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct ShopScreen : MenuScreen {
  ShopScreen() : MenuScreen({{"CharSet/Hero.png", cell_charset()}}) {
    lcf::Terms& t = game().database.terms;
    t.shop_greeting1 = "Greeting";
    t.shop_regreeting1 = "Regreeting";
    t.shop_buy1 = "Buy";
    t.shop_sell1 = "Sell";
    t.shop_leave1 = "Leave";
    t.shop_buy_select1 = "Buy what?";
    t.shop_buy_number1 = "How many?";
    t.shop_purchased1 = "Purchased";
    t.shop_sell_select1 = "Sell what?";
    t.shop_sell_number1 = "How many to sell?";
    t.shop_sold1 = "Sold";
    t.equipped_items = "Worn";
    game().party.gold = 500;
  }

  lcf::Item& record(std::int32_t id) { return game().database.items[static_cast<std::size_t>(id - 1)]; }
  void price(std::int32_t id, std::int32_t value) { record(id).price = value; }

  // A started shop.
  std::unique_ptr<ShopScene> shop(std::vector<std::int32_t> goods, bool can_buy = true, bool can_sell = true) {
    auto scene = std::make_unique<ShopScene>(std::move(goods), 0, can_buy, can_sell);
    scene->start(game());
    take_sounds();
    return scene;
  }
  // One frame with only the button pressed (or held: repeated only).
  SceneAction press_on(Scene& scene, runtime::InputButton button) {
    press({button});
    return scene.update(game());
  }
  SceneAction hold_on(Scene& scene, runtime::InputButton button) {
    hold(button);
    return scene.update(game());
  }
  // A frame without input.
  SceneAction idle(Scene& scene) {
    press({});
    return scene.update(game());
  }
};

struct ShopCase {
  const char* name;
  std::function<void(ShopScreen&)> check;
};
inline void run_shop_cases(const std::vector<ShopCase>& cases) {
  for (const ShopCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShopScreen screen;
    c.check(screen);
  }
}

}  // namespace corvalen::scenes::test
