// The saved pictures (section 103): one SavePicture per picture, with the
// picture number as element id. A picture keeps its file, where it was
// shown and where it is now, its current and target zoom, transparency,
// tone and effect, the move or tint still running, its drawing layers, the
// sprite-sheet animation, its flags, the Maniac patch's fields and the
// engine's own fields. Percent values of 100 leave the image unchanged.
//
// The current values are reals, the targets integers (except the target
// position, which is real like the current one).
//
// Writing depends on the writer's RPG Maker 2003 setting: the sprite-sheet
// chunks (19 to 24) and the engine's chunks (200 to 202) are written only
// with it, and all seven flags are 2003-only, so a picture whose flags
// differ from their defaults is written without it as chunk 27 of size 0,
// which reads back as every flag false. The reader accepts every chunk
// whatever the engine. A picture at its defaults is the single byte 0.
//
// Reals compare by value in ==: NaN never equals itself and -0.0 equals
// 0.0 (and is left out by the writer, so it reads back as 0.0); tests that
// care compare the written bytes.
//
// The XML form is read only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// The picture's flags in bit order (bit n of the chunk-27 byte).
enum class SavePictureFlag : std::size_t {
  erase_on_map_change,
  erase_on_battle_end,
  unused_bit,
  unused_bit2,
  affected_by_tint,
  affected_by_flash,
  affected_by_shake,
};

inline constexpr std::size_t kSavePictureFlagCount = 7;

// Indexed by SavePictureFlag.
using SavePictureFlags = std::array<bool, kSavePictureFlagCount>;

inline constexpr SavePictureFlags kSavePictureDefaultFlags = {true, false, false, false, false, true, true};

struct SavePicture {
  // The picture number; the list writes it before the chunks.
  std::int32_t id = 0;
  std::string name{};
  // Where the picture was shown and where it is now.
  double start_x = 0.0;
  double start_y = 0.0;
  double current_x = 0.0;
  double current_y = 0.0;
  bool fixed_to_map = false;
  double current_magnify = 100.0;
  // Transparency of the upper and lower halves, percent.
  double current_top_trans = 0.0;
  bool use_transparent_color = false;
  double maniac_current_magnify_height = 100.0;
  // Tone and saturation, percent.
  double current_red = 100.0;
  double current_green = 100.0;
  double current_blue = 100.0;
  double current_sat = 100.0;
  std::int32_t effect_mode = 0;
  double current_effect_power = 0.0;
  double current_bot_trans = 0.0;
  // The sprite-sheet animation (2003 writer only).
  std::int32_t spritesheet_cols = 1;
  std::int32_t spritesheet_rows = 1;
  std::int32_t spritesheet_frame = 0;
  std::int32_t spritesheet_speed = 0;
  std::int32_t frames = 0;
  bool spritesheet_play_once = false;
  std::int32_t map_layer = 7;
  std::int32_t battle_layer = 0;
  SavePictureFlags flags = kSavePictureDefaultFlags;
  Bytes maniac_image_data{};
  // The targets of the running move or tint.
  double finish_x = 0.0;
  double finish_y = 0.0;
  std::int32_t finish_magnify = 100;
  std::int32_t finish_top_trans = 0;
  std::int32_t finish_bot_trans = 0;
  std::int32_t maniac_finish_magnify_height = 100;
  std::int32_t finish_red = 100;
  std::int32_t finish_green = 100;
  std::int32_t finish_blue = 100;
  std::int32_t finish_sat = 100;
  std::int32_t finish_effect_power = 0;
  std::int32_t time_left = 0;
  double current_rotation = 0.0;
  std::int32_t current_waver = 0;
  // The engine's own fields (2003 writer only).
  std::int32_t cext_flip = 0;
  std::int32_t cext_blend_mode = 0;
  std::int32_t cext_type = 0;

  // One chunk of a list element; ids the record does not have are not
  // handled.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  // One field element of a "SavePicture" element; "flags" holds a
  // "SavePicture_Flags" element whose children name the flags to set or
  // clear. Other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The chunks and the closing 0 (the list writes the id).
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SavePicture&, const SavePicture&) = default;
};

template <> struct XmlListItem<SavePicture> : XmlRecordListItem<SavePicture, "SavePicture"> {};

}  // namespace corvalen::lcf
