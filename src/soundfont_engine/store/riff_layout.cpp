/*
 * Checks the nesting of a file's RIFF chunks and records where three blocks lie. The outer loop
 * steps over the lists and the inner one over the chunks inside each, both moving on through
 * next_chunk_at so that a pad byte left out does not throw them off. A chunk that runs past its
 * parent ends the walk with no layout, so the offsets returned lie inside the file.
 */
#include "soundfont_engine/store/riff_layout.hpp"

#include "soundfont_engine/riff_bytes.hpp"


namespace corvalen::soundfont_engine {
std::optional<SfeRiffLayout> check_riff_layout(const std::uint8_t* file, std::size_t size) {
  if (size < 12 || !id_is(file, "RIFF") || !id_is(file + 8, "sfbk")) return std::nullopt;
  const std::uint64_t riff_size = read_u32(file + 4);
  if (riff_size + 8 > size || riff_size < 16) return std::nullopt;
  const std::uint64_t riff_end = riff_size + 8;
  SfeRiffLayout layout;
  bool have_pdta = false, have_shdr = false, have_smpl = false;
  for (std::uint64_t at = 12; at < riff_end && riff_end - at >= 12;) {
    const std::uint8_t* chunk = file + at;
    const std::uint64_t chunk_size = read_u32(chunk + 4);
    const std::uint64_t end = at + chunk_size + 8;
    if (!id_is(chunk, "LIST") || chunk_size < 4 || end > riff_end) return std::nullopt;
    const bool pdta = id_is(chunk + 8, "pdta");
    const bool sdta = id_is(chunk + 8, "sdta");
    if (pdta) {
      if (have_pdta) return std::nullopt;
      have_pdta = true;
      layout.pdta_at = at;
      layout.pdta_size = chunk_size + 8;
    }
    for (std::uint64_t sub = at + 12; sub < end && end - sub >= 8;) {
      const std::uint8_t* p = file + sub;
      const std::uint64_t sub_size = read_u32(p + 4);
      const std::uint64_t data = sub + 8;
      if (data + sub_size > end) return std::nullopt;
      if (pdta && id_is(p, "shdr")) {
        // Records are 46 bytes and the last one closes the table without being a sample, so 92
        // bytes is the least: 92 / 46 - 1 = 1 sample.
        if (have_shdr || sub_size < 92 || sub_size % 46 != 0) return std::nullopt;
        have_shdr = true;
        layout.shdr_at = data;
        layout.shdr_size = sub_size;
      } else if (sdta && id_is(p, "sm24")) {
        return std::nullopt;
      } else if (sdta && id_is(p, "smpl") && !have_smpl) {
        have_smpl = true;
        layout.smpl_at = data;
        layout.smpl_size = sub_size;
      }
      sub = next_chunk_at(file, data + sub_size, sub_size, end);
    }
    at = next_chunk_at(file, end, chunk_size, riff_end);
  }
  if (!have_pdta || !have_shdr || !have_smpl) return std::nullopt;
  // parse_font finds the records in its copy of the list by subtracting pdta_at from shdr_at.
  if (layout.shdr_at < layout.pdta_at || layout.shdr_at + layout.shdr_size > layout.pdta_at + layout.pdta_size) {
    return std::nullopt;
  }
  return layout;
}

}  // namespace corvalen::soundfont_engine
