/*
 * Encodes single test values as FixtureFields, each holding a chunk's data and the matching XML
 * content, and joins lists of them into records. The field functions make both encodings from the
 * same argument, so the two forms cannot drift apart. append_fields() then writes the chunks and
 * elements side by side, for a whole record as well as for records nested in a field.
 */
#include "support/lcf/fixture_fields.hpp"

#include <bit>
#include <utility>

#include <fmt/ranges.h>

namespace corvalen::test {
namespace {

// Replaces characters in one pass, so the ampersands it writes are not escaped again. Quotes stay
// as they are, which suits element content but not attribute values. Bytes of multi-byte UTF-8
// characters never equal the three cases and pass through.
std::string escape_xml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Puts one blank between values and none at the ends; an empty list gives an empty string. Bytes
// come out as numbers, not as characters.
template <typename Values>
std::string xml_tokens(const Values& values) {
  return fmt::format("{}", fmt::join(values, " "));
}

// The fields' chunks without the closing 0, and their elements.
void append_fields(LcfBuilder& chunks, std::string& xml, std::span<const FixtureField> fields) {
  for (const auto& field : fields) {
    chunks.chunk(field.chunk_id, field.lcf);
    // An empty name marks a field that exists only in the LCF form, such as the one from
    // count_field().
    if (!field.xml_name.empty()) xml += xml_element(field.xml_name, field.xml);
  }
}

}  // namespace

// The content is not escaped, which is what allows elements to be nested; plain text has to go
// through escape_xml() first.
std::string xml_element(std::string_view name, std::string_view content) {
  return fmt::format("<{0}>{1}</{0}>", name, content);
}

RecordFixture record_fixture(std::span<const FixtureField> fields) {
  LcfBuilder chunks;
  std::string xml;
  append_fields(chunks, xml, fields);
  // The 0 stands where the next chunk id would be and ends the record.
  chunks.ber(0);
  return {std::move(chunks).bytes(), std::move(xml)};
}

FixtureField int_field(std::uint32_t chunk_id, std::string_view xml_name, std::int32_t value) {
  return {chunk_id, std::string(xml_name), LcfBuilder().ber(static_cast<std::uint32_t>(value)),
          fmt::format("{}", value)};
}

FixtureField flag_field(std::uint32_t chunk_id, std::string_view xml_name, bool value) {
  return {chunk_id, std::string(xml_name), LcfBuilder().ber(value ? 1 : 0), value ? "T" : "F"};
}

FixtureField text_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view value) {
  return {chunk_id, std::string(xml_name), LcfBuilder().text(value), escape_xml(value)};
}

// Shifting the bits writes the lowest byte first whatever the byte order of the machine: 1.0, or
// 0x3FF0000000000000, gives six zero bytes, then F0 and 3F. The XML text is the shortest one that
// reads back as the same double.
FixtureField real_field(std::uint32_t chunk_id, std::string_view xml_name, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  LcfBuilder data;
  for (int shift = 0; shift < 64; shift += 8) data.raw({static_cast<std::uint8_t>(bits >> shift)});
  return {chunk_id, std::string(xml_name), std::move(data), fmt::format("{}", value)};
}

// Takes exactly one byte for every value, whereas int_field() would need two from 128 upwards.
FixtureField byte_field(std::uint32_t chunk_id, std::string_view xml_name, std::uint8_t value) {
  return {chunk_id, std::string(xml_name), LcfBuilder().raw({value}), fmt::format("{}", value)};
}

FixtureField i16_array_field(std::uint32_t chunk_id, std::string_view xml_name,
                             std::initializer_list<std::int16_t> values) {
  LcfBuilder data;
  for (const auto value : values) data.le16({value});
  return {chunk_id, std::string(xml_name), std::move(data), xml_tokens(values)};
}

FixtureField i32_array_field(std::uint32_t chunk_id, std::string_view xml_name,
                             std::initializer_list<std::int32_t> values) {
  LcfBuilder data;
  for (const auto value : values) data.le32({value});
  return {chunk_id, std::string(xml_name), std::move(data), xml_tokens(values)};
}

FixtureField bytes_field(std::uint32_t chunk_id, std::string_view xml_name, std::initializer_list<std::uint8_t> values) {
  return {chunk_id, std::string(xml_name), LcfBuilder().raw(values), xml_tokens(values)};
}

// Uses a whole byte per flag, unlike bit_flags_field(). {true, false} gives the bytes 1 and 0 and
// the text "T F " with a trailing blank.
FixtureField flag_set_field(std::uint32_t chunk_id, std::string_view xml_name, std::initializer_list<bool> flags) {
  LcfBuilder data;
  std::string tokens;
  for (const bool flag : flags) {
    data.raw({static_cast<std::uint8_t>(flag ? 1 : 0)});
    tokens += flag ? "T " : "F ";
  }
  return {chunk_id, std::string(xml_name), std::move(data), std::move(tokens)};
}

FixtureField count_field(std::uint32_t chunk_id, std::uint32_t count) {
  return {chunk_id, "", LcfBuilder().ber(count), ""};
}

FixtureField record_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view record_element,
                          std::span<const FixtureField> fields) {
  LcfBuilder chunks;
  std::string children;
  // append_fields() leaves out the closing 0, so ending the record is left to
  // LcfBuilder::record().
  append_fields(chunks, children, fields);
  return {chunk_id, std::string(xml_name), LcfBuilder().record(chunks), xml_element(record_element, children)};
}

FixtureField list_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view item_element,
                        std::span<const FixtureElement> elements) {
  LcfBuilder data;
  // The count is written even for an empty list, which becomes a single 0 and no elements.
  data.ber(static_cast<std::uint32_t>(elements.size()));
  std::string items;
  for (const auto& element : elements) {
    LcfBuilder chunks;
    std::string children;
    append_fields(chunks, children, element.fields);
    data.ber(static_cast<std::uint32_t>(element.id)).record(chunks);
    items += fmt::format("<{0} id=\"{1}\">{2}</{0}>", item_element, element.id, children);
  }
  return {chunk_id, std::string(xml_name), std::move(data), std::move(items)};
}

// Needs at least as many names as flags, since both are read with the same index.
FixtureField bit_flags_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view flags_element,
                             std::span<const std::string_view> names, std::span<const bool> flags) {
  // Rounds up to whole bytes, lowest bit first: ten flags take two bytes, and flag 9 is bit 1 of
  // the second. Unused bits stay 0.
  std::vector<std::uint8_t> bytes((flags.size() + 7) / 8);
  std::string children;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i]) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (1u << (i % 8)));
    children += xml_element(names[i], flags[i] ? "T" : "F");
  }
  return {chunk_id, std::string(xml_name), LcfBuilder().raw(bytes), xml_element(flags_element, children)};
}

std::array<FixtureField, 2> event_commands_fields(std::uint32_t length_chunk_id, std::uint32_t chunk_id,
                                                  std::span<const FixtureCommand> commands) {
  LcfBuilder data;
  std::string items;
  for (const auto& command : commands) {
    data.ber(static_cast<std::uint32_t>(command.code)).ber(static_cast<std::uint32_t>(command.indent));
    data.ber(static_cast<std::uint32_t>(command.text.size())).text(command.text);
    data.ber(static_cast<std::uint32_t>(command.parameters.size()));
    for (const auto parameter : command.parameters) data.ber(static_cast<std::uint32_t>(parameter));
    items += xml_element("EventCommand", xml_element("code", fmt::format("{}", command.code)) +
                                             xml_element("indent", fmt::format("{}", command.indent)) +
                                             xml_element("string", escape_xml(command.text)) +
                                             xml_element("parameters", xml_tokens(command.parameters)));
  }
  data.raw({0, 0, 0, 0});
  // The elements of a braced list are evaluated from left to right, so the size, closing command
  // included, is read before the data is moved.
  return {count_field(length_chunk_id, static_cast<std::uint32_t>(data.size())),
          FixtureField{chunk_id, "event_commands", std::move(data), std::move(items)}};
}

}  // namespace corvalen::test
