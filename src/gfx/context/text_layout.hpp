// The text on screen as the host receives it: blocks of UTF-8 text with
// the box of every character in canvas pixels. Windows publish their
// recorded glyph runs as blocks into a block list; the host layer installs
// the top scene's list in the registry.
//
// Publishing trims what does not fit (over-long texts and ids, more than
// 2048 clusters, a 65th block) and drops clusters that do not name whole
// characters; it never rejects a block for a bad cluster alone. A block
// whose text or id is not valid UTF-8 is not published: its character
// boundaries would mean nothing and the host must receive valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::gfx {

enum class TextLayoutRole : std::uint8_t { Dialogue = 0, Speaker = 1, Choice = 2, Ui = 3 };
enum class WritingMode : std::uint8_t { Ltr = 0, Rtl = 1, VerticalRl = 2 };

// "dialogue", "speaker", "choice", "ui"; "ltr", "rtl", "vertical_rl".
std::string_view role_name(TextLayoutRole role);
std::string_view writing_mode_name(WritingMode mode);

struct GlyphCluster {
  std::uint32_t s = 0;  // byte range of one character in the block's text
  std::uint32_t e = 0;
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};

struct TextLayoutBlock {
  std::string block_id;
  TextLayoutRole role = TextLayoutRole::Dialogue;
  WritingMode writing_mode = WritingMode::Ltr;
  std::string utf8_text;
  std::vector<GlyphCluster> clusters;
};

inline constexpr std::size_t kMaxTextLayoutBlocks = 64;
inline constexpr std::size_t kMaxBlockIdBytes = 64;
inline constexpr std::size_t kMaxBlockTextBytes = 8192;
inline constexpr std::size_t kMaxBlockClusters = 2048;

// Adds a block to the list, or replaces the content of the block with the
// same id in place. An empty text, or no cluster that survives, publishes
// nothing (an existing block of that id keeps its content).
void publish_text_block(std::vector<TextLayoutBlock>& blocks, std::string_view block_id, TextLayoutRole role,
                        WritingMode writing_mode, std::string_view text, std::vector<GlyphCluster> clusters);

// Appends a JSON string literal: quote and backslash escaped, the five
// short escapes for backspace, tab, line feed, form feed and carriage
// return, \u00XX for the other control characters, everything else as its
// bytes.
void write_json_string(std::string& out, std::string_view text);

}  // namespace corvalen::gfx
