/*
 * Builds the player that the host-interface tests run: a headless one on a fake clock, whose
 * recording scene notes the keys of each update and answers with quit or nothing.
 */
#include "ios/c_api/runtime_fixture.hpp"

#include "gfx/context/graphics_context.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::ios::test {

runtime::SceneAction RecordingScene::update(const runtime::GameParts& game) {
  seen.push_back(game.input.raw);
  // The update is already counted here, so `quit_on` 1 quits on the first one; the default -1
  // equals no size.
  if (static_cast<std::int32_t>(seen.size()) == quit_on) return runtime::scene_actions::Quit{};
  return runtime::scene_actions::None{};
}

void RecordingScene::draw(const runtime::GameParts&, gfx::Bitmap& frame) {
  for (gfx::Pixel& pixel : frame.pixels()) pixel = color;
}

RecordingScene& RuntimeTest::attach_player(RuntimeHandle& handle, std::vector<std::string> extra_args) {
  HostRuntime& runtime = runtime_of(handle);
  std::vector<std::string> args = {"corvalen-player", "--headless"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::unique_ptr<player::Player> player = player::Player::from_args(args, std::make_unique<corvalen::test::FakeClock>());
  auto scene = std::make_unique<RecordingScene>();
  // Taken before the move below empties `scene`; the scene stack owns the object afterwards.
  RecordingScene& result = *scene;
  player->scenes().push(player->game(), std::move(scene));
  // No fade-in: the scene updates and shows from the first step.
  runtime::GameParts(player->game()).graphics.transition = gfx::Transition{};
  runtime.run_player(std::move(player));
  return result;
}

}  // namespace corvalen::ios::test
