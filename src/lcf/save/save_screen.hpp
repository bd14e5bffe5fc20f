// The screen effects in progress when a game was saved (section 102): the
// tint and its fade, the flash, the shake, the screen pan, a running
// battle animation and the weather. The game state stores and restores
// them; what the numbers do on screen is the renderer's business.
//
// The writer leaves out each field equal to its default; the section itself
// is always written, so a screen at its defaults is the single byte 0. The
// XML form is read only.
#pragma once

#include <cstdint>
#include <string_view>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct SaveScreen {
  // The tint a fade is heading for, in percent per channel and saturation.
  std::int32_t tint_finish_red = 100;
  std::int32_t tint_finish_green = 100;
  std::int32_t tint_finish_blue = 100;
  std::int32_t tint_finish_sat = 100;
  // The tint now.
  double tint_current_red = 100.0;
  double tint_current_green = 100.0;
  double tint_current_blue = 100.0;
  double tint_current_sat = 100.0;
  std::int32_t tint_time_left = 0;
  bool flash_continuous = false;
  std::int32_t flash_red = 0;
  std::int32_t flash_green = 0;
  std::int32_t flash_blue = 0;
  double flash_current_level = 0.0;
  std::int32_t flash_time_left = 0;
  bool shake_continuous = false;
  std::int32_t shake_strength = 0;
  std::int32_t shake_speed = 0;
  std::int32_t shake_position = 0;
  std::int32_t shake_position_y = 0;
  std::int32_t shake_time_left = 0;
  std::int32_t pan_x = 0;
  std::int32_t pan_y = 0;
  std::int32_t battleanim_id = 0;
  std::int32_t battleanim_target = 0;
  std::int32_t battleanim_frame = 0;
  bool battleanim_active = false;
  bool battleanim_global = false;
  std::int32_t weather = 0;
  std::int32_t weather_strength = 0;

  // Chunk ids 1 to 4, 11 to 15, 20 to 25, 30 to 35 and 41 to 49; other ids
  // are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // The field names above; other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The exact byte count write_lcf appends, the closing 0 included.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  // The fields that differ from their defaults, in chunk-id order, then 0.
  void write_lcf(LcfWriter& writer) const;

  // Reals compare by value, as the writer's leave-out test does; round
  // trips check them bit for bit through the bytes written.
  friend bool operator==(const SaveScreen&, const SaveScreen&) = default;
};

}  // namespace corvalen::lcf
