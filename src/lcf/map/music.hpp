// The music and sound-effect settings that maps, the map tree, skills,
// terrains, battle animations, the system record and saves carry as nested
// records. They only name a file and how to play it; what a name such as
// "(OFF)" means is for the audio code that plays it. Values are stored as
// the data gives them, unclamped: the players limit the ranges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct Music {
  std::string name = "(OFF)";
  std::int32_t fadein = 0;  // milliseconds
  std::int32_t volume = 100;
  std::int32_t tempo = 100;  // percent
  std::int32_t balance = 50;  // 50 is the middle

  // Ids 1 to 5; other ids are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // name, fadein, volume, tempo, balance; other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The name is always written; the integers only when they differ from
  // their defaults. The size counts the closing 0.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const Music&, const Music&) = default;
};

// A sound effect has no fade-in: a chunk 2 or a fadein element is skipped
// like any unknown field.
struct Sound {
  std::string name = "(OFF)";
  std::int32_t volume = 100;
  std::int32_t tempo = 100;
  std::int32_t balance = 50;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const Sound&, const Sound&) = default;
};

// The enclosing record's chunk data, at its start: the record's chunks up
// to id 0 or the end of the data, over the values already in the record.
LcfResult<void> read_lcf_music(Music& music, LcfReader& reader);
LcfResult<void> read_lcf_sound(Sound& sound, LcfReader& reader);

// Inside the enclosing record's element (a map's music element, say): every
// "Music" (or "Sound") child is read into the same record, later values
// over earlier ones; other children are skipped.
LcfResult<void> read_xml_music(Music& music, XmlPullReader& reader);
LcfResult<void> read_xml_sound(Sound& sound, XmlPullReader& reader);

}  // namespace corvalen::lcf
