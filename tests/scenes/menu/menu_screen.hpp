// The menu tests' game: the small game with the menu records (items,
// skills, states, terms; see menu_game.hpp) in temporary folders with
// named system sounds, and the texts windows drew, read back from their
// glyph runs.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/actors/game_actor.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/scene.hpp"
#include "scenes/screen_game.hpp"
#include "scenes/windows/base.hpp"
#include "support/game/menu_game.hpp"

namespace corvalen::scenes::test {

struct MenuScreen : ScreenGame {
  // `files`: written into the game folder first (a charset, a face set).
  explicit MenuScreen(const Files& files = {}) : ScreenGame(files) {
    EXPECT_TRUE(corvalen::test::install_menu_game(*made.state).has_value());
    name_system_sounds();
  }

  // The party holds `count` of the item.
  void give(std::int32_t item_id, std::int32_t count) {
    runtime::change_party_item_count(game().party, item_id, count, game().database, game().engine_limits);
  }
  runtime::GameActor& actor(std::int32_t id) { return game().actors[static_cast<std::size_t>(id - 1)]; }

  // The scene the request makes, started.
  std::unique_ptr<Scene> open(const runtime::SceneRequest& request);
};

// One frame with only the button pressed.
inline SceneAction press(MenuScreen& screen, Scene& scene, runtime::InputButton button) {
  screen.press({button});
  return scene.update(screen.game());
}

// A press, then the idle frames a one-row smooth scroll takes (the cursor
// does not move while it runs).
inline SceneAction press_and_settle(MenuScreen& screen, Scene& scene, runtime::InputButton button) {
  SceneAction action = press(screen, scene, button);
  for (int frame = 0; frame < 4; ++frame) {
    screen.press({});
    scene.update(screen.game());
  }
  return action;
}

inline bool pops_to_map(const SceneAction& action) {
  const auto* pop = std::get_if<runtime::scene_actions::PopTo>(&action);
  return pop && pop->type == SceneType::Map;
}

// One row of a table of cases: each runs on a fresh game.
struct MenuCase {
  const char* name;
  std::function<void(MenuScreen&)> check;
};
inline void run_cases(const std::vector<MenuCase>& cases) {
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuScreen screen;
    c.check(screen);
  }
}

// One text a window drew: where its first character lies and its colour.
struct DrawnText {
  std::string text;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t colour = 0;
  friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

inline std::vector<DrawnText> drawn_texts(const Window& window) {
  std::vector<DrawnText> texts;
  for (const GlyphRun& run : window.glyph_runs) {
    if (run.clusters.empty()) continue;
    texts.push_back({run.text, static_cast<std::int32_t>(run.clusters.front().x),
                     static_cast<std::int32_t>(run.clusters.front().y), run.colour});
  }
  return texts;
}

inline std::string describe(const std::vector<DrawnText>& texts) {
  std::string out;
  for (const DrawnText& t : texts) out += fmt::format("  \"{}\" at ({}, {}) colour {}\n", t.text, t.x, t.y, t.colour);
  return out;
}

// The window drew exactly this text at that place in that colour.
inline ::testing::AssertionResult shows(const Window& window, const DrawnText& wanted) {
  const auto texts = drawn_texts(window);
  for (const DrawnText& t : texts)
    if (t == wanted) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("no \"{}\" at ({}, {}) colour {}; drawn:\n", wanted.text,
                                                      wanted.x, wanted.y, wanted.colour)
                                       << describe(texts);
}

// The text drawn in the window with that content, when any.
inline std::optional<DrawnText> text_of(const Window& window, std::string_view text) {
  for (const DrawnText& t : drawn_texts(window))
    if (t.text == text) return t;
  return std::nullopt;
}

}  // namespace corvalen::scenes::test
