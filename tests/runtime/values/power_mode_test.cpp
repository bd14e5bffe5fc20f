/*
 * Tests power mode, where writing certain low variables acts as a port to the engine: variable 1
 * answers requests, 2 and 3 give the pointer, 4 gives keys and 5 to 7 do maths. A write is two
 * steps, first the variable and then store_power_mode_input, which reads the value back and
 * replaces it with the answer. The last test covers the encounter alert, which stores a troop id
 * in a variable instead of starting a battle.
 */
#include <gtest/gtest.h>

#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/values/encounter_alert.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {
namespace {

class PowerModeTest : public ::testing::Test {
 protected:
  PowerModeTest() {
    config.power_mode_2003.value = 1;
    variables.reset({-9999999, 9999999});
  }

  // Writes the variable first because the port call reads its request from there. The result is
  // the port's answer, 0 when nothing was asked.
  std::int32_t write(std::int32_t id, std::int32_t value, bool save_exists = false) {
    variables.set(id, value);
    return variables.store_power_mode_input(id, config, input, save_exists);
  }

  GameConfig config;
  GameVariables variables;
  InputState input;
};

TEST_F(PowerModeTest, BootSetsNewGameAndTheSaveFlag) {
  EXPECT_TRUE(apply_power_mode_boot(config, variables, true));
  EXPECT_TRUE(config.new_game.value);
  EXPECT_EQ(variables.get(1), 1);

  GameConfig locked;
  locked.power_mode_2003.value = 2;
  locked.new_game.locked = true;
  GameVariables none;
  // The boot still reports true, but a locked setting keeps its value. Variable 1 is written even
  // though the answer is 0, so the store grows to one value.
  EXPECT_TRUE(apply_power_mode_boot(locked, none, false));
  EXPECT_FALSE(locked.new_game.value);
  EXPECT_EQ(none.values().size(), 1u);

  GameConfig off;
  GameVariables untouched;
  EXPECT_FALSE(apply_power_mode_boot(off, untouched, true));
  EXPECT_TRUE(untouched.values().empty());
}

TEST_F(PowerModeTest, VariableOneAnswersRequestsAndTellsWhetherASaveExists) {
  EXPECT_EQ(write(1, 254), 2);
  EXPECT_EQ(variables.get(1), 0);
  EXPECT_EQ(write(1, 255, true), 1);
  EXPECT_EQ(variables.get(1), 1);
  EXPECT_EQ(write(1, 255, false), 0);
  // 17 is no request and returns 0, yet it is overwritten too: variable 1 ends as 1 because a save
  // exists.
  EXPECT_EQ(write(1, 17, true), 0);
  EXPECT_EQ(variables.get(1), 1);
}

TEST_F(PowerModeTest, PointerAndKeys) {
  input.mouse_x = 31;
  input.mouse_y = 47;
  // One write to variable 3 fills two variables: x goes to 2 and y to 3.
  write(3, 0);
  EXPECT_EQ(variables.get(2), 31);
  EXPECT_EQ(variables.get(3), 47);

  input.raw[InputState::index(RawKey::B)] = 1;
  write(4, 0);
  EXPECT_EQ(variables.get(4), 66);  // 'B'
  input.raw[InputState::index(RawKey::RSHIFT)] = 1;
  // B is still down, but the answer is 16 for the shift key and not 66.
  write(4, 0);
  EXPECT_EQ(variables.get(4), 16);
  write(4, 16);
  EXPECT_EQ(variables.get(4), 16);  // still held
  input.raw[InputState::index(RawKey::RSHIFT)] = 0;
  // Writing a key's code asks about that key alone: with shift released the answer is 0, although
  // B is still down.
  write(4, 16);
  EXPECT_EQ(variables.get(4), 0);
  write(4, 300);
  EXPECT_EQ(variables.get(4), 0);
}

TEST_F(PowerModeTest, MathsPort) {
  variables.set(6, 0);
  write(5, 2);
  // The root of 2 is 1.414213...; the whole part goes to variable 5 and the millionths to 6.
  write(7, 3);
  EXPECT_EQ(variables.get(5), 1);
  EXPECT_EQ(variables.get(6), 414213);

  variables.set(5, 90);
  // The sine of 90 degrees comes as 1000000 millionths in variable 6, with 0 in 5, and is not
  // split like the root.
  write(7, 1);
  EXPECT_EQ(variables.get(6), 1000000);
  EXPECT_EQ(variables.get(5), 0);

  variables.set(5, 7);
  variables.set(6, 2);
  // 7 / 2 = 3.5: here variable 6 is the divisor before it takes the 500000 millionths.
  write(7, 4);
  EXPECT_EQ(variables.get(5), 3);
  EXPECT_EQ(variables.get(6), 500000);

  variables.set(5, -4);
  write(7, 3);  // the root of a negative number gives 0
  EXPECT_EQ(variables.get(5), 0);
  EXPECT_EQ(variables.get(6), 0);

  variables.set(5, 45);
  write(7, 2);
  EXPECT_EQ(variables.get(6), 999999);  // tan(45 degrees) rounds just below 1

  GameVariables short_store;
  short_store.reset({-9999999, 9999999});
  short_store.set(5, 2);
  short_store.set(6, 0);
  // Variable 7 was never written, so this store ends at id 6 and nothing is computed.
  EXPECT_EQ(short_store.store_power_mode_input(7, config, input, false), 0);
  EXPECT_EQ(short_store.get(5), 2);
}

TEST_F(PowerModeTest, NothingWhileTheSettingIsOff) {
  config.power_mode_2003.value = 0;
  EXPECT_EQ(write(1, 254), 0);
  EXPECT_EQ(variables.get(1), 254);
  input.mouse_x = 5;
  write(3, 9);
  EXPECT_EQ(variables.get(2), 0);
}

TEST(EncounterAlert, StoresTheTroopInsteadOfABattle) {
  GameConfig config;
  GameVariables variables;
  variables.reset({-100, 100});
  GameSwitches switches;
  EXPECT_FALSE(store_encounter_alert(7, config, variables, switches));
  EXPECT_TRUE(variables.values().empty());

  config.encounter_alert_var.value = 4;
  // With a variable set, the call returns true and the troop id goes through the store's range:
  // 700 becomes 100. No switch is configured yet, so none is created.
  EXPECT_TRUE(store_encounter_alert(700, config, variables, switches));
  EXPECT_EQ(variables.get(4), 100);
  EXPECT_EQ(switches.size(), 0u);

  config.encounter_alert_switch.value = 3;
  EXPECT_TRUE(store_encounter_alert(7, config, variables, switches));
  EXPECT_EQ(variables.get(4), 7);
  EXPECT_TRUE(switches.get(3));
}

}  // namespace
}  // namespace corvalen::runtime
