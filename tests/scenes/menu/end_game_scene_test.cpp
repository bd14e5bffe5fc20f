/*
 * Drives the screen that asks whether to quit and checks the scene action returned, the sounds
 * played and the place and size of its windows. A case opens the scene with an EndGame request,
 * sends buttons through press and reads the windows back through as_end. Terms are set before the
 * scene is opened, and a changed question is checked by opening it again. The last case follows
 * Yes through to the audio calls and the music state kept in the game.
 */
#include "scenes/menu/end_game_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::press;
using test::run_cases;

// The cast to a reference throws std::bad_cast for any other scene type. The result is valid only
// as long as the pointer holds that scene.
EndGameScene& as_end(const std::unique_ptr<Scene>& scene) { return dynamic_cast<EndGameScene&>(*scene); }

TEST(EndGameScene, QuestionAndAnswers) {
  run_cases({
      {"the cursor on No: DECISION at once cancels and closes",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::EndGame{});
         // Index 1 is the second command, No, so a DECISION without moving the cursor does not
         // quit.
         EXPECT_EQ(as_end(scene).command_window()->index, 1);
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
       }},
      {"CANCEL closes",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::EndGame{});
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::CANCEL)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
       }},
      {"empty terms: the literal question, Yes and No; the windows centred",
       [](MenuScreen& screen) {
         lcf::Terms& terms = screen.game().database.terms;
         terms.exit_game_message.clear();
         terms.yes.clear();
         terms.no.clear();
         auto scene = screen.open(requests::EndGame{});
         const HelpWindow& help = *as_end(scene).help_window();
         EXPECT_EQ(help.text, "Are you sure you want to quit?");
         // The window is 16 wider than its text: a text 180 wide gives 196, and x is (320 - 196) /
         // 2 = 62.
         const std::int32_t width = measure_text(screen.game(), help.text).width + 16;
         EXPECT_EQ(help.width, width);
         EXPECT_EQ(help.x, (320 - width) / 2);
         EXPECT_EQ(help.y, 72);
         const CommandWindow& commands = *as_end(scene).command_window();
         EXPECT_EQ(commands.commands, (std::vector<std::string>{"Yes", "No"}));
         EXPECT_EQ(commands.x, (320 - commands.width) / 2);
         EXPECT_EQ(commands.y, 104);
       }},
      {"a question wider than 304 gives a 320-wide window at x 0; a short one 80",
       [](MenuScreen& screen) {
         screen.game().database.terms.exit_game_message = std::string(80, 'W');
         auto scene = screen.open(requests::EndGame{});
         // A text of 304 plus 16 already fills the 320 pixels, so anything wider is held at 320
         // and x becomes 0.
         EXPECT_EQ(as_end(scene).help_window()->width, 320);
         EXPECT_EQ(as_end(scene).help_window()->x, 0);
         screen.game().database.terms.exit_game_message = "?";
         scene = screen.open(requests::EndGame{});
         EXPECT_EQ(as_end(scene).help_window()->width, 80);
       }},
      {"Yes fades the music over 800 ms, records (OFF) and returns to the title",
       [](MenuScreen& screen) {
         screen.game().system.current_music.name = "Field";
         auto scene = screen.open(requests::EndGame{});
         // Moves the cursor from No up to Yes.
         press(screen, *scene, InputButton::UP);
         // Forgets the calls made so far, so the fade found below comes from the DECISION.
         screen.audio->calls.clear();
         EXPECT_TRUE(std::holds_alternative<actions::ReturnToTitle>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.game().system.current_music.name, "(OFF)");
         EXPECT_TRUE(screen.game().system.music_stopping);
         EXPECT_NE(std::ranges::find(screen.audio->calls, std::string("fade_out_bgm 800")), screen.audio->calls.end());
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
