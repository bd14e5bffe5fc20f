/*
 * Turns the events of an XmlPullReader into start tags, element texts and field values. The only
 * state the functions share is the reader's position, so each one that consumes an element must
 * stop right after its end tag; skip_xml_element and read_xml_text count nesting depth for that.
 * Text is checked as UTF-8, has its references resolved and its control characters restored, and
 * then goes to a value parser. Tag names with bad UTF-8 are repaired, while bad text or a bad id
 * value ends the read with an error.
 */
#include "lcf/xml/xml.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

// The engine's own extension fields start with this and "_".
constexpr std::string_view kEngineTagPrefix = "cext";

// The first UTF-8 error in `bytes`, counted from their start; none when
// they are valid.
std::optional<std::string> utf8_error(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    std::size_t length = 1;
    if (lead >= 0x80 && next_code_point(bytes.substr(i), length) == kMalformed) {
      // A valid start cut off by the end of the bytes is incomplete rather
      // than invalid.
      if (lead >= 0xC2 && lead <= 0xF4 && i + length == bytes.size()) {
        // With "ab" followed by E2 82 at the end, i is 2 and length 2, which reaches the size of
        // 4: incomplete from index 2. E2 followed by "A" is invalid, with length 1.
        return fmt::format("incomplete utf-8 byte sequence from index {}", i);
      }
      return fmt::format("invalid utf-8 sequence of {} bytes from index {}", length, i);
    }
    i += length;
  }
  return std::nullopt;
}

std::optional<LcfError> check_text_utf8(std::string_view bytes) {
  auto error = utf8_error(bytes);
  if (!error) return std::nullopt;
  // The error is taken out of the failed result so that callers can wrap it in their own result
  // type.
  return xml_error(fmt::format("cannot decode input using UTF-8: {}", *error)).error();
}

std::string element_name(std::string_view bytes) { return decode_utf8_lossy(as_bytes(bytes)); }

// Trimmed; an optional sign ("-" only for signed types) and decimal digits,
// within the type's range.
template <typename Int>
std::optional<Int> parse_decimal(std::string_view text) {
  text = trim_white_space(text);
  // from_chars accepts no leading "+", so it is removed here.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // from_chars would take the "-" of "+-1".
    if (text.starts_with('-')) return std::nullopt;
  }
  Int value{};
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Requiring `stop` to be the end refuses trailing characters such as "12px". Empty text and
  // values beyond the type's range come back as an error.
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// Checks the shape digits ["." digits] [("e" | "E") [sign] digits], with
// one mantissa digit at least, and gives the power of ten of the leading
// nonzero digit (so a value out of range can be told too large from too
// small).
std::optional<std::int64_t> decimal_magnitude(std::string_view text) {
  // The bounds test is part of the check, so the loops below end at the end of the text.
  const auto is_digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  std::size_t i = 0;
  std::int64_t magnitude = 0;
  bool any_digit = false, nonzero_seen = false;
  // Digits after the first nonzero one raise the power: "120" gives 2. In the fraction, the power
  // drops up to and including the first nonzero digit: "0.05" gives -2, and "0.05e3" gives 1.
  for (; is_digit(i); ++i) {
    any_digit = true;
    if (nonzero_seen) {
      ++magnitude;
    } else {
      nonzero_seen = text[i] != '0';
    }
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; is_digit(i); ++i) {
      any_digit = true;
      if (!nonzero_seen) {
        --magnitude;
        nonzero_seen = text[i] != '0';
      }
    }
  }
  // A lone "." is refused here, while ".5" and "5." pass.
  if (!any_digit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // An exponent mark needs a digit after it, so "1e" and "1e+" are refused.
    if (!is_digit(i)) return std::nullopt;
    // Saturated far beyond the range of a double.
    std::int64_t exponent = 0;
    // Clamping at every digit also keeps the product far from overflowing 64 bits, however long
    // the exponent is.
    for (; is_digit(i); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
    magnitude += negative ? -exponent : exponent;
  }
  if (i != text.size()) return std::nullopt;
  return magnitude;
}

std::optional<double> parse_double(std::string_view text) {
  text = trim_white_space(text);
  const bool negative = text.starts_with('-');
  // One sign is removed at most; a second one, as in "+-1", fails the shape check below.
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const double sign = negative ? -1.0 : 1.0;
  // "infinity" has 8 letters, so longer texts need no lowered copy.
  if (text.size() <= 8) {
    const auto word = ascii_lower(text);
    if (word == "inf" || word == "infinity") return sign * std::numeric_limits<double>::infinity();
    if (word == "nan") return sign * std::numeric_limits<double>::quiet_NaN();
  }
  // The shape check covers the whole text, which is why the end position of from_chars is not
  // looked at below. It also refuses forms that from_chars would take, such as "nan(1)".
  const auto magnitude = decimal_magnitude(text);
  if (!magnitude) return std::nullopt;
  double value = 0;
  const auto error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
  if (error == std::errc::result_out_of_range) {
    // from_chars does not say in which direction the value left the range: "1e400" has magnitude
    // 400 and gives infinity, "1e-400" has -400 and gives zero.
    value = *magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc{}) {
    return std::nullopt;
  }
  // Applied last, so "-0" keeps its sign as negative zero.
  return sign * value;
}

// Calls `on_token` for each run of characters between White_Space.
template <typename OnToken>
void for_each_token(std::string_view text, OnToken on_token) {
  // Trimming before every round means that a token is never empty and that blank text makes no
  // call.
  for (text = trim_white_space_start(text); !text.empty(); text = trim_white_space_start(text)) {
    std::size_t end = 0;
    while (end < text.size()) {
      std::size_t length = 0;
      if (is_white_space(next_code_point(text.substr(end), length))) break;
      end += length;
    }
    on_token(text.substr(0, end));
    text.remove_prefix(end);
  }
}

template <typename Value>
void parse_list(std::vector<Value>& field, std::string_view text, void (*parse)(Value&, std::string_view)) {
  field.clear();
  for_each_token(text, [&](std::string_view token) {
    // A fresh zero for each token: a parser that rejects its token leaves it untouched, so "1 x 3"
    // gives 1, 0, 3 and later entries keep their positions.
    Value value{};
    parse(value, token);
    field.push_back(value);
  });
}

// The character a reference stands for: one of the five predefined
// entities, or "#" and a decimal or "#x" and a hexadecimal code (an
// optional "+" before the digits) of a Unicode scalar value. None for
// anything else.
std::optional<char32_t> resolve_reference(std::string_view name) {
  // `name` comes without "&" and ";". The comparison is case-sensitive, so "LT" is not resolved.
  if (name == "lt") return U'<';
  if (name == "gt") return U'>';
  if (name == "amp") return U'&';
  if (name == "apos") return U'\'';
  if (name == "quot") return U'"';
  if (!name.starts_with('#')) return std::nullopt;
  name.remove_prefix(1);
  int base = 10;
  if (name.starts_with('x') || name.starts_with('X')) {
    base = 16;
    name.remove_prefix(1);
  }
  if (name.starts_with('+')) name.remove_prefix(1);
  // Unsigned from_chars refuses any sign, so "++1" and "+-1" fail here.
  std::uint32_t code = 0;
  const auto* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data(), end, code, base);
  if (error != std::errc{} || stop != end) return std::nullopt;
  // Surrogates and values beyond U+10FFFF are no scalar values. "#0" passes and gives U+0000.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(code);
}

// Control characters are kept in the files as U+E000..U+E01F (bytes EE 80
// 80..9F; in valid UTF-8, EE always starts a character).
void restore_control_characters(std::string& text) {
  if (text.find('\xEE') == std::string::npos) return;
  // Compacts in place: `out` never overtakes `i`, since three bytes shrink to one and others are
  // copied one for one.
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size();) {
    // 0 when fewer than two bytes follow. That fails the range test first, so text[i + 1] is not
    // read past the end. EE 80 8A becomes a line feed (8A - 80 = 0A).
    const auto third = i + 2 < text.size() ? static_cast<std::uint8_t>(text[i + 2]) : 0;
    if (third >= 0x80 && third <= 0x9F && text[i] == '\xEE' && text[i + 1] == '\x80') {
      text[out++] = static_cast<char>(third - 0x80);
      i += 3;
    } else {
      text[out++] = text[i++];
    }
  }
  text.resize(out);
}

}  // namespace

LcfResult<void> expect_xml_root(XmlPullReader& reader, std::string_view root_name) {
  for (;;) {
    CORVALEN_ASSIGN_OR_RETURN(auto event, reader.next());
    if (event.kind == XmlEventKind::EndOfInput) {
      return xml_error(fmt::format("unexpected EOF waiting for root <{}>", root_name));
    }
    if (event.kind == XmlEventKind::StartTag) {
      const auto name = element_name(event.bytes);
      // The root's name is compared without map_xml_tag_prefix, unlike the names of children.
      if (name != root_name) return xml_error(fmt::format("expected root <{}>, got <{}>", root_name, name));
      return {};
    }
  }
}

LcfResult<std::optional<XmlStartTag>> next_xml_child(XmlPullReader& reader) {
  for (;;) {
    CORVALEN_ASSIGN_OR_RETURN(auto event, reader.next());
    switch (event.kind) {
      case XmlEventKind::StartTag:
      case XmlEventKind::EmptyElementTag: {
        // Name and kind are taken from the event before its attributes are moved out.
        XmlStartTag tag{map_xml_tag_prefix(element_name(event.bytes)), std::nullopt,
                        event.kind == XmlEventKind::EmptyElementTag};
        CORVALEN_ASSIGN_OR_RETURN(auto id, read_xml_id_attribute(std::move(event.attributes)));
        tag.id = id;
        return tag;
      }
      case XmlEventKind::EndTag:
      case XmlEventKind::EndOfInput:
        // The end tag is consumed by now, so another call would go on with the children of the
        // parent.
        return std::optional<XmlStartTag>();
      default:
        break;
    }
  }
}

LcfResult<void> skip_xml_element(XmlPullReader& reader) {
  // Counts nested elements still open. Empty-element tags have no end tag and must not be counted;
  // an end tag met at depth 0 belongs to the element being skipped.
  std::size_t depth = 0;
  for (;;) {
    CORVALEN_ASSIGN_OR_RETURN(auto event, reader.next());
    if (event.kind == XmlEventKind::EndOfInput) return {};
    if (event.kind == XmlEventKind::StartTag) ++depth;
    if (event.kind == XmlEventKind::EndTag) {
      if (depth == 0) return {};
      --depth;
    }
  }
}

LcfResult<std::string> read_xml_text(XmlPullReader& reader) {
  std::string text;
  std::size_t depth = 0;
  for (;;) {
    CORVALEN_ASSIGN_OR_RETURN(auto event, reader.next());
    switch (event.kind) {
      case XmlEventKind::Text:
      case XmlEventKind::CData:
        // Each event is checked by itself, so the index in the message counts from the start of
        // that piece of text, not of the file.
        if (auto error = check_text_utf8(event.bytes)) return std::unexpected(std::move(*error));
        text += event.bytes;
        break;
      case XmlEventKind::Reference:
        // Needed because an unknown reference is copied into the text as written, which must stay
        // valid UTF-8.
        if (auto error = check_text_utf8(event.bytes)) return std::unexpected(std::move(*error));
        if (const auto character = resolve_reference(event.bytes)) {
          append_utf8(text, *character);
        } else {
          text += '&';
          text += event.bytes;
          text += ';';
        }
        break;
      case XmlEventKind::StartTag:
        ++depth;
        break;
      case XmlEventKind::EndTag:
        if (depth == 0) {
          // Done on the joined text, so a character written as the reference "#xE00A" also becomes
          // a line feed.
          restore_control_characters(text);
          return text;
        }
        --depth;
        break;
      case XmlEventKind::EndOfInput:
        restore_control_characters(text);
        return text;
      default:
        break;
    }
  }
}

std::string map_xml_tag_prefix(std::string_view name) {
  // The "_" must follow directly; a longer word that merely begins with the prefix is kept. The
  // "_" stays in the copied rest, so "loamkin_x" becomes "cext_x".
  if (!name.starts_with(kEngineFamilyPrefix) || !name.substr(kEngineFamilyPrefix.size()).starts_with('_')) {
    return std::string(name);
  }
  std::string mapped(kEngineTagPrefix);
  mapped += name.substr(kEngineFamilyPrefix.size());
  return mapped;
}

LcfResult<std::optional<std::int32_t>> read_xml_id_attribute(XmlAttributeList attributes) {
  for (;;) {
    CORVALEN_ASSIGN_OR_RETURN(auto attribute, attributes.next());
    if (!attribute) return std::optional<std::int32_t>();
    if (attribute->name != "id") continue;
    const auto value = attribute->value;
    // Bad UTF-8 fails the read, whereas a valid text that is no number moves on to the next
    // attribute.
    if (auto error = utf8_error(value)) return xml_error(std::move(*error));
    if (const auto id = parse_decimal<std::int32_t>(value)) return id;
  }
}

void parse_xml_i32(std::int32_t& field, std::string_view text) {
  if (const auto value = parse_decimal<std::int32_t>(text)) field = *value;
}

void parse_xml_i16(std::int16_t& field, std::string_view text) {
  // Parsed in the field's own width, so 40000 is rejected rather than wrapped to a negative
  // number.
  if (const auto value = parse_decimal<std::int16_t>(text)) field = *value;
}

void parse_xml_u8(std::uint8_t& field, std::string_view text) {
  // The 32-bit range is checked before the cut to 8 bits: 3000000000 does not parse and leaves the
  // field alone.
  if (const auto value = parse_decimal<std::int32_t>(text)) field = static_cast<std::uint8_t>(*value & 0xFF);
}

void parse_xml_u32(std::uint32_t& field, std::string_view text) {
  if (const auto value = parse_decimal<std::uint32_t>(text)) field = *value;
}

void parse_xml_f64(double& field, std::string_view text) {
  if (const auto value = parse_double(text)) field = *value;
}

void parse_xml_string(std::string& field, std::string_view text) { field = text; }

// Assigns in every case, unlike the number parsers, so blank text clears a flag that was set.
void parse_xml_flag(bool& field, std::string_view text) { field = trim_white_space(text) == "T"; }

void parse_xml_bool_list(FlagSet& field, std::string_view text) {
  field = FlagSet();
  for_each_token(text, [&](std::string_view token) { field.push_back(token == "T"); });
}

void parse_xml_u8_list(std::vector<std::uint8_t>& field, std::string_view text) {
  parse_list(field, text, parse_xml_u8);
}

void parse_xml_i16_list(std::vector<std::int16_t>& field, std::string_view text) {
  parse_list(field, text, parse_xml_i16);
}

void parse_xml_i32_list(std::vector<std::int32_t>& field, std::string_view text) {
  parse_list(field, text, parse_xml_i32);
}

void parse_xml_u32_list(std::vector<std::uint32_t>& field, std::string_view text) {
  parse_list(field, text, parse_xml_u32);
}

LcfResult<void> read_xml_flags(XmlPullReader& reader, std::string_view flags_element,
                               std::span<bool> flags, std::span<const std::string_view> names) {
  const auto read_flag = [&](const XmlStartTag& flag) -> LcfResult<bool> {
    // An empty flag element has no text to read, so the flag keeps its value.
    if (flag.empty) return false;
    // The text is read before the name is looked up, so an unknown flag is consumed too and can be
    // reported as handled.
    CORVALEN_ASSIGN_OR_RETURN(auto text, read_xml_text(reader));
    // For an unknown name, find gives the end and the index equals names.size(), which the test
    // below drops.
    const auto index = static_cast<std::size_t>(std::ranges::find(names, flag.name) - names.begin());
    if (index < names.size() && index < flags.size()) parse_xml_flag(flags[index], text);
    return true;
  };
  return read_xml_children(reader, [&](const XmlStartTag& element) -> LcfResult<bool> {
    if (element.empty || element.name != flags_element) return false;
    // The inner walk consumes the flags element up to its end tag, as the outer walk expects of a
    // handled child.
    return xml_field_handled(read_xml_children(reader, read_flag));
  });
}

LcfResult<void> read_xml_indexed_strings(std::vector<std::string>& texts, XmlPullReader& reader) {
  // Cleared first, so a failure midway leaves the texts read so far, not the old ones.
  texts.clear();
  return read_xml_children(reader, [&](const XmlStartTag& item) -> LcfResult<bool> {
    if (item.name != "item") return false;
    std::string text;
    // An empty item still stores an empty text, replacing an earlier one with the same id.
    if (!item.empty) {
      CORVALEN_ASSIGN_OR_RETURN(auto read, read_xml_text(reader));
      text = std::move(read);
    }
    // The limit is tested before the resize, so an id from the file cannot ask for a longer list.
    if (item.id && *item.id > 0 && static_cast<std::size_t>(*item.id) <= limits::kMaxIndexedStrings) {
      const auto position = static_cast<std::size_t>(*item.id);
      // Grows but never shrinks: id 5 on an empty list makes five entries and fills index 4; id 2
      // after it fills index 1 without a resize.
      if (texts.size() < position) texts.resize(position);
      texts[position - 1] = std::move(text);
    }
    // A dropped item counts as handled as well, because its content has already been read.
    return true;
  });
}

}  // namespace corvalen::lcf
