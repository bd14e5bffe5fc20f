/*
 * Holds the current text blocks and canvas size under a mutex and serves them as a JSON document.
 * Replacing, clearing and writing all go through sequence_hash(), which compares a hash of the
 * content with the last one, advances the sequence on a difference and drops the cached document.
 * The next write_json() that finds content then rebuilds the document and keeps it for later
 * calls.
 */
#include "gfx/context/text_layout_registry.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

// 64-bit FNV-1a: each byte is XORed in before the multiplication, so the order of the fields
// matters as well as their values.
class Fnv1a {
 public:
  void bytes(std::string_view data) {
    for (const char c : data) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  void u32(std::uint32_t value) {
    // Split by shifts, low byte first, so the hash does not depend on the machine's byte order.
    const char le[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                        static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    bytes({le, 4});
  }
  void tenths(float value) {
    // Rounded as in append_tenths(), so a move too small to show in the document leaves the hash
    // alone: 1.04 and 1.0 both enter as 10.
    u32(static_cast<std::uint32_t>(lcf::saturating_cast<std::int32_t>(std::round(static_cast<double>(value) * 10))));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// To the nearest tenth with one digit after the point; not finite and
// negative zero give 0.0.
void append_tenths(std::string& out, float value) {
  double tenths = std::round(static_cast<double>(value) * 10);
  // JSON has no form for NaN or infinity. The zero test also catches negative zero: -0.04 rounds
  // to -0 tenths and would otherwise print as -0.0.
  if (!std::isfinite(tenths) || tenths == 0) tenths = 0;
  fmt::format_to(std::back_inserter(out), "{:.1f}", tenths / 10);
}

void append_block(std::string& out, const TextLayoutBlock& block) {
  out += "{\"block_id\":";
  write_json_string(out, block.block_id);
  out += ",\"role\":";
  write_json_string(out, role_name(block.role));
  out += ",\"writing_mode\":";
  write_json_string(out, writing_mode_name(block.writing_mode));
  out += ",\"utf8_text\":";
  write_json_string(out, block.utf8_text);
  out += ",\"clusters\":[";
  for (std::size_t i = 0; i < block.clusters.size(); ++i) {
    const GlyphCluster& c = block.clusters[i];
    if (i > 0) out += ',';
    // s and e count bytes of the unescaped text, so a quote counts as one byte although the
    // document spells it with two.
    fmt::format_to(std::back_inserter(out), "{{\"s\":{},\"e\":{},\"x\":", c.s, c.e);
    append_tenths(out, c.x);
    out += ",\"y\":";
    append_tenths(out, c.y);
    out += ",\"w\":";
    append_tenths(out, c.w);
    out += ",\"h\":";
    append_tenths(out, c.h);
    out += '}';
  }
  out += "]}";
}

}  // namespace

// 0 is kept for a registry that has not yet had content, so the wrap skips it.
std::uint64_t advance_sequence(std::uint64_t sequence) {
  return sequence == std::numeric_limits<std::uint64_t>::max() ? 1 : sequence + 1;
}

bool TextLayoutRegistry::has_content() const { return canvas_width_ != 0 && canvas_height_ != 0 && !blocks_.empty(); }

std::uint64_t TextLayoutRegistry::content_hash() const {
  Fnv1a hash;
  hash.u32(canvas_width_);
  hash.u32(canvas_height_);
  hash.u32(static_cast<std::uint32_t>(blocks_.size()));
  for (const TextLayoutBlock& block : blocks_) {
    hash.bytes(block.block_id);
    // The byte 0xFF cannot occur in valid UTF-8, so it marks where the id ends and the role name
    // begins.
    hash.bytes("\xFF");
    hash.bytes(role_name(block.role));
    hash.bytes(writing_mode_name(block.writing_mode));
    hash.bytes(block.utf8_text);
    hash.u32(static_cast<std::uint32_t>(block.clusters.size()));
    for (const GlyphCluster& c : block.clusters) {
      hash.u32(c.s);
      hash.u32(c.e);
      hash.tenths(c.x);
      hash.tenths(c.y);
      hash.tenths(c.w);
      hash.tenths(c.h);
    }
  }
  // content_hash_ uses 0 for no content, so a real hash of 0 is moved to 1.
  return hash.value() == 0 ? 1 : hash.value();
}

// The caller must already hold mutex_, which is not recursive. First content takes the sequence
// from 0 to 1, the same content again keeps 1, and losing it gives 2. If that content then returns
// it gets 3, because the stored hash was set to 0 in between.
std::pair<std::uint64_t, bool> TextLayoutRegistry::sequence_hash() {
  if (has_content()) {
    const std::uint64_t hash = content_hash();
    if (sequence_ == 0 || hash != content_hash_) {
      sequence_ = advance_sequence(sequence_);
      content_hash_ = hash;
      cached_json_.reset();
    }
    return {sequence_, true};
  }
  if (content_hash_ != 0) {
    sequence_ = advance_sequence(sequence_);
    content_hash_ = 0;
    cached_json_.reset();
  }
  return {sequence_, false};
}

void TextLayoutRegistry::replace(std::vector<TextLayoutBlock> blocks, std::uint32_t canvas_width,
                                 std::uint32_t canvas_height) {
  const std::lock_guard lock(mutex_);
  if (poisoned_) return;
  canvas_width_ = canvas_width;
  canvas_height_ = canvas_height;
  blocks_ = std::move(blocks);
  // Drops the cached document only when the content changed: the same
  // content keeps its sequence and so writes the same document. The host
  // runtime replaces the blocks after every frame.
  sequence_hash();
}

void TextLayoutRegistry::clear() {
  const std::lock_guard lock(mutex_);
  if (poisoned_ || blocks_.empty()) return;
  blocks_.clear();
  cached_json_.reset();
  sequence_hash();
}

void TextLayoutRegistry::poison() {
  const std::lock_guard lock(mutex_);
  poisoned_ = true;
}

// Blocks are written in list order up to the first that does not fit; later ones are left out even
// if they are small enough.
std::string TextLayoutRegistry::build_document(std::uint64_t sequence) const {
  std::string out = fmt::format("{{\"schema\":1,\"sequence\":{},\"canvas_width\":{},\"canvas_height\":{},\"blocks\":[",
                                 sequence, canvas_width_, canvas_height_);
  constexpr std::string_view kClose = "]}";
  std::string block;
  for (std::size_t i = 0; i < blocks_.size() && i < kMaxTextLayoutBlocks; ++i) {
    block.clear();
    if (i > 0) block += ',';
    append_block(block, blocks_[i]);
    // Each block is built apart and measured with the closing brackets, so the document is cut
    // only between blocks and stays well-formed. With 262,000 bytes written, a block of 142 still
    // fits and one of 143 does not.
    if (out.size() + block.size() + kClose.size() > kTextLayoutDocumentBytes) break;
    out += block;
  }
  out += kClose;
  return out;
}

std::int32_t TextLayoutRegistry::write_json(std::uint64_t* sequence, char* buffer, std::size_t capacity) {
  const std::lock_guard lock(mutex_);
  if (poisoned_) return -1;
  const auto [current, content] = sequence_hash();
  if (sequence != nullptr) *sequence = current;
  if (!content) {
    if (buffer != nullptr && capacity > 0) buffer[0] = '\0';
    return 0;
  }
  // The sequence is part of the document's text, so a cached copy serves only the sequence it was
  // built with.
  if (!cached_json_ || cached_sequence_ != current) {
    try {
      cached_json_ = build_document(current);
    } catch (...) {
      // The exception stops here and becomes -1; the flag makes later calls return at the top
      // without touching their outputs.
      poisoned_ = true;
      return -1;
    }
    cached_sequence_ = current;
  }
  const std::string& document = *cached_json_;
  if (document.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return -1;
  const auto length = static_cast<std::int32_t>(document.size());
  if (buffer == nullptr) return length;
  // Strictly less, to leave room for the terminating zero: a document of 100 bytes needs a
  // capacity of 101.
  if (document.size() < capacity) {
    std::memcpy(buffer, document.data(), document.size());
    buffer[document.size()] = '\0';
    return length;
  }
  // Nothing is copied in part. The sequence has already been given, and a call with a null buffer
  // tells the size needed.
  if (capacity > 0) buffer[0] = '\0';
  return -2;
}

}  // namespace corvalen::gfx
