/*
 * Opens the savegame import scene on a save folder with one unreadable file and checks its
 * finished report and the way out.
 */
#include "scenes/engine/import_save_scene.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuScreen;
using test::press;
using test::shows;

// Whatever lies in the save folder, the report is there at once.
TEST(ImportSaveScene, ReportsAFinishedScanAndLeavesOnEitherButton) {
  // Each button gets its own screen and scene, because either one ends the scene with a Pop.
  for (const InputButton button : {InputButton::DECISION, InputButton::CANCEL}) {
    MenuScreen screen;
    screen.save_dir.write("Save01.lsd", "not read");
    auto scene = screen.open(requests::ImportSave{});
    const auto& s = dynamic_cast<const ImportSaveScene&>(*scene);
    EXPECT_EQ(s.help_window()->text, "Import Savegame");
    // The numbers are x, y and colour of the drawn text.
    EXPECT_TRUE(shows(*s.status_window(), {"Scanning for savegames... 100%", 4, 2, 0}));
    EXPECT_TRUE(shows(*s.status_window(), {"No compatible savegames found.", 4, 20, 1}));
    EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::DOWN)));
    EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, button)));
    // A single sound for two presses: DOWN is silent, and DECISION leaves with the cancel sound
    // just as CANCEL does.
    EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
  }
}

}  // namespace
}  // namespace corvalen::scenes
