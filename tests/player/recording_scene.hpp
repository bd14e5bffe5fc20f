// A scene that writes each protocol call it gets, with its type argument,
// into a shared log ("menu.suspend(2)"), and hands out the results, wait
// count, action and selected game a test gives it.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenes/scene.hpp"

namespace corvalen::test {

using CallLog = std::vector<std::string>;

// The defaults describe a map scene with no results, no wait and no action, so a test names just
// the fields it needs.
struct RecordingSetup {
  std::string name = {};
  runtime::SceneType type = runtime::SceneType::Map;
  std::uint8_t shop = scenes::kNoShopResult;
  std::uint8_t battle = scenes::kNoBattleResult;
  std::int32_t wait = 0;
  // The action each update returns.
  runtime::SceneAction action = runtime::scene_actions::None{};
  std::optional<std::string> selected_game = std::nullopt;
};

// update and tick_wait are counted rather than logged, and the getters leave no trace, so they do
// not clutter the expected call lists.
class RecordingScene final : public scenes::Scene {
 public:
  RecordingScene(RecordingSetup setup, CallLog& log) : setup_(std::move(setup)), log_(log) {}

  runtime::SceneType scene_type() const override { return setup_.type; }
  void start(const runtime::GameParts&) override { record("start"); }
  void resume(const runtime::GameParts&, runtime::SceneType removed) override { record("resume", removed); }
  void transition_in(const runtime::GameParts& game, runtime::SceneType previous) override {
    record("transition_in", previous);
    // The base class still runs after the call is logged, so its own transition handling is kept.
    Scene::transition_in(game, previous);
  }
  void transition_out(const runtime::GameParts& game, runtime::SceneType next) override {
    record("transition_out", next);
    Scene::transition_out(game, next);
  }
  void suspend(const runtime::GameParts&, runtime::SceneType next) override { record("suspend", next); }
  runtime::SceneAction update(const runtime::GameParts&) override {
    ++updates;
    return setup_.action;
  }
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override {
    record("draw");
    ++draws;
    // Calling an empty std::function throws, so the hook is optional.
    if (on_draw) on_draw(game, frame);
  }
  std::int32_t wait_frames() const override { return setup_.wait; }
  void tick_wait() override {
    ++ticks;
    // Counts down the same value wait_frames reports and stops at 0.
    if (setup_.wait > 0) --setup_.wait;
  }
  std::uint8_t shop_result() const override { return setup_.shop; }
  std::uint8_t battle_result() const override { return setup_.battle; }
  void receive_result(const runtime::GameParts&, runtime::SceneType removed, std::uint8_t shop,
                      std::uint8_t battle) override {
    // The order is removed type, shop result, battle result: "map.receive_result(14, 1, 255)". The
    // two bytes print as numbers.
    log_.push_back(fmt::format("{}.receive_result({}, {}, {})", setup_.name, static_cast<int>(removed), shop, battle));
  }
  // Empties the field while returning it, so a selection is handed out once.
  std::optional<std::string> take_selected_game() override { return std::exchange(setup_.selected_game, std::nullopt); }

  // Public, so a test that kept a reference can set the hook after the stack owns the scene.
  std::function<void(const runtime::GameParts&, gfx::Bitmap&)> on_draw;
  int updates = 0;
  int draws = 0;
  int ticks = 0;

 private:
  void record(std::string_view operation) { log_.push_back(fmt::format("{}.{}", setup_.name, operation)); }
  void record(std::string_view operation, runtime::SceneType type) {
    log_.push_back(fmt::format("{}.{}({})", setup_.name, operation, static_cast<int>(type)));
  }

  RecordingSetup setup_;
  // Held by reference, so the log must outlive the scene. Several scenes can share one log, which
  // shows the order of calls between them.
  CallLog& log_;
};

}  // namespace corvalen::test
