// End to end: one autorun common event of the party game that runs every
// command of the table except the patch dialects' own, each with sensible
// parameters, started the way the map scene starts it. It must reach idle
// without the interpreter warning about anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_script_fixture.hpp"
#include "lcf/database/database.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

// The autorun runs while this switch is ON and turns it off when done.
constexpr std::int32_t kAutorunSwitch = 9;
constexpr std::int32_t kAutorunId = 1;
constexpr std::int32_t kCalledId = 2;

lcf::CommonEvent common_event(std::int32_t id, std::int32_t trigger, std::vector<lcf::EventCommand> commands) {
  lcf::CommonEvent made;
  made.id = id;
  made.trigger = trigger;
  made.switch_flag = trigger == 3;
  made.switch_id = kAutorunSwitch;
  made.event_commands = std::move(commands);
  return made;
}

// Messages, choices, number input, switches, variables, timers and flow.
void message_and_flow(EventScript& s) {
  s.MessageOptions({0, 2, 0, 0});
  s.ChangeFaceGraphic({0, 0, 0}, "Face");
  s.ShowMessage({}, "Hello").ShowMessage_2({}, "second line");
  s.choice({"Yes", "No"}, 2, {[](EventScript& b) { set_var(b, 30, 1); }, [](EventScript& b) { set_var(b, 30, 2); }});
  s.InputNumber({3, 31});
  s.ControlSwitches({0, 1, 1, 0});
  s.ControlVars({0, 32, 32, 0, 0, 7});
  s.TimerOperation({0, 0, 0, 30, 0, 0});
  s.TimerOperation({1, 0, 0, 0, 0, 0});
  s.TimerOperation({2, 0, 0, 0, 0, 0});
  s.branch({0, 1, 0}, [](EventScript& b) { set_var(b, 33, 1); }, [](EventScript& b) { set_var(b, 33, 2); });
  s.Label({1});
  s.loop({}, [](EventScript& b) { b.BreakLoop(); });
  s.JumpToLabel({2});
  s.Label({2});
  s.CallCommonEvent({kCalledId});
  s.CallEvent({0, kCalledId, 0});
  s.Comment({}, "a note").Comment_2({}, "its second line");
  s.Wait({1});
}

// Gold, items, members, actors and the 2003 party commands.
void party(EventScript& s) {
  s.ChangeGold({0, 0, 500});
  s.ChangeItems({0, 0, test::party_item::kSword, 0, 2});
  s.ChangePartyMembers({0, 0, 3});
  s.ChangeExp({0, 0, 0, 0, 10, 0});
  s.ChangeLevel({1, 1, 0, 0, 1, 1});
  s.ChangeParameters({0, 0, 0, 0, 0, 5});
  s.ChangeSkills({1, 1, 0, 0, 2});
  s.ChangeEquipment({1, 1, 0, 0, test::party_item::kSword});
  s.ChangeEquipment({1, 1, 1, 0, 0});
  s.ChangeHP({0, 0, 1, 0, 5, 0});
  s.ChangeSP({0, 0, 1, 0, 1});
  s.ChangeCondition({0, 0, 0, test::party_state::kPower});
  s.ChangeCondition({0, 0, 1, test::party_state::kPower});
  s.FullHeal({0, 0});
  s.SimulatedAttack({1, 1, 20, 50, 0, 0, 1, 34});
  s.ChangeHeroName({1}, "Zed");
  s.ChangeHeroTitle({1}, "Knight");
  s.ChangeSpriteAssociation({1, 2, 0}, "Chara");
  s.ChangeActorFace({1, 3}, "Faces");
  s.ChangeClass({1, 1, 1, 0, 0, 0, 0});
  s.ChangeBattleCommands({1, 1, 1, 1});
  s.EnableCombo({1, 1, 2});
}

// System settings, scenes, shops, inns and battles.
void system_and_scenes(EventScript& s) {
  s.ChangeVehicleGraphic({0, 1}, "Boat");
  s.ChangeSystemBGM({0, 0, 100, 50}, "Battle");
  s.ChangeSystemSFX({0, 100, 100, 50}, "Cursor");
  s.ChangeSystemGraphics({0, 0}, "System");
  s.ChangeScreenTransitions({0, 1});
  s.encounter({0, test::kPartyGameTroopId, 0, 0, 0, 0, 0, 1, 0, 0}, [](EventScript& b) { set_var(b, 35, 1); },
              [](EventScript& b) { set_var(b, 35, 2); }, [](EventScript& b) { set_var(b, 35, 3); });
  s.shop({0, 0, 0, 0, test::party_item::kSword}, [](EventScript& b) { set_var(b, 36, 1); },
         [](EventScript& b) { set_var(b, 36, 2); });
  s.inn({0, 10, 1}, [](EventScript& b) { set_var(b, 37, 1); }, [](EventScript& b) { set_var(b, 37, 2); });
  s.EnterHeroName({1, 0, 0});
  s.ChangeEncounterSteps({25});
  s.TeleportTargets({0, 1, 4, 4, 0, 0});
  s.ChangeTeleportAccess({1});
  s.EscapeTarget({1, 5, 5, 0, 0});
  s.ChangeEscapeAccess({1});
  s.ChangeSaveAccess({1});
  s.ChangeMainMenuAccess({1});
  s.OpenSaveMenu();
  s.OpenMainMenu();
  s.OpenLoadMenu();
  s.OpenVideoOptions();
  s.ToggleAtbMode();
  s.ToggleFullscreen();
}

// The map, its events and movement.
void map_and_movement(EventScript& s) {
  s.Teleport({1, 6, 6});
  s.MemorizeLocation({11, 12, 13});
  s.RecallToLocation({11, 12, 13});
  s.SetVehicleLocation({0, 0, 1, 3, 3});
  s.EnterExitVehicle();
  s.ChangeEventLocation({1, 0, 2, 2});
  s.TradeEventLocations({1, 2});
  s.StoreTerrainID({0, 5, 5, 38});
  s.StoreEventID({0, 5, 5, 39});
  s.PlayerVisibility({1});
  s.FlashSprite({1, 31, 15, 0, 20, 15, 0});
  s.MoveEvent({1, 4, 0, 1, 11});
  // The world does not move here: halting first lets the wait for routes
  // end at once.
  s.HaltAllMovement();
  s.ProceedWithMovement();
  s.ChangeMapTileset({1});
  s.ChangePBG({0, 0, 0, 0, 0, 0}, "Sky");
  s.TileSubstitution({0, 1, 2});
}

// Screen, pictures and audio.
void screen_and_audio(EventScript& s) {
  s.EraseScreen({0});
  s.ShowScreen({0});
  s.TintScreen({100, 80, 80, 100, 10, 0});
  s.FlashScreen({31, 31, 31, 20, 5, 0, 0});
  s.ShakeScreen({5, 5, 3, 0});
  s.PanScreen({0});
  s.PanScreen({1});
  s.WeatherEffects({0, 0});
  s.ShowPicture({1, 0, 160, 120, 0, 100, 10, 1, 90, 100, 100, 100, 0, 0, 20}, "Pic");
  s.MovePicture({1, 0, 160, 120, 0, 100, 10, 0, 90, 100, 100, 100, 0, 0, 5, 0});
  s.ErasePicture({1});
  s.ShowBattleAnimation({1, 1, 0, 0});
  s.PlayBGM({0, 90, 100, 50}, "Town");
  s.FadeOutBGM({1000});
  s.MemorizeBGM();
  s.PlayMemorizedBGM();
  s.PlaySound({80, 100, 50}, "Cursor");
  s.PlayMovie({0, 0, 0, 320, 240}, "Intro");
  s.KeyInputProc({40, 0, 1, 1, 1});
}

// The battle commands, which outside a battle change nothing.
void battle(EventScript& s) {
  s.ForceFlee({0, 0, 0});
  s.ChangeMonsterHP({0, 0, 0, 1, 0});
  s.ChangeMonsterMP({0, 0, 0, 1});
  s.ChangeMonsterCondition({0, 0, test::party_state::kStop});
  s.ShowHiddenMonster({0});
  s.ChangeBattleBG({}, "Grass");
  s.ShowBattleAnimation_B({1, 0, 0});
  s.ConditionalBranch_B({0, 1, 0, 0, 0});
  s.raw(static_cast<std::int32_t>(CommandKind::END), {}, {}, 1);
  s.ElseBranch_B();
  s.raw(static_cast<std::int32_t>(CommandKind::END), {}, {}, 1);
  s.EndBranch_B();
  s.TerminateBattle();
}

// The engine extension commands.
void extensions(EventScript& s) {
  s.CExt_TriggerEventAt({0, 4, 0, 8, 1});
  s.CExt_Pathfinder({0, 1, 0, 6, 0, 8, 0, 100, 0, -1, 0, 0, 0});
  s.CExt_CallMovementAction({1, 2});
  // The player has no route of its own: the wait ends at once.
  s.CExt_WaitForSingleMovement({0, 10001, 0, 5, 0, 40});
  s.CExt_AnimateVariable({1});
  s.CExt_SetInterpreterFlag({0, 1}, "maniac");
  s.CExt_ProcessJson({0, 6, 1, 41, 0, 1, 0, 5, 0, 2, 0}, "/a");
  s.CExt_CloneMapEvent({0, 0, 0, 1, 0, 3, 0, 3, 0, 42});
  s.CExt_DestroyMapEvent({0, 1});
  s.CExt_StringPictureMenu({4});
}

// The whole autorun; the game-ending commands come last so that what they
// post is served after everything else ran.
std::vector<lcf::EventCommand> every_command() {
  EventScript s;
  message_and_flow(s);
  party(s);
  system_and_scenes(s);
  map_and_movement(s);
  screen_and_audio(s);
  battle(s);
  extensions(s);
  s.EraseEvent();
  s.ControlSwitches({0, kAutorunSwitch, kAutorunSwitch, 1});
  s.GameOver();
  s.ReturntoTitleScreen();
  s.ExitGame();
  s.EndEventProcessing();
  return s.build();
}

TEST(AllCommandsGame, TheAutorunHoldsEveryCommandButThePatchCommands) {
  std::set<std::int32_t> codes;
  for (const auto& command : every_command()) codes.insert(command.code);
  for (const CommandInfo& info : command_table()) {
    if (info.name.starts_with("Maniac_")) continue;
    EXPECT_TRUE(codes.contains(static_cast<std::int32_t>(info.kind))) << info.name;
  }
}

TEST(AllCommandsGame, AnAutorunOfEveryCommandReachesIdleWithoutAWarning) {
  GameScriptFixture f;
  auto& state = f.state();
  EventScript called;
  set_var(called, 43, 1);
  state.database.commonevents = {common_event(kAutorunId, 3, every_command()),
                                 common_event(kCalledId, 5, called.build())};
  state.map.reset_common_event_slots(state.database);
  state.switches.set(kAutorunSwitch, true);
  state.game_config.extended.value = true;
  f.window.script(1, 0);
  f.scenes.script_shop(true);
  f.scenes.script_battle(0);

  ASSERT_TRUE(f.interpreter.start_triggered_event(state));
  if (!f.run_to_end(2000)) {
    const ExecutionFrame& top = f.interpreter.stack.back();
    FAIL() << "still running command " << top.current_command << " of depth " << f.interpreter.stack.size();
  }

  std::vector<std::string> warnings;
  for (const auto& record : state.log.records()) {
    if (record.level == lcf::LogLevel::Warning && record.text.starts_with("[interp]")) warnings.push_back(record.text);
  }
  EXPECT_EQ(warnings, std::vector<std::string>{});
  // Every part ran: the called common event, the choice, the battle, the
  // shop and the inn took their first case, the wait for the player's
  // movement reported it done, and the autorun switched itself off.
  EXPECT_EQ(f.var(43), 1);
  EXPECT_EQ(f.var(30), 1);
  EXPECT_EQ(f.var(35), 1);
  EXPECT_EQ(f.var(36), 1);
  EXPECT_EQ(f.var(37), 1);
  EXPECT_EQ(f.var(40), 1);
  EXPECT_FALSE(state.switches.get(kAutorunSwitch));
  EXPECT_FALSE(f.interpreter.start_triggered_event(state));
}

// A battle command that reaches the map (a common event called there) ends
// nothing; the event goes on instead of running it again every frame.
TEST(AllCommandsGame, TerminateBattleOnTheMapMovesOn) {
  GameScriptFixture f;
  EventScript script;
  script.TerminateBattle();
  set_var(script, 1, 5);
  f.start(script);
  EXPECT_TRUE(f.run_to_end(5));
  EXPECT_EQ(f.var(1), 5);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
