// DynText: named text blocks that DynRPG games write from comments
// (write_text, append_line, append_text, change_text, change_position,
// remove_text, remove_all). Each block is rendered into an image whenever
// its text changes; nothing draws the images yet. The blocks can be
// written to and read from a comma-separated text.
//
// Bounded: at most kMaxDynTextEntries blocks of as many lines, lines of at
// most kMaxTextValueBytes and kMaxStoredTextBytes of lines in all; what
// does not fit is ignored with one warning.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "interpreter/patch/dynrpg/plugin.hpp"

namespace corvalen::interpreter {

struct DynTextEntry {
  std::vector<std::string> lines;
  // The last rendering of the lines; null until rendered and after
  // remove_text.
  std::shared_ptr<gfx::Bitmap> image;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool fixed = false;
  std::int32_t extra_a = 0;
  std::int32_t extra_b = 1;
};

// By id, in byte order.
using DynTextEntries = std::map<std::string, DynTextEntry>;

// The text with its codes replaced: "\V[n]" a variable, "\N[n]" an actor's
// name, "\i[n]" / "\I[n]" an item's name / description, "\t[n]" / "\T[n]"
// a skill's, "\X[id]" the first line of another block. Cut to
// kMaxTextValueBytes.
std::string expand_dyn_text_codes(std::string_view text, const DynTextEntries& entries, DynRpgHost& host);

// Expands the entry's lines in place and draws them in white, line under
// line, with the built-in 12-pixel font and the built-in ExFont; no image
// without lines or for a size past the decoded-image cap.
void render_dyn_text_picture(DynTextEntry& entry, const DynTextEntries& entries, DynRpgHost& host);

// One entry as eight comma-separated fields: x, y, the lines (joined by
// line feeds, commas written as byte 0x01), extra_a, 255, fixed, extra_b,
// the id.
std::string serialize_dyn_text_entries(const DynTextEntry& entry, std::string_view id);

class DynTextPlugin final : public DynRpgPlugin {
 public:
  std::string_view name() const override { return "DynTextPlugin"; }
  bool invoke(std::string_view function, std::span<const std::string> args, bool& repeat, DynRpgHost& host) override;
  // Adds the entries of a saved text, replacing those with the same ids;
  // an incomplete last group is dropped.
  void load_state(std::span<const std::uint8_t> bytes, DynRpgHost& host) override;
  // Every entry in id order, joined by commas. An id holding a comma cannot
  // be read back (its fields would shift every later entry), so such
  // entries are left out.
  std::vector<std::uint8_t> save_state() const override;

  const DynTextEntries& entries() const { return entries_; }

 private:
  void write_text(std::span<const std::string> args, DynRpgHost& host);
  // Renders the entry and stores it under the id, or keeps `previous`
  // (none: no entry) when it does not fit the caps.
  void put_back(std::string id, DynTextEntry entry, std::optional<DynTextEntry> previous, DynRpgHost& host);
  // Stores an entry whose lines are final, within the caps; false (with
  // the one warning) when refused.
  bool store(std::string id, DynTextEntry entry, DynRpgHost& host);
  void warn_full(DynRpgHost& host);

  DynTextEntries entries_;
  // The bytes of all lines together.
  std::size_t line_bytes_ = 0;
  bool full_warned_ = false;
};

}  // namespace corvalen::interpreter
