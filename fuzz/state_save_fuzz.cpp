// Loads arbitrary save bytes into a game built in code, as the player loads
// a save a player picked: read_lsd, GameState::load_save, 30 map frames,
// then make_save and write_lsd. A save is untrusted; whatever it holds,
// the load and the frames after it must never crash, hang or grow memory
// beyond what the save's bytes justify. Only saves the reader takes reach
// the game state, the record of reused_game_state.hpp.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "lcf/save/lsd.hpp"
#include "reused_game_state.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen;
  auto save = lcf::read_lsd(std::span<const std::uint8_t>(data, size), "windows-1252");
  if (!save) return 0;
  runtime::GameState& state = fuzz::reused_game_state();
  if (!test::install_state_game(state)) return 0;
  if (!test::load_state_game_save(state, std::move(*save))) return 0;
  for (int frame = 0; frame < 30; ++frame) state.update_map(frame % 3 == 0);
  (void)lcf::write_lsd(state.make_save(1, 0.0), true, state.encoding);
  return 0;
}
