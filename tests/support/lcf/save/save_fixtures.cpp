/*
 * Assembles a whole save from the tables and records of its sections and hands it out as LSD
 * bytes, as XML text and as a record. Both stored forms come from one pass of the section table
 * through record_fixture, so they cannot drift apart, while the record is put together separately
 * from the nondefault_ functions. The extension section is written out here twice, as a table and
 * as a record, so a changed value must be changed in both. Results are built anew on each call,
 * with nothing kept in between.
 */
#include "support/lcf/save/save_fixtures.hpp"

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_event_fixtures.hpp"
#include "support/lcf/save/save_party_fixtures.hpp"
#include "support/lcf/save/save_system_fixtures.hpp"

namespace corvalen::test {
namespace {

// Names and values pair up by position, so the two arrays must keep the same length and order. The
// value arrays serve the table and the record alike, which keeps those in step.
constexpr std::array<std::string_view, 4> kTextFlagNames = {"draw_gradient", "draw_shadow", "bold", "italic"};
constexpr std::array<bool, 4> kTextFlags = {false, false, true, true};
constexpr std::array<std::string_view, 2> kWindowFlagNames = {"draw_frame", "border_margin"};
constexpr std::array<bool, 2> kWindowFlags = {false, false};

// A window's texts: a count, then each text's chunks and 0 without an
// element id; in XML one "SaveCExtText" per text.
FixtureField texts_field(std::span<const std::vector<FixtureField>> texts) {
  LcfBuilder data;
  // Counts texts, not bytes: the fixture window holds two, so 2 comes first and two closed runs of
  // chunks follow.
  data.ber(static_cast<std::uint32_t>(texts.size()));
  std::string items;
  for (const auto& text : texts) {
    const RecordFixture fixture = record_fixture(text);
    data.raw(fixture.lcf);
    items += xml_element("SaveCExtText", fixture.xml);
  }
  return {1, "texts", std::move(data), std::move(items)};
}

// A second text holding only a text, and a second window holding only a
// width, so the lists hold more than one element.
lcf::SaveCExtText second_text() { return {.text = "b"}; }
// Its counterpart in the table is the element with id 9 in save_cext_data_fields; the two have to
// change together.
lcf::SaveCExtWindow second_window() { return {.id = 9, .width = 16}; }

}  // namespace

// Listed by rising chunk number, since the order here is the order of the bytes. A new field goes
// in at its number, and its value into nondefault_save_cext_data as well.
std::vector<FixtureField> save_cext_text_fields() {
  return {
      text_field(1, "text", "Hello \u3042"),
      int_field(2, "position_x", -4),
      int_field(3, "position_y", 7),
      text_field(4, "font_name", "Mincho"),
      int_field(5, "font_size", 0),
      int_field(6, "letter_spacing", 2),
      int_field(7, "line_spacing", -1),
      bit_flags_field(8, "flags", "SaveCExtText_Flags", kTextFlagNames, kTextFlags),
  };
}

std::vector<FixtureField> save_cext_window_fields() {
  // The second entry mirrors second_text. The fields it leaves out have no chunk, so a reader must
  // fill them with their defaults.
  const std::vector<FixtureField> texts[] = {save_cext_text_fields(), {text_field(1, "text", "b")}};
  return {
      texts_field(texts),
      int_field(2, "width", 320),
      int_field(3, "height", 80),
      text_field(4, "system_name", "System2"),
      int_field(5, "message_stretch", 1),
      bit_flags_field(6, "flags", "SaveCExtWindow_Flags", kWindowFlagNames, kWindowFlags),
  };
}

std::vector<FixtureField> save_cext_data_fields() {
  // The second window has no texts chunk at all, which must read as the empty list in
  // second_window.
  const FixtureElement windows[] = {{3, save_cext_window_fields()}, {9, {int_field(2, "width", 16)}}};
  return {
      int_field(1, "version", 810),
      int_field(2, "codepage", 65001),
      list_field(100, "windows", "SaveCExtWindow", windows),
  };
}

lcf::SaveCExtData nondefault_save_cext_data() {
  const lcf::SaveCExtText text{
      .text = "Hello \u3042",
      .position_x = -4,
      .position_y = 7,
      .font_name = "Mincho",
      .font_size = 0,
      .letter_spacing = 2,
      .line_spacing = -1,
      .flags = kTextFlags,
  };
  const lcf::SaveCExtWindow window{
      .id = 3,
      .texts = {text, second_text()},
      .width = 320,
      .height = 80,
      .system_name = "System2",
      .message_stretch = 1,
      .flags = kWindowFlags,
  };
  return {.version = 810, .codepage = 65001, .windows = {window, second_window()}};
}

std::vector<FixtureField> save_section_fields() {
  // The record supplies the ids of the list elements, so picture 7, actor 2, target 5 and common
  // event 3 need not be repeated here. The [0] below relies on nondefault_save putting one element
  // in each of these lists.
  const lcf::Save save = nondefault_save();
  const FixtureElement pictures[] = {{save.pictures[0].id, save_picture_fields()}};
  const FixtureElement actors[] = {{save.actors[0].id, save_actor_fields()}};
  const FixtureElement targets[] = {{save.targets[0].id, save_target_fields()}};
  const FixtureElement common_events[] = {{save.common_events[0].id, save_common_event_fields()}};
  // The three vehicles share one table, so chunks 105 to 107 differ by number and XML name alone.
  return {
      record_field(100, "title", "SaveTitle", save_title_fields()),
      record_field(101, "system", "SaveSystem", save_system_fields()),
      record_field(102, "screen", "SaveScreen", save_screen_fields()),
      list_field(103, "pictures", "SavePicture", pictures),
      record_field(104, "party_location", "SavePartyLocation", save_party_location_fields()),
      record_field(105, "boat_location", "SaveVehicleLocation", save_vehicle_location_fields()),
      record_field(106, "ship_location", "SaveVehicleLocation", save_vehicle_location_fields()),
      record_field(107, "airship_location", "SaveVehicleLocation", save_vehicle_location_fields()),
      list_field(108, "actors", "SaveActor", actors),
      record_field(109, "inventory", "SaveInventory", save_inventory_fields()),
      list_field(110, "targets", "SaveTarget", targets),
      record_field(111, "map_info", "SaveMapInfo", save_map_info_fields()),
      record_field(112, "panorama", "SavePanorama", save_panorama_fields()),
      record_field(113, "foreground_event_execstate", "SaveEventExecState", save_event_exec_state_fields()),
      list_field(114, "common_events", "SaveCommonEvent", common_events),
      record_field(200, "cext_data", "SaveCExtData", save_cext_data_fields()),
  };
}

lcf::Save nondefault_save() {
  return {
      .title = nondefault_save_title(),
      .system = nondefault_save_system(),
      .screen = nondefault_save_screen(),
      .pictures = {nondefault_save_picture()},
      .party_location = nondefault_save_party_location(),
      .boat_location = nondefault_save_vehicle_location(),
      .ship_location = nondefault_save_vehicle_location(),
      .airship_location = nondefault_save_vehicle_location(),
      .actors = {nondefault_save_actor()},
      .inventory = nondefault_save_inventory(),
      .targets = {nondefault_save_target()},
      .map_info = nondefault_save_map_info(),
      .panorama = nondefault_save_panorama(),
      .foreground_event_execstate = nondefault_save_event_exec_state(),
      .common_events = {nondefault_save_common_event()},
      .cext_data = nondefault_save_cext_data(),
  };
}

lcf::Bytes nondefault_save_lsd() {
  lcf::Bytes sections = record_fixture(save_section_fields()).lcf;
  // Exactly one byte may go: the one before it already belongs to cext_data, the last section.
  sections.pop_back();  // the closing 0
  return LcfBuilder().header("LcfSaveData").raw(sections).bytes();
}

std::string nondefault_save_xml() {
  // The final line break is part of the text and counts in a byte-for-byte comparison.
  return fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LSD><Save>{}</Save></LSD>\n",
                     record_fixture(save_section_fields()).xml);
}

}  // namespace corvalen::test
