/*
 * Splits XML text into events by the byte at a cursor: "<" leads to markup, "&" to a reference,
 * anything else to text. Each reading function takes one whole construct and moves the cursor past
 * it before returning, and the events hold views into the borrowed input. Unfinished input and
 * errors both put the cursor at the end, which is why later calls report the end. Start tags push
 * the element name on a stack and matching end tags pop it. Attributes stay unscanned until the
 * caller asks the event's list for them.
 */
#include "lcf/xml/xml_pull_reader.hpp"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kDoctypeOpen = "<!DOCTYPE";

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Names are taken loosely: anything up to white space or a byte with a
// meaning in markup. Bytes of non-ASCII characters are name bytes, valid
// UTF-8 or not.
bool is_name_byte(char c) {
  return !is_xml_space(c) && std::string_view("<>/=?\"'&").find(c) == std::string_view::npos;
}

// Returns the size of the text when the run reaches its end, so callers compare the result with
// the size before they index.
std::size_t skip_space(std::string_view text, std::size_t position) {
  while (position < text.size() && is_xml_space(text[position])) ++position;
  return position;
}

std::size_t skip_name(std::string_view text, std::size_t position) {
  while (position < text.size() && is_name_byte(text[position])) ++position;
  return position;
}

// Names go into error texts as valid UTF-8.
std::string shown(std::string_view name) { return decode_utf8_lossy(as_bytes(name)); }

}  // namespace

LcfResult<std::optional<XmlAttribute>> XmlAttributeList::next() {
  // Moving the cursor to the end makes the next call take the "none left" path instead of resuming
  // inside the bad attribute.
  const auto fail = [this](std::string message) {
    position_ = text_.size();
    return xml_error(std::move(message));
  };
  // White space between attributes is optional: in a="1"b="2" the second call skips nothing here
  // and starts at b.
  position_ = skip_space(text_, position_);
  if (position_ >= text_.size()) return std::nullopt;

  const std::size_t name_start = position_;
  position_ = skip_name(text_, position_);
  const auto name = text_.substr(name_start, position_ - name_start);
  if (name.empty()) return fail(fmt::format("expected an attribute name at byte {}", offset_ + name_start));

  position_ = skip_space(text_, position_);
  if (position_ >= text_.size() || text_[position_] != '=') {
    return fail(fmt::format("expected '=' after attribute {} at byte {}", shown(name), offset_ + position_));
  }
  position_ = skip_space(text_, position_ + 1);
  if (position_ >= text_.size() || (text_[position_] != '"' && text_[position_] != '\'')) {
    return fail(fmt::format("expected a quoted value for attribute {} at byte {}", shown(name), offset_ + position_));
  }
  // Only the quote character that opened the value closes it, so a="it's" gives the value it's.
  const auto close = text_.find(text_[position_], position_ + 1);
  if (close == std::string_view::npos) {
    return fail(fmt::format("unterminated value of attribute {} at byte {}", shown(name), offset_ + position_));
  }
  const auto value = text_.substr(position_ + 1, close - position_ - 1);
  position_ = close + 1;

  // Names are compared byte for byte, so "ID" and "id" are two attributes. In <a x="1" x="2"> at
  // the start of the document, offset_ is 2 and the second x starts at 7 in the list, so the error
  // names byte 9.
  if (!seen_.insert(name).second) {
    return fail(fmt::format("repeated attribute {} at byte {}", shown(name), offset_ + name_start));
  }
  return XmlAttribute{name, value};
}

XmlPullReader::XmlPullReader(std::span<const std::uint8_t> bytes)
    : XmlPullReader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

XmlPullReader::XmlPullReader(std::string_view text) : input_(text) {
  // The mark is stepped over, not cut off, so the byte positions in error texts still count its
  // three bytes.
  if (input_.starts_with(kUtf8ByteOrderMark)) position_ = kUtf8ByteOrderMark.size();
}

LcfResult<XmlEvent> XmlPullReader::next() {
  if (position_ >= input_.size()) return end_of_input();
  switch (input_[position_]) {
    case '<':
      return read_markup();
    case '&':
      return read_reference();
    default:
      return read_text();
  }
}

// A default event already has the kind EndOfInput. Moving the cursor keeps unfinished markup from
// being read a second time.
XmlEvent XmlPullReader::end_of_input() {
  position_ = input_.size();
  return XmlEvent{};
}

std::unexpected<LcfError> XmlPullReader::fail(std::string message) {
  position_ = input_.size();
  return xml_error(std::move(message));
}

LcfResult<XmlEvent> XmlPullReader::read_markup() {
  // A lone "<" as the last byte counts as cut off, not as an error. The check also keeps position_
  // + 2, where the functions below start, within the bounds that substr accepts.
  if (position_ + 1 >= input_.size()) return end_of_input();
  const char kind = input_[position_ + 1];
  if (kind == '/') return read_end_tag();
  if (kind == '?') return read_processing_instruction();
  if (kind == '!') return read_bang_markup();
  if (is_name_byte(kind)) return read_start_tag();
  return fail(fmt::format("missing element name at byte {}", position_));
}

LcfResult<XmlEvent> XmlPullReader::read_start_tag() {
  const std::size_t name_start = position_ + 1;
  const std::size_t name_end = skip_name(input_, name_start);
  const auto name = input_.substr(name_start, name_end - name_start);

  // The tag ends at the first ">" outside a quoted value.
  std::size_t close = name_end;
  for (;;) {
    // A quote makes the search jump behind its partner. In <a b="x>y"> the quote at 5 leads to its
    // partner at 9, the search resumes at 10 and finds the real end there; the ">" at 7 is never
    // looked at.
    close = input_.find_first_of("\"'<>", close);
    if (close == std::string_view::npos) return end_of_input();
    const char c = input_[close];
    if (c == '>') break;
    if (c == '<') return fail(fmt::format("unexpected '<' inside the tag <{}> at byte {}", shown(name), close));
    close = input_.find(c, close + 1);
    if (close == std::string_view::npos) return end_of_input();
    ++close;
  }

  auto attributes = input_.substr(name_end, close - name_end);
  // A slash inside a value can't be mistaken for this one, because a quoted value ends in its
  // quote. It is removed so that the attribute list doesn't meet it where it expects a name.
  const bool empty = attributes.ends_with('/');
  if (empty) attributes.remove_suffix(1);
  position_ = close + 1;
  // An empty element is never open, so <a/></a> on its own fails at the end tag.
  if (!empty) open_elements_.push_back(name);
  return XmlEvent{empty ? XmlEventKind::EmptyElementTag : XmlEventKind::StartTag, name,
                  XmlAttributeList(attributes, name_end)};
}

LcfResult<XmlEvent> XmlPullReader::read_end_tag() {
  const std::size_t start = position_;
  const std::size_t name_end = skip_name(input_, start + 2);
  const auto name = input_.substr(start + 2, name_end - start - 2);
  // White space may follow the name but not precede it: </a > is accepted, while </ a> has an
  // empty name and is malformed. Input that stops before the bracket is tested first, so it ends
  // the document instead of failing.
  const std::size_t close = skip_space(input_, name_end);
  if (close >= input_.size()) return end_of_input();
  if (name.empty() || input_[close] != '>') return fail(fmt::format("malformed end tag at byte {}", start));
  if (open_elements_.empty()) {
    return fail(fmt::format("end tag </{}> without an open element at byte {}", shown(name), start));
  }
  if (open_elements_.back() != name) {
    return fail(fmt::format("end tag </{}> does not match <{}> at byte {}", shown(name),
                            shown(open_elements_.back()), start));
  }
  // Popped only after every check has passed; the name has to be compared while it is still on the
  // stack.
  open_elements_.pop_back();
  position_ = close + 1;
  return XmlEvent{XmlEventKind::EndTag, name, {}};
}

XmlEvent XmlPullReader::read_processing_instruction() {
  const std::size_t target_start = position_ + 2;
  const auto target = input_.substr(target_start, skip_name(input_, target_start) - target_start);
  // The search starts behind the "<?", so in <?> the question mark of the opening can't serve as
  // part of the closing.
  const auto close = input_.find("?>", target_start);
  if (close == std::string_view::npos) return end_of_input();
  position_ = close + 2;
  // The whole target must match: "-" is a name byte, so <?xml-stylesheet ...?> is a processing
  // instruction and not a declaration.
  return XmlEvent{target == "xml" ? XmlEventKind::Declaration : XmlEventKind::ProcessingInstruction, {}, {}};
}

LcfResult<XmlEvent> XmlPullReader::read_bang_markup() {
  const auto rest = input_.substr(position_);
  if (rest.starts_with(kCommentOpen)) {
    // Starting behind the opening keeps its dashes from closing the comment: <!--> is still open.
    const auto close = input_.find("-->", position_ + kCommentOpen.size());
    if (close == std::string_view::npos) return end_of_input();
    position_ = close + 3;
    return XmlEvent{XmlEventKind::Comment, {}, {}};
  }
  if (rest.starts_with(kCDataOpen)) {
    const std::size_t content = position_ + kCDataOpen.size();
    const auto close = input_.find("]]>", content);
    if (close == std::string_view::npos) return end_of_input();
    position_ = close + 3;
    return XmlEvent{XmlEventKind::CData, input_.substr(content, close - content), {}};
  }
  if (rest.starts_with(kDoctypeOpen)) {
    // Passed over whole: quoted texts and the comments of an internal
    // subset may hold ">" and brackets.
    bool in_subset = false;
    std::size_t i = position_ + kDoctypeOpen.size();
    while (i < input_.size()) {
      const char c = input_[i];
      if (c == '"' || c == '\'') {
        i = input_.find(c, i + 1);
        if (i == std::string_view::npos) break;
      } else if (in_subset && input_.substr(i).starts_with(kCommentOpen)) {
        i = input_.find("-->", i + kCommentOpen.size());
        if (i == std::string_view::npos) break;
        i += 2;
      } else if (c == '[') {
        in_subset = true;
      } else if (c == ']') {
        in_subset = false;
      } else if (c == '>' && !in_subset) {
        position_ = i + 1;
        return XmlEvent{XmlEventKind::Doctype, {}, {}};
      }
      ++i;
    }
    return end_of_input();
  }
  // The input may end before the opening is complete.
  for (const auto opening : {kCommentOpen, kCDataOpen, kDoctypeOpen}) {
    // Input ending in <!DOC is a beginning of the DOCTYPE opening and ends the document; <!DOX is
    // a beginning of none and fails below.
    if (opening.starts_with(rest)) return end_of_input();
  }
  return fail(fmt::format("unknown markup at byte {}", position_));
}

LcfResult<XmlEvent> XmlPullReader::read_reference() {
  const std::size_t start = position_;
  // Stopping at "&" and "<" as well keeps a stray "&" from swallowing markup up to some distant
  // ";". The name isn't checked, so "&;" gives a reference with empty bytes.
  const auto close = input_.find_first_of("&<;", start + 1);
  if (close == std::string_view::npos || input_[close] != ';') {
    return fail(fmt::format("reference not closed by ';' at byte {}", start));
  }
  position_ = close + 1;
  return XmlEvent{XmlEventKind::Reference, input_.substr(start + 1, close - start - 1), {}};
}

XmlEvent XmlPullReader::read_text() {
  const std::size_t start = position_;
  // Without a further "<" or "&" the search returns npos, which min turns into the input size.
  // next() comes here only on another byte, so the text holds at least one byte and the reader
  // advances.
  position_ = std::min(input_.find_first_of("<&", start), input_.size());
  return XmlEvent{XmlEventKind::Text, input_.substr(start, position_ - start), {}};
}

}  // namespace corvalen::lcf
