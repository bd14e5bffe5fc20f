// The key that closes a message on the demo's map does that and nothing
// else in its frame: DECISION does not talk to the ledger again, CANCEL
// does not open the menu; the next press of either works as always.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/demo_player.hpp"
#include "runtime/map/events/game_event.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/map_scene.hpp"

namespace corvalen::test {
namespace {

const scenes::MessageWindow* map_message(DemoPlayer& demo) {
  const auto* map = dynamic_cast<const scenes::MapScene*>(demo.harness().player().scenes().top());
  return map && map->message_window() ? &*map->message_window() : nullptr;
}

bool message_waits_for_a_key(DemoPlayer& demo) {
  const scenes::MessageWindow* window = map_message(demo);
  return window && window->visible && window->open_frames == 0 && window->pause;
}

// A new game, a step up beside the ledger, a turn to it and a word with
// it: its one-page message waits at its end.
void read_the_ledger(DemoPlayer& demo) {
  demo.settle_on(SceneType::Title);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  demo.wait(10);
  tap(demo, {InputButton::UP});
  demo.wait(20);
  tap(demo, {InputButton::LEFT, InputButton::DECISION});
  demo.step_until([&] { return message_waits_for_a_key(demo); });
}

std::vector<std::uint8_t> on_the_map() {
  return {static_cast<std::uint8_t>(SceneType::Title), static_cast<std::uint8_t>(SceneType::Map)};
}

struct ClosingKey {
  InputButton key;
  // What the next press of the key brings: the ledger's message again, or
  // the menu.
  bool talks_again;
};

// The ledger's message closed with the key, then the key pressed again.
void close_and_press_again(const ClosingKey& c) {
  DemoPlayer demo;
  read_the_ledger(demo);
  runtime::GameState& game = demo.game();
  const runtime::GameEvent* ledger = game.map.find_event(demo::kLedgerEvent);
  ASSERT_NE(ledger, nullptr);

  demo.press(c.key);
  EXPECT_EQ(demo.harness().scene_types(), on_the_map());
  EXPECT_FALSE(game.message.is_active()) << "the message ends in this frame";
  EXPECT_FALSE(ledger->starting) << "the closing press talked to the ledger again";
  EXPECT_FALSE(game.map.player.menu_calling) << "the closing press called the menu";
  // The window closes, and nothing else came of the press.
  demo.wait(30);
  ASSERT_EQ(demo.harness().scene_types(), on_the_map());
  EXPECT_FALSE(game.message.is_active());
  EXPECT_FALSE(map_message(demo)->visible);

  if (c.talks_again) {
    tap(demo, {InputButton::DECISION});
    demo.step_until([&] { return message_waits_for_a_key(demo); });
  } else {
    go(demo, {InputButton::CANCEL}, SceneType::Menu);
  }
}

TEST(DemoMessageKeys, TheKeyThatClosesAMessageIsUsedOnce) {
  for (const ClosingKey c : {ClosingKey{InputButton::DECISION, true}, ClosingKey{InputButton::CANCEL, false}}) {
    SCOPED_TRACE(c.talks_again ? "DECISION" : "CANCEL");
    close_and_press_again(c);
  }
}

}  // namespace
}  // namespace corvalen::test
