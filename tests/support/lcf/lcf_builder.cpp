/*
 * Appends LCF encodings to one growing byte vector. Each method here returns the builder, so calls
 * chain and their order is the byte order. The composite forms fill a separate builder first,
 * because a chunk's size stands before its data and is known only once the body is complete.
 */
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::test {

// Writes seven bits per byte, the high group first, with 0x80 set on every byte but the last.
// Leading zero groups are left out and inner ones kept, since the test looks at all of value >>
// shift: 300 gives 82 2C, 16384 gives 81 80 00, and 0 gives a single 00.
LcfBuilder& LcfBuilder::ber(std::uint32_t value) {
  for (int shift = 28; shift > 0; shift -= 7) {
    if (value >> shift) bytes_.push_back(static_cast<std::uint8_t>(0x80 | ((value >> shift) & 0x7F)));
  }
  bytes_.push_back(static_cast<std::uint8_t>(value & 0x7F));
  return *this;
}

LcfBuilder& LcfBuilder::raw(std::initializer_list<std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

LcfBuilder& LcfBuilder::raw(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

LcfBuilder& LcfBuilder::raw(const LcfBuilder& other) { return raw(std::span(other.bytes_)); }

LcfBuilder& LcfBuilder::text(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

LcfBuilder& LcfBuilder::le16(std::initializer_list<std::int32_t> values) {
  for (auto value : values) {
    // Keeps the low 16 bits, so -2 is written as FE FF.
    const auto bits = static_cast<std::uint16_t>(value);
    raw({static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8)});
  }
  return *this;
}

// The 64-bit parameter lets negative values and unsigned ones above 2147483647 share a list. The
// low 32 bits are written: 4000000000 gives 00 28 6B EE.
LcfBuilder& LcfBuilder::le32(std::initializer_list<std::int64_t> values) {
  for (auto value : values) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return *this;
}

LcfBuilder& LcfBuilder::chunk(std::uint32_t id, const LcfBuilder& body) {
  return chunk_sized(id, static_cast<std::uint32_t>(body.size()), body);
}

LcfBuilder& LcfBuilder::chunk_sized(std::uint32_t id, std::uint32_t size, const LcfBuilder& body) {
  return ber(id).ber(size).raw(body);
}

LcfBuilder& LcfBuilder::int_chunk(std::uint32_t id, std::int32_t value) {
  // The cast keeps the bit pattern, so -1 makes a five-byte body, 8F FF FF FF 7F.
  return chunk(id, LcfBuilder().ber(static_cast<std::uint32_t>(value)));
}

LcfBuilder& LcfBuilder::flag_chunk(std::uint32_t id, bool value) {
  return chunk(id, LcfBuilder().ber(value ? 1 : 0));
}

LcfBuilder& LcfBuilder::text_chunk(std::uint32_t id, std::string_view bytes) {
  return chunk(id, LcfBuilder().text(bytes));
}

LcfBuilder& LcfBuilder::record(const LcfBuilder& chunks) { return raw(chunks).ber(0); }

LcfBuilder& LcfBuilder::record_chunk(std::uint32_t id, const LcfBuilder& chunks) {
  return chunk(id, LcfBuilder().record(chunks));
}

LcfBuilder& LcfBuilder::list(std::initializer_list<LcfElement> elements) {
  ber(static_cast<std::uint32_t>(elements.size()));
  for (const auto& element : elements) ber(element.id).record(element.chunks);
  return *this;
}

LcfBuilder& LcfBuilder::list_chunk(std::uint32_t id, std::initializer_list<LcfElement> elements) {
  return chunk(id, LcfBuilder().list(elements));
}

LcfBuilder& LcfBuilder::header(std::string_view text) {
  return ber(static_cast<std::uint32_t>(text.size())).text(text);
}

}  // namespace corvalen::test
