// Maniac_Save, Maniac_Load and Maniac_GetSaveInfo with real save files,
// and the calendar fields of a save title.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/image/png.hpp"
#include "interpreter/patch/maniac/save_load_commands.hpp"
#include "interpreter/patch/maniac_files_game.hpp"
#include "lcf/save/lsd.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

// Slot 2 of the running game with the title's faces.
void write_slot(FilesGame& g, std::int32_t slot, const std::vector<std::string>& faces) {
  lcf::Save save = g.state().make_save(slot, 25569.5);
  save.title.hero_level = 7;
  save.title.hero_hp = 55;
  save.title.face1_name = faces.at(0);
  save.title.face1_id = 3;
  save.title.face2_name = faces.at(1);
  save.title.face3_name = faces.at(2);
  save.title.face4_name = faces.at(3);
  const auto bytes = lcf::write_lsd(save, true, g.state().encoding);
  ASSERT_TRUE(bytes.has_value());
  g.put("save/Save0" + std::to_string(slot) + ".lsd", std::string(bytes->begin(), bytes->end()));
}

TEST(ManiacSaveStamp, CalendarFields) {
  struct Case {
    double timestamp;
    std::int32_t date;
    std::int32_t time;
  };
  const Case cases[] = {
      {25569.5, 700101, 120000},
      {25569.0 + (86400.0 - 0.4) / 86400.0, 700102, 0},  // carried to the next day
      {45730.0 + (7 * 3600 + 53 * 60 + 9) / 86400.0, 250314, 75309},
      {25568.0, 691231, 0},
      {std::nan(""), 700101, 0},
  };
  for (const auto& c : cases) {
    const auto stamp = maniac::save_stamp(c.timestamp);
    EXPECT_EQ(stamp.date, c.date) << c.timestamp;
    EXPECT_EQ(stamp.time, c.time) << c.timestamp;
  }
  // Stamps past the 64-bit seconds saturate; the sanitizers watch the
  // calendar arithmetic on them.
  for (const double extreme : {1e300, -1e300}) EXPECT_GE(maniac::save_stamp(extreme).time, 0);
}

TEST(ManiacGetSaveInfo, TitleAndFaces) {
  FilesGame g;
  const std::vector<gfx::Pixel> pixels(192 * 192, gfx::rgba(0, 0, 255, 255));
  const auto png = gfx::encode_png(192, 192, pixels, true);
  g.put("game/FaceSet/Hero.png", std::string(png->begin(), png->end()));
  write_slot(g, 2, {"Hero", "", "..\\..\\Hero", "Hero"});
  (void)g.bridge.show_picture(12, runtime::ShowPictureParams{.name = "old"});
  g.run(EventScript().Maniac_GetSaveInfo({0, 2, 20, 21, 22, 23, 0, 0, 11, 12, 13, 0}));
  EXPECT_EQ((std::vector<std::int32_t>{g.var(20), g.var(21), g.var(22), g.var(23)}),
            (std::vector<std::int32_t>{700101, 120000, 7, 55}));
  const auto& list = g.state().pictures.list;
  ASSERT_GE(list.size(), 13u);
  EXPECT_EQ(list[10].name, "..\\FaceSet\\Hero");
  EXPECT_EQ(list[10].image_width, 48);  // one of 4 x 4 cells
  EXPECT_EQ(list[10].spritesheet_frame, 3);
  EXPECT_EQ(list[11].name, "");  // face 2 is empty: erased
  EXPECT_EQ(list[12].image_width, 0);  // ".." in the face name shows nothing
}

TEST(ManiacGetSaveInfo, MissingAndDamagedSlots) {
  FilesGame g;
  g.put("save/Save03.lsd", "not a save");
  for (std::int32_t id = 20; id < 24; ++id) g.set_var(id, 9);
  g.run(EventScript().Maniac_GetSaveInfo({0, 0, 20, 21, 22, 23, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ((std::vector<std::int32_t>{g.var(20), g.var(21), g.var(22), g.var(23)}),
            (std::vector<std::int32_t>{0, 0, 0, 0}));
  g.run(EventScript().Maniac_GetSaveInfo({0, 3, 20, 21, 22, 23, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g.var(20), 8991230);
  g.run(EventScript().Maniac_GetSaveInfo({0, 4, 20, 21, 22, 23, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g.var(20), 0);
}

TEST(ManiacSaveLoad, RequestsForTheScene) {
  FilesGame g;
  write_slot(g, 2, {"", "", "", ""});
  g.put("save/Save03.lsd", "not a save");
  const auto posted = [&](const EventScript& s) {
    g.main.request = requests::None{};
    g.run(s);
    return g.main.request;
  };
  const auto save = std::get<requests::Save>(posted(EventScript().Maniac_Save({0, 4, 1, 30})));
  EXPECT_EQ(save.save_slot, 4);
  EXPECT_EQ(save.save_result_var, 30);
  // A result variable wanted, but the command stores only three parameters.
  EXPECT_EQ(std::get<requests::Save>(posted(EventScript().Maniac_Save({0, 4, 1}))).save_result_var, -1);
  EXPECT_TRUE(std::holds_alternative<requests::None>(posted(EventScript().Maniac_Save({0, 0, 0}))));
  EXPECT_EQ(std::get<requests::Load>(posted(EventScript().Maniac_Load({0, 2, 0}))).save_slot, 2);
  // A damaged slot: nothing posted, and the next command runs in the frame.
  EventScript damaged;
  damaged.Maniac_Load({0, 3, 0});
  set_var(damaged, 40, 1);
  EXPECT_TRUE(std::holds_alternative<requests::None>(posted(damaged)));
  EXPECT_EQ(g.var(40), 1);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
