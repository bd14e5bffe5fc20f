// Assembles LCF bytes for tests in a few lines, independently of the
// library's writer, so reader tests do not trust the code they check:
//   LcfBuilder().chunk(1, LcfBuilder().text("Town")).ber(0).bytes()
// Nothing here checks that the result is well formed: damaged files are
// built with the same calls (a chunk_sized that lies, a list cut short).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace corvalen::test {

struct LcfElement;

class LcfBuilder {
 public:
  // BER form of the value (signed values pass their 32-bit pattern).
  LcfBuilder& ber(std::uint32_t value);
  LcfBuilder& raw(std::initializer_list<std::uint8_t> bytes);
  LcfBuilder& raw(std::span<const std::uint8_t> bytes);
  LcfBuilder& raw(const LcfBuilder& other);
  // The text's bytes as given (UTF-8, or escapes for other encodings).
  LcfBuilder& text(std::string_view bytes);
  // Little-endian arrays.
  LcfBuilder& le16(std::initializer_list<std::int32_t> values);
  LcfBuilder& le32(std::initializer_list<std::int64_t> values);

  // id, BER of the body's size, the body.
  LcfBuilder& chunk(std::uint32_t id, const LcfBuilder& body);
  // A chunk whose size field says `size` whatever the body holds.
  LcfBuilder& chunk_sized(std::uint32_t id, std::uint32_t size, const LcfBuilder& body);
  LcfBuilder& int_chunk(std::uint32_t id, std::int32_t value);
  LcfBuilder& flag_chunk(std::uint32_t id, bool value);
  LcfBuilder& text_chunk(std::uint32_t id, std::string_view bytes);

  // A nested record's body: its chunks and the terminating 0.
  LcfBuilder& record(const LcfBuilder& chunks);
  LcfBuilder& record_chunk(std::uint32_t id, const LcfBuilder& chunks);
  // BER count, then per element its BER id, its chunks and 0.
  LcfBuilder& list(std::initializer_list<LcfElement> elements);
  LcfBuilder& list_chunk(std::uint32_t id, std::initializer_list<LcfElement> elements);

  // A file's start: BER length and the header text.
  LcfBuilder& header(std::string_view text);

  const std::vector<std::uint8_t>& bytes() const& { return bytes_; }
  std::vector<std::uint8_t> bytes() && { return std::move(bytes_); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// One element of a list: its id and its chunks (the 0 is added).
struct LcfElement {
  std::uint32_t id = 0;
  LcfBuilder chunks;
};

}  // namespace corvalen::test
