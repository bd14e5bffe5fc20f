// Battle animations: frames drawn from one graphic, each a list of placed
// cells, plus timed cues (a sound effect, a flash, a screen shake) that fire
// at given frames. Read only: the game never writes them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/music.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// One cue of an animation.
struct AnimationTiming {
  std::int32_t id = 0;
  std::int32_t frame = 0;
  // The name "(OFF)" plays nothing.
  Sound se{};
  std::int32_t flash_scope = 0;
  std::int32_t flash_red = 31;
  std::int32_t flash_green = 31;
  std::int32_t flash_blue = 31;
  std::int32_t flash_power = 31;
  std::int32_t screen_shake = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const AnimationTiming&, const AnimationTiming&) = default;
};

// One placed cell of the animation's graphic.
struct AnimationCellData {
  std::int32_t id = 0;
  // A number in both stored forms, not a flag: any value is kept as read.
  std::int32_t valid = 1;
  std::int32_t cell_id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Percent.
  std::int32_t zoom = 100;
  std::int32_t tone_red = 100;
  std::int32_t tone_green = 100;
  std::int32_t tone_blue = 100;
  std::int32_t tone_gray = 100;
  std::int32_t transparency = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const AnimationCellData&, const AnimationCellData&) = default;
};

struct AnimationFrame {
  std::int32_t id = 0;
  // In drawing order.
  std::vector<AnimationCellData> cells{};

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const AnimationFrame&, const AnimationFrame&) = default;
};

struct Animation {
  std::int32_t id = 0;
  std::string name{};
  // The graphic the frames' cells are cut from.
  std::string animation_name{};
  bool large = false;
  std::vector<AnimationTiming> timings{};
  // Stored as read; the battle code interprets both.
  std::int32_t scope = 0;
  std::int32_t position = 2;
  // In playing order.
  std::vector<AnimationFrame> frames{};

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Animation&, const Animation&) = default;
};

template <> struct XmlListItem<AnimationTiming> : XmlRecordListItem<AnimationTiming, "AnimationTiming"> {};
template <> struct XmlListItem<AnimationCellData> : XmlRecordListItem<AnimationCellData, "AnimationCellData"> {};
template <> struct XmlListItem<AnimationFrame> : XmlRecordListItem<AnimationFrame, "AnimationFrame"> {};
template <> struct XmlListItem<Animation> : XmlRecordListItem<Animation, "Animation"> {};

}  // namespace corvalen::lcf
