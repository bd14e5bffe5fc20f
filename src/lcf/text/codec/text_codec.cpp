/*
 * Turns encoding labels into Encoding objects and routes decoding and encoding to the codec that
 * handles each id. A label is trimmed, lowered and searched in a sorted table, and its id then
 * indexes a static table of Encoding objects. Decoding wraps the caller's string in a sink, runs
 * the chosen decoder and finishes the sink, with a flag deciding whether malformed input makes the
 * result fail. Encoding goes through an Encoder, which first swaps encodings that have no encoder
 * of their own for UTF-8 and carries state from one call to the next.
 */
#include "lcf/text/codec/text_codec.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "lcf/text/codec/codec_impl.hpp"

namespace corvalen::lcf::codec {
namespace {

using enum EncodingId;

// One accepted spelling and the encoding it selects. Several labels may share an id: "latin1",
// "ascii" and "iso-8859-1" all select Windows1252.
struct Label {
  // Must be in lower case, because the lookup lowers its input but not the table.
  std::string_view label;
  EncodingId id;
};

// Every label of the standard, sorted for binary search.
constexpr std::array kLabels = std::to_array<Label>({
    {"866", Ibm866},
    {"ansi_x3.4-1968", Windows1252},
    {"arabic", Iso8859_6},
    {"ascii", Windows1252},
    {"asmo-708", Iso8859_6},
    {"big5", Big5},
    {"big5-hkscs", Big5},
    {"chinese", Gbk},
    {"cn-big5", Big5},
    {"cp1250", Windows1250},
    {"cp1251", Windows1251},
    {"cp1252", Windows1252},
    {"cp1253", Windows1253},
    {"cp1254", Windows1254},
    {"cp1255", Windows1255},
    {"cp1256", Windows1256},
    {"cp1257", Windows1257},
    {"cp1258", Windows1258},
    {"cp819", Windows1252},
    {"cp866", Ibm866},
    {"csbig5", Big5},
    {"cseuckr", EucKr},
    {"cseucpkdfmtjapanese", EucJp},
    {"csgb2312", Gbk},
    {"csibm866", Ibm866},
    {"csiso2022jp", Iso2022Jp},
    {"csiso2022kr", Replacement},
    {"csiso58gb231280", Gbk},
    {"csiso88596e", Iso8859_6},
    {"csiso88596i", Iso8859_6},
    {"csiso88598e", Iso8859_8},
    {"csiso88598i", Iso8859_8I},
    {"csisolatin1", Windows1252},
    {"csisolatin2", Iso8859_2},
    {"csisolatin3", Iso8859_3},
    {"csisolatin4", Iso8859_4},
    {"csisolatin5", Windows1254},
    {"csisolatin6", Iso8859_10},
    {"csisolatin9", Iso8859_15},
    {"csisolatinarabic", Iso8859_6},
    {"csisolatincyrillic", Iso8859_5},
    {"csisolatingreek", Iso8859_7},
    {"csisolatinhebrew", Iso8859_8},
    {"cskoi8r", Koi8R},
    {"csksc56011987", EucKr},
    {"csmacintosh", Macintosh},
    {"csshiftjis", ShiftJis},
    {"csunicode", Utf16Le},
    {"cyrillic", Iso8859_5},
    {"dos-874", Windows874},
    {"ecma-114", Iso8859_6},
    {"ecma-118", Iso8859_7},
    {"elot_928", Iso8859_7},
    {"euc-jp", EucJp},
    {"euc-kr", EucKr},
    {"gb18030", Gb18030},
    {"gb2312", Gbk},
    {"gb_2312", Gbk},
    {"gb_2312-80", Gbk},
    {"gbk", Gbk},
    {"greek", Iso8859_7},
    {"greek8", Iso8859_7},
    {"hebrew", Iso8859_8},
    {"hz-gb-2312", Replacement},
    {"ibm819", Windows1252},
    {"ibm866", Ibm866},
    {"iso-10646-ucs-2", Utf16Le},
    {"iso-2022-cn", Replacement},
    {"iso-2022-cn-ext", Replacement},
    {"iso-2022-jp", Iso2022Jp},
    {"iso-2022-kr", Replacement},
    {"iso-8859-1", Windows1252},
    {"iso-8859-10", Iso8859_10},
    {"iso-8859-11", Windows874},
    {"iso-8859-13", Iso8859_13},
    {"iso-8859-14", Iso8859_14},
    {"iso-8859-15", Iso8859_15},
    {"iso-8859-16", Iso8859_16},
    {"iso-8859-2", Iso8859_2},
    {"iso-8859-3", Iso8859_3},
    {"iso-8859-4", Iso8859_4},
    {"iso-8859-5", Iso8859_5},
    {"iso-8859-6", Iso8859_6},
    {"iso-8859-6-e", Iso8859_6},
    {"iso-8859-6-i", Iso8859_6},
    {"iso-8859-7", Iso8859_7},
    {"iso-8859-8", Iso8859_8},
    {"iso-8859-8-e", Iso8859_8},
    {"iso-8859-8-i", Iso8859_8I},
    {"iso-8859-9", Windows1254},
    {"iso-ir-100", Windows1252},
    {"iso-ir-101", Iso8859_2},
    {"iso-ir-109", Iso8859_3},
    {"iso-ir-110", Iso8859_4},
    {"iso-ir-126", Iso8859_7},
    {"iso-ir-127", Iso8859_6},
    {"iso-ir-138", Iso8859_8},
    {"iso-ir-144", Iso8859_5},
    {"iso-ir-148", Windows1254},
    {"iso-ir-149", EucKr},
    {"iso-ir-157", Iso8859_10},
    {"iso-ir-58", Gbk},
    {"iso8859-1", Windows1252},
    {"iso8859-10", Iso8859_10},
    {"iso8859-11", Windows874},
    {"iso8859-13", Iso8859_13},
    {"iso8859-14", Iso8859_14},
    {"iso8859-15", Iso8859_15},
    {"iso8859-2", Iso8859_2},
    {"iso8859-3", Iso8859_3},
    {"iso8859-4", Iso8859_4},
    {"iso8859-5", Iso8859_5},
    {"iso8859-6", Iso8859_6},
    {"iso8859-7", Iso8859_7},
    {"iso8859-8", Iso8859_8},
    {"iso8859-9", Windows1254},
    {"iso88591", Windows1252},
    {"iso885910", Iso8859_10},
    {"iso885911", Windows874},
    {"iso885913", Iso8859_13},
    {"iso885914", Iso8859_14},
    {"iso885915", Iso8859_15},
    {"iso88592", Iso8859_2},
    {"iso88593", Iso8859_3},
    {"iso88594", Iso8859_4},
    {"iso88595", Iso8859_5},
    {"iso88596", Iso8859_6},
    {"iso88597", Iso8859_7},
    {"iso88598", Iso8859_8},
    {"iso88599", Windows1254},
    {"iso_8859-1", Windows1252},
    {"iso_8859-15", Iso8859_15},
    {"iso_8859-1:1987", Windows1252},
    {"iso_8859-2", Iso8859_2},
    {"iso_8859-2:1987", Iso8859_2},
    {"iso_8859-3", Iso8859_3},
    {"iso_8859-3:1988", Iso8859_3},
    {"iso_8859-4", Iso8859_4},
    {"iso_8859-4:1988", Iso8859_4},
    {"iso_8859-5", Iso8859_5},
    {"iso_8859-5:1988", Iso8859_5},
    {"iso_8859-6", Iso8859_6},
    {"iso_8859-6:1987", Iso8859_6},
    {"iso_8859-7", Iso8859_7},
    {"iso_8859-7:1987", Iso8859_7},
    {"iso_8859-8", Iso8859_8},
    {"iso_8859-8:1988", Iso8859_8},
    {"iso_8859-9", Windows1254},
    {"iso_8859-9:1989", Windows1254},
    {"koi", Koi8R},
    {"koi8", Koi8R},
    {"koi8-r", Koi8R},
    {"koi8-ru", Koi8U},
    {"koi8-u", Koi8U},
    {"koi8_r", Koi8R},
    {"korean", EucKr},
    {"ks_c_5601-1987", EucKr},
    {"ks_c_5601-1989", EucKr},
    {"ksc5601", EucKr},
    {"ksc_5601", EucKr},
    {"l1", Windows1252},
    {"l2", Iso8859_2},
    {"l3", Iso8859_3},
    {"l4", Iso8859_4},
    {"l5", Windows1254},
    {"l6", Iso8859_10},
    {"l9", Iso8859_15},
    {"latin1", Windows1252},
    {"latin2", Iso8859_2},
    {"latin3", Iso8859_3},
    {"latin4", Iso8859_4},
    {"latin5", Windows1254},
    {"latin6", Iso8859_10},
    {"logical", Iso8859_8I},
    {"mac", Macintosh},
    {"macintosh", Macintosh},
    {"ms932", ShiftJis},
    {"ms_kanji", ShiftJis},
    {"replacement", Replacement},
    {"shift-jis", ShiftJis},
    {"shift_jis", ShiftJis},
    {"sjis", ShiftJis},
    {"sun_eu_greek", Iso8859_7},
    {"tis-620", Windows874},
    {"ucs-2", Utf16Le},
    {"unicode", Utf16Le},
    {"unicode-1-1-utf-8", Utf8},
    {"unicode11utf8", Utf8},
    {"unicode20utf8", Utf8},
    {"unicodefeff", Utf16Le},
    {"unicodefffe", Utf16Be},
    {"us-ascii", Windows1252},
    {"utf-16", Utf16Le},
    {"utf-16be", Utf16Be},
    {"utf-16le", Utf16Le},
    {"utf-8", Utf8},
    {"utf8", Utf8},
    {"visual", Iso8859_8},
    {"windows-1250", Windows1250},
    {"windows-1251", Windows1251},
    {"windows-1252", Windows1252},
    {"windows-1253", Windows1253},
    {"windows-1254", Windows1254},
    {"windows-1255", Windows1255},
    {"windows-1256", Windows1256},
    {"windows-1257", Windows1257},
    {"windows-1258", Windows1258},
    {"windows-31j", ShiftJis},
    {"windows-874", Windows874},
    {"windows-949", EucKr},
    {"x-cp1250", Windows1250},
    {"x-cp1251", Windows1251},
    {"x-cp1252", Windows1252},
    {"x-cp1253", Windows1253},
    {"x-cp1254", Windows1254},
    {"x-cp1255", Windows1255},
    {"x-cp1256", Windows1256},
    {"x-cp1257", Windows1257},
    {"x-cp1258", Windows1258},
    {"x-euc-jp", EucJp},
    {"x-gbk", Gbk},
    {"x-mac-cyrillic", XMacCyrillic},
    {"x-mac-roman", Macintosh},
    {"x-mac-ukrainian", XMacCyrillic},
    {"x-sjis", ShiftJis},
    {"x-unicode20utf8", Utf8},
    {"x-user-defined", XUserDefined},
    {"x-x-big5", Big5},
});

// Compares bytes, not numbers, so "iso-8859-10" sorts before "iso-8859-2", and "iso_8859-15"
// before "iso_8859-1:1987" because '5' is below ':'.
constexpr bool label_less(const Label& a, const Label& b) { return a.label < b.label; }
// Looks for a neighbouring pair that is not strictly ascending, which catches duplicates as well
// as misplaced rows. A new label in the wrong place therefore stops the build instead of making
// the binary search miss entries.
static_assert(std::ranges::adjacent_find(kLabels, std::not_fn(label_less)) == kLabels.end(),
              "labels must be sorted and unique");

// Computed from the table, so a longer label widens the lookup buffer by itself. At present the
// longest is "cseucpkdfmtjapanese", with 19 characters.
constexpr std::size_t kLongestLabel =
    std::ranges::max(kLabels, {}, [](const Label& l) { return l.label.size(); }).label.size();

// The five characters the Encoding Standard strips around a label. Vertical tab is not among them,
// and the result does not depend on the locale as std::isspace does.
constexpr bool is_ascii_white_space(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// The single-byte family, x-user-defined included: one byte per character
// through a 128-entry table.
constexpr bool is_single_byte(EncodingId id) {
  // Relies on the single-byte ids being contiguous from Ibm866 to XMacCyrillic in EncodingId; an
  // id of another kind placed between them would be sent to the table codec. XUserDefined lies
  // outside that range and needs its own test.
  return (id >= Ibm866 && id <= XMacCyrillic) || id == XUserDefined;
}

// Runs the decoder for `id` over the whole input. Errors go to the sink, whose answer tells the
// decoder whether to carry on, so the same decoders serve both the lenient and the strict calls.
void decode_into(EncodingId id, std::span<const std::uint8_t> bytes, detail::DecodeSink& sink) {
  // Has to come before the switch, which has no cases for the single-byte ids.
  if (is_single_byte(id)) return detail::decode_single_byte(id, bytes, sink);
  switch (id) {
    case Utf8: return detail::decode_utf8(bytes, sink);
    // The flag selects the byte order: true reads big-endian units, false little-endian ones.
    case Utf16Be: return detail::decode_utf16(true, bytes, sink);
    case Utf16Le: return detail::decode_utf16(false, bytes, sink);
    case Replacement: return detail::decode_replacement(bytes, sink);
    // GBK and gb18030 decode alike; they differ only when encoding.
    case Gbk:
    case Gb18030: return detail::decode_gb18030(bytes, sink);
    case Big5: return detail::decode_big5(bytes, sink);
    case EucJp: return detail::decode_euc_jp(bytes, sink);
    case Iso2022Jp: return detail::decode_iso_2022_jp(bytes, sink);
    case ShiftJis: return detail::decode_shift_jis(bytes, sink);
    case EucKr: return detail::decode_euc_kr(bytes, sink);
    // A multi-byte id added to EncodingId without a case above would also land here and decode to
    // nothing, with no error reported.
    default: return;  // single-byte, handled above
  }
}

}  // namespace

// Returns a reference into a static table, so it stays valid for the whole program and callers may
// keep its address.
const Encoding& encoding(EncodingId id) {
  // Rows must follow the order of EncodingId, since the lookup below uses the id as the position.
  // Ibm866, for example, is the second row and so must have the value 1. Swapping two rows would
  // still compile but return the wrong encoding.
  static constexpr std::array<Encoding, kEncodingCount> kEncodings = {{
      {Utf8, "UTF-8"},
      {Ibm866, "IBM866"},
      {Iso8859_2, "ISO-8859-2"},
      {Iso8859_3, "ISO-8859-3"},
      {Iso8859_4, "ISO-8859-4"},
      {Iso8859_5, "ISO-8859-5"},
      {Iso8859_6, "ISO-8859-6"},
      {Iso8859_7, "ISO-8859-7"},
      {Iso8859_8, "ISO-8859-8"},
      {Iso8859_8I, "ISO-8859-8-I"},
      {Iso8859_10, "ISO-8859-10"},
      {Iso8859_13, "ISO-8859-13"},
      {Iso8859_14, "ISO-8859-14"},
      {Iso8859_15, "ISO-8859-15"},
      {Iso8859_16, "ISO-8859-16"},
      {Koi8R, "KOI8-R"},
      {Koi8U, "KOI8-U"},
      {Macintosh, "macintosh"},
      {Windows874, "windows-874"},
      {Windows1250, "windows-1250"},
      {Windows1251, "windows-1251"},
      {Windows1252, "windows-1252"},
      {Windows1253, "windows-1253"},
      {Windows1254, "windows-1254"},
      {Windows1255, "windows-1255"},
      {Windows1256, "windows-1256"},
      {Windows1257, "windows-1257"},
      {Windows1258, "windows-1258"},
      {XMacCyrillic, "x-mac-cyrillic"},
      {Gbk, "GBK"},
      {Gb18030, "gb18030"},
      {Big5, "Big5"},
      {EucJp, "EUC-JP"},
      {Iso2022Jp, "ISO-2022-JP"},
      {ShiftJis, "Shift_JIS"},
      {EucKr, "EUC-KR"},
      {Replacement, "replacement"},
      {Utf16Be, "UTF-16BE"},
      {Utf16Le, "UTF-16LE"},
      {XUserDefined, "x-user-defined"},
  }};
  // No range check: `id` must be one of the enumerators.
  return kEncodings[static_cast<std::size_t>(id)];
}

// Finds the encoding for a label, ignoring ASCII case and surrounding white space: " UTF-8\n" is
// trimmed to "UTF-8", lowered to "utf-8" and found as Utf8. Returns null for an unknown label. An
// empty or blank one also gives null, as no row has an empty label.
const Encoding* encoding_for_label(std::string_view label) {
  while (!label.empty() && is_ascii_white_space(label.front())) label.remove_prefix(1);
  while (!label.empty() && is_ascii_white_space(label.back())) label.remove_suffix(1);
  // Guards the fixed buffer below, which holds kLongestLabel characters; a longer label could not
  // match anyway. Tested after trimming, so padding does not count towards the length.
  if (label.size() > kLongestLabel) return nullptr;
  std::array<char, kLongestLabel> buffer{};
  // Lowers A to Z only. Other bytes, non-ASCII ones included, pass unchanged and cannot match,
  // since the table is pure ASCII.
  std::ranges::transform(label, buffer.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  // Takes the label's own length, leaving out the zero bytes that fill the rest of the buffer.
  const std::string_view lowered(buffer.data(), label.size());
  const auto it = std::ranges::lower_bound(kLabels, lowered, {}, &Label::label);
  // lower_bound gives the first label not less than the one sought, which may be a different label
  // or the end, so equality is checked here.
  if (it == kLabels.end() || it->label != lowered) return nullptr;
  return &encoding(it->id);
}

// The encoding to use for writing text. The UTF-16 pair and replacement have no encoder in the
// Encoding Standard and give UTF-8; others give themselves, as a reference to this very object.
const Encoding& Encoding::output_encoding() const {
  switch (id_) {
    case Utf16Be:
    case Utf16Le:
    case Replacement: return encoding(Utf8);
    default: return *this;
  }
}

// Lenient decoding into a new string: malformed input does not make it fail, unlike decode_strict.
std::string Encoding::decode(std::span<const std::uint8_t> bytes) const {
  std::string out;
  decode_append(bytes, out);
  return out;
}

// Lets a caller gather several decoded pieces in one string. Each call starts a fresh decoder, so
// a character split between two calls is not joined.
void Encoding::decode_append(std::span<const std::uint8_t> bytes, std::string& out) const {
  detail::DecodeSink sink(out, false);
  decode_into(id_, bytes, sink);
  sink.finish();
}

// Decodes all or nothing: one error gives nullopt, and the text decoded up to that point is
// dropped with the local string.
std::optional<std::string> Encoding::decode_strict(std::span<const std::uint8_t> bytes) const {
  std::string out;
  // The true flag makes errors fatal, where decode_append passes false.
  detail::DecodeSink sink(out, true);
  decode_into(id_, bytes, sink);
  sink.finish();
  // Read after finish(), once the sink has seen everything, and not straight after the decoder
  // returns.
  if (sink.failed()) return std::nullopt;
  return out;
}

// Text is written in the output encoding, so UTF-16 and replacement
// encoders write UTF-8.
Encoder::Encoder(const Encoding& encoding) : encoding_(&encoding.output_encoding()) {}

// Appends `text` to `out` until the text ends or a character has no bytes in the encoding. In the
// latter case the step holds that code point and the position just past it, so the caller can
// write a substitute and resume from there. Example: with "aXb", where X stands for an unmappable
// three-byte character, the step has position 4, and the next call starts at "b".
Encoder::Step Encoder::encode(std::string_view text, std::string& out, bool last) {
  const EncodingId id = encoding_->id();
  if (is_single_byte(id)) return detail::encode_single_byte(id, text, out);
  switch (id) {
    // One encoder serves both, with the flag marking GBK, which lacks the four-byte sequences that
    // gb18030 uses for the remaining characters.
    case Gbk: return detail::encode_gb18030(true, text, out);
    case Gb18030: return detail::encode_gb18030(false, text, out);
    case Big5: return detail::encode_big5(text, out);
    case EucJp: return detail::encode_euc_jp(text, out);
    // ISO-2022-JP switches character sets with escape sequences, so it alone needs the state kept
    // between calls, and `last` to know when the text ends. The other encoders take neither.
    case Iso2022Jp: return detail::encode_iso_2022_jp(text, out, last, state_);
    case ShiftJis: return detail::encode_shift_jis(text, out);
    case EucKr: return detail::encode_euc_kr(text, out);
    // Depends on the constructor having replaced UTF-16 and replacement by UTF-8; without that
    // step their ids would arrive here too.
    default: return detail::encode_utf8(text, out);  // the only other output encoding
  }
}

}  // namespace corvalen::lcf::codec
