/*
 * Turns text and its character boxes into checked blocks in a caller's list, and supplies the
 * names and string escaping for writing them as JSON. It keeps no state of its own, and a block
 * that is turned down leaves the list as it was.
 */
#include "gfx/context/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "lcf/text/unicode.hpp"

namespace corvalen::gfx {
namespace {

// True at the end of the text and on a byte that is not a UTF-8 continuation byte (10xxxxxx): in a
// two-byte character at offset 0, offsets 0 and 2 pass and 1 fails.
bool is_boundary(std::string_view text, std::size_t at) {
  return at == text.size() || (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

bool finite(const GlyphCluster& c) {
  return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.w) && std::isfinite(c.h);
}

}  // namespace

std::string_view role_name(TextLayoutRole role) {
  switch (role) {
    case TextLayoutRole::Dialogue: return "dialogue";
    case TextLayoutRole::Speaker: return "speaker";
    case TextLayoutRole::Choice: return "choice";
    case TextLayoutRole::Ui: return "ui";
  }
  return "ui";
}

std::string_view writing_mode_name(WritingMode mode) {
  switch (mode) {
    case WritingMode::Ltr: return "ltr";
    case WritingMode::Rtl: return "rtl";
    case WritingMode::VerticalRl: return "vertical_rl";
  }
  return "ltr";
}

void publish_text_block(std::vector<TextLayoutBlock>& blocks, std::string_view block_id, TextLayoutRole role,
                        WritingMode writing_mode, std::string_view text, std::vector<GlyphCluster> clusters) {
  if (text.empty() || clusters.empty()) return;
  if (!lcf::is_valid_utf8(text) || !lcf::is_valid_utf8(block_id)) return;
  text = lcf::utf8_prefix(text, kMaxBlockTextBytes);
  // Cut before bad clusters are removed, so a good one past the first 2048 does not move up into a
  // freed place.
  if (clusters.size() > kMaxBlockClusters) clusters.resize(kMaxBlockClusters);
  // Tested against the trimmed text, so clusters past the cut go too. Boxes that are not finite
  // must go before the floor of 1 below, since std::max(c.w, 1.0f) returns a NaN unchanged.
  std::erase_if(clusters, [&](const GlyphCluster& c) {
    return c.s >= c.e || c.e > text.size() || !is_boundary(text, c.s) || !is_boundary(text, c.e) || !finite(c);
  });
  if (clusters.empty()) return;
  for (GlyphCluster& c : clusters) {
    c.w = std::max(c.w, 1.0f);
    c.h = std::max(c.h, 1.0f);
  }
  // Trimmed before the search, so ids that differ only past the cut name the same block.
  block_id = lcf::utf8_prefix(block_id, kMaxBlockIdBytes);
  const auto same = std::find_if(blocks.begin(), blocks.end(),
                                 [&](const TextLayoutBlock& b) { return b.block_id == block_id; });
  if (same != blocks.end()) {
    same->role = role;
    same->writing_mode = writing_mode;
    same->utf8_text = std::string(text);
    same->clusters = std::move(clusters);
    return;
  }
  // Comes after the search so that a full list still takes updates to its blocks.
  if (blocks.size() >= kMaxTextLayoutBlocks) return;
  blocks.push_back({std::string(block_id), role, writing_mode, std::string(text), std::move(clusters)});
}

void write_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would otherwise be negative, compare below 32 and
    // be escaped as control characters.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case 8: out += "\\b"; break;
      case 9: out += "\\t"; break;
      case 10: out += "\\n"; break;
      case 12: out += "\\f"; break;
      case 13: out += "\\r"; break;
      default:
        if (c < 32) {
          out += fmt::format("\\u{:04x}", c);
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace corvalen::gfx
