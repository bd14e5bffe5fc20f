// What the demo's soldier battle leaves when played through the player, in
// either engine's form: the frames taken on the way, the soldier's answer
// on the map and a digest of the game state; and the checks that two runs
// of one battle, or a recorded run and its replay, are alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "player/demo_player.hpp"
#include "support/game/state_digest.hpp"

namespace corvalen::test {

// Frames a whole battle may take before a test gives up on it.
inline constexpr int kBattleFrameLimit = 6000;

enum class PartyChoice : std::uint8_t { Fight, Escape };

struct BattleRun {
  std::vector<Frame> frames;
  std::uint64_t digest = 0;
  // The message the map shows after the battle.
  std::string reply;
  // What the battle's event message window showed, as published.
  std::set<std::string> battle_messages;
};

// The text the top scene publishes under `id`; empty when none.
inline std::string text_block(DemoPlayer& demo, const std::string& id) {
  std::vector<gfx::TextLayoutBlock> blocks;
  demo.harness().player().scenes().top()->publish_text_layout(blocks);
  for (const gfx::TextLayoutBlock& block : blocks) {
    if (block.block_id == id) return block.utf8_text;
  }
  return {};
}

// Back on the map with the soldier's answer typed out: its text.
inline std::string reply_on_the_map(DemoPlayer& demo) {
  demo.settle_on(SceneType::Map);
  demo.wait(60);
  return text_block(demo, "dialogue-0");
}

inline void expect_same_frames(const BattleRun& first, const BattleRun& second) {
  ASSERT_EQ(second.frames.size(), first.frames.size());
  for (std::size_t i = 0; i < first.frames.size(); ++i) {
    EXPECT_TRUE(second.frames[i].pixels == first.frames[i].pixels) << first.frames[i].behaviour;
  }
  EXPECT_EQ(second.digest, first.digest);
}

// An escape recorded, then replayed from the recording: the same frames
// and state, and the soldier's answer to it. `Battle` is a demo battle
// player of one form: built from more options, it meets the soldier, waits
// for the party command, plays the battle out and tells its scene (none
// once the battle is gone).
template <typename Battle>
void expect_a_recorded_escape_replays_alike() {
  TempDir dir;
  const std::string recording = dir / "battle.log";
  const auto to_the_party_command = [](Battle& b, BattleRun& run) {
    b.meet_the_soldier();
    b.wait_for_party_command();
    run.frames.push_back(b.demo().capture("party command"));
  };
  const auto back_on_the_map = [](Battle& b, BattleRun& run) {
    run.reply = reply_on_the_map(b.demo());
    run.frames.push_back(b.demo().capture("after the escape"));
    run.digest = state_digest(b.game());
  };
  BattleRun recorded;
  {
    Battle b({"--record-input", recording});
    to_the_party_command(b, recorded);
    b.play_out(PartyChoice::Escape);
    back_on_the_map(b, recorded);
    std::ofstream(recording, std::ios::binary) << b.game().input.recording_text();
  }
  EXPECT_EQ(recorded.reply, demo::kEscapeReply);

  // The replay's own input drives it: the presses of the script are
  // ignored while a replay runs.
  Battle replay({"--replay-input", recording});
  BattleRun replayed;
  to_the_party_command(replay, replayed);
  replay.demo().step_until([&] { return replay.battle() == nullptr; });
  back_on_the_map(replay, replayed);
  expect_same_frames(recorded, replayed);
  EXPECT_EQ(replayed.reply, recorded.reply);
}

}  // namespace corvalen::test
