// The snapshot of the text on screen that the host reads, as one JSON
// document. A sequence number tells the host whether the content changed
// since its last copy; it is advanced by a hash of the content taken to
// tenths of a pixel, so an identical snapshot keeps it, and it never goes
// back to 0. The document is built at most once per content change and
// capped at 262,144 bytes.
//
// The registry has its own lock: the host may copy the document from its
// own thread. An operation that leaves by an exception while holding the
// lock (an allocation failure building the document) poisons it: from
// then on the document is -1 and replacing or clearing does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/context/text_layout.hpp"

namespace corvalen::gfx {

inline constexpr std::size_t kTextLayoutDocumentBytes = 262144;

// The sequence after `sequence`: one more, from the largest u64 to 1.
std::uint64_t advance_sequence(std::uint64_t sequence);

class TextLayoutRegistry {
 public:
  // Installs a block list for a canvas size.
  void replace(std::vector<TextLayoutBlock> blocks, std::uint32_t canvas_width, std::uint32_t canvas_height);
  // Drops the blocks; the canvas size stays.
  void clear();

  // Writes the document and a terminating zero into the buffer (which may
  // be null) and the sequence into `sequence` (when given). The result is
  // the document's length L; 0 and an empty string without content; -1
  // when poisoned or L is beyond i32; -2 and an empty string when the
  // buffer holds fewer than L + 1 bytes. Without a buffer the result is L.
  std::int32_t write_json(std::uint64_t* sequence, char* buffer, std::size_t capacity);

  // What an exception leaving an operation under the lock does; the tests'
  // seam into that state.
  void poison();

 private:
  // With the lock held: advances the sequence when the content changed;
  // gives it and whether there is content.
  std::pair<std::uint64_t, bool> sequence_hash();
  bool has_content() const;
  std::uint64_t content_hash() const;
  std::string build_document(std::uint64_t sequence) const;

  std::mutex mutex_;
  bool poisoned_ = false;
  std::vector<TextLayoutBlock> blocks_;
  std::uint32_t canvas_width_ = 0;
  std::uint32_t canvas_height_ = 0;
  std::uint64_t sequence_ = 0;
  std::uint64_t content_hash_ = 0;
  std::optional<std::string> cached_json_;
  std::uint64_t cached_sequence_ = 0;
};

}  // namespace corvalen::gfx
