/*
 * Turns an encoding name into an EncodingChoice and uses it to convert between stored bytes and
 * UTF-8 text. A name is trimmed, a number becomes a code-page name, and the result is looked up
 * first in a fixed table and then among the codec library's labels. Decoding and encoding branch
 * in the same order: raw bytes, then plain UTF-8 when there is no codec, then the codec itself.
 * The remaining functions feed this path, by deriving a name from the locale or by checking
 * whether undeclared bytes are UTF-8 before a name is applied.
 */
#include "lcf/text/encoding.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

using codec::EncodingId;

// The name must be written in lower case, because find_encoding compares it with a lowered name;
// an entry with a capital would never match.
struct AcceptedName {
  std::string_view name;
  EncodingId id;
};

// Names game INI files and users give that are not WHATWG labels (or that
// the labels would map elsewhere, like "latin1" and the ICU-style names).
constexpr std::array kAcceptedNames = {
    AcceptedName{"932", EncodingId::ShiftJis},
    AcceptedName{"sjis", EncodingId::ShiftJis},
    AcceptedName{"cp932", EncodingId::ShiftJis},
    AcceptedName{"ms932", EncodingId::ShiftJis},
    AcceptedName{"ibm-943", EncodingId::ShiftJis},
    AcceptedName{"shift_jis", EncodingId::ShiftJis},
    AcceptedName{"shift-jis", EncodingId::ShiftJis},
    AcceptedName{"windows-932", EncodingId::ShiftJis},
    AcceptedName{"ibm-943_p15a-2003", EncodingId::ShiftJis},
    AcceptedName{"936", EncodingId::Gbk},
    AcceptedName{"gbk", EncodingId::Gbk},
    AcceptedName{"cp936", EncodingId::Gbk},
    AcceptedName{"gb2312", EncodingId::Gbk},
    AcceptedName{"windows-936", EncodingId::Gbk},
    AcceptedName{"windows-936-2000", EncodingId::Gbk},
    AcceptedName{"gb18030", EncodingId::Gb18030},
    AcceptedName{"949", EncodingId::EucKr},
    AcceptedName{"uhc", EncodingId::EucKr},
    AcceptedName{"cp949", EncodingId::EucKr},
    AcceptedName{"euc-kr", EncodingId::EucKr},
    AcceptedName{"windows-949", EncodingId::EucKr},
    AcceptedName{"windows-949-2000", EncodingId::EucKr},
    AcceptedName{"950", EncodingId::Big5},
    AcceptedName{"big5", EncodingId::Big5},
    AcceptedName{"cp950", EncodingId::Big5},
    AcceptedName{"big5-hkscs", EncodingId::Big5},
    AcceptedName{"windows-950", EncodingId::Big5},
    AcceptedName{"874", EncodingId::Windows874},
    AcceptedName{"cp874", EncodingId::Windows874},
    AcceptedName{"tis-620", EncodingId::Windows874},
    AcceptedName{"windows-874", EncodingId::Windows874},
    AcceptedName{"iso-8859-11", EncodingId::Windows874},
    AcceptedName{"1250", EncodingId::Windows1250},
    AcceptedName{"cp1250", EncodingId::Windows1250},
    AcceptedName{"windows-1250", EncodingId::Windows1250},
    AcceptedName{"ibm-5346_p100-1998", EncodingId::Windows1250},
    AcceptedName{"1251", EncodingId::Windows1251},
    AcceptedName{"cp1251", EncodingId::Windows1251},
    AcceptedName{"windows-1251", EncodingId::Windows1251},
    AcceptedName{"ibm-5347_p100-1998", EncodingId::Windows1251},
    AcceptedName{"1252", EncodingId::Windows1252},
    AcceptedName{"cp1252", EncodingId::Windows1252},
    AcceptedName{"latin1", EncodingId::Windows1252},
    AcceptedName{"windows-1252", EncodingId::Windows1252},
    AcceptedName{"ibm-5348_p100-1997", EncodingId::Windows1252},
    AcceptedName{"1253", EncodingId::Windows1253},
    AcceptedName{"cp1253", EncodingId::Windows1253},
    AcceptedName{"windows-1253", EncodingId::Windows1253},
    AcceptedName{"ibm-5349_p100-1998", EncodingId::Windows1253},
    AcceptedName{"1254", EncodingId::Windows1254},
    AcceptedName{"cp1254", EncodingId::Windows1254},
    AcceptedName{"windows-1254", EncodingId::Windows1254},
    AcceptedName{"1255", EncodingId::Windows1255},
    AcceptedName{"cp1255", EncodingId::Windows1255},
    AcceptedName{"windows-1255", EncodingId::Windows1255},
    AcceptedName{"ibm-9447_p100-2002", EncodingId::Windows1255},
    AcceptedName{"1256", EncodingId::Windows1256},
    AcceptedName{"cp1256", EncodingId::Windows1256},
    AcceptedName{"windows-1256", EncodingId::Windows1256},
    AcceptedName{"ibm-9448_x100-2005", EncodingId::Windows1256},
    AcceptedName{"1257", EncodingId::Windows1257},
    AcceptedName{"cp1257", EncodingId::Windows1257},
    AcceptedName{"windows-1257", EncodingId::Windows1257},
    AcceptedName{"1258", EncodingId::Windows1258},
    AcceptedName{"cp1258", EncodingId::Windows1258},
    AcceptedName{"windows-1258", EncodingId::Windows1258},
    AcceptedName{"utf8", EncodingId::Utf8},
    AcceptedName{"utf-8", EncodingId::Utf8},
    AcceptedName{"65001", EncodingId::Utf8},
    AcceptedName{"windows-65001", EncodingId::Utf8},
};

// Expects a name already trimmed and lowered. These names mean "no codec" to EncodingChoice, so
// normalize_encoding_name turns them into the empty name.
bool is_utf8_name(std::string_view lowered) {
  return lowered == "utf8" || lowered == "utf-8" || lowered == "65001" || lowered == "windows-65001";
}

// The first of LC_ALL, LC_CTYPE and LANG that is set, not empty and valid
// UTF-8; empty when none is.
std::string environment_locale(const Environment& environment) {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    auto value = environment.get(variable);
    if (value && !value->empty() && is_valid_utf8(*value)) return std::move(*value);
  }
  return {};
}

// Cuts off charset and modifier, then the region: "ja_JP.UTF-8" gives base "ja_JP" and language
// "ja", hence 932. The charset is ignored, and the comparisons are case-sensitive. Without a
// separator find_first_of returns npos and substr keeps the whole string.
std::int32_t code_page_for_locale(std::string_view locale) {
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  const std::string_view language = base.substr(0, base.find_first_of("_-"));
  const auto is_one_of = [](std::string_view value, std::initializer_list<std::string_view> options) {
    for (std::string_view option : options)
      if (value == option) return true;
    return false;
  };
  if (language == "th") return 874;
  if (language == "ja") return 932;
  if (language == "ko") return 949;
  // Chinese is matched on the base, not the language, because the region decides between 936 and
  // 950.
  if (is_one_of(base, {"zh_CN", "zh_SG", "zh-CN", "zh-SG"})) return 936;
  if (is_one_of(base, {"zh_TW", "zh_HK", "zh-TW", "zh-HK"})) return 950;
  if (is_one_of(language, {"cs", "hu", "pl", "ro", "hr", "sk", "sl"})) return 1250;
  if (language == "ru") return 1251;
  if (language == "el") return 1253;
  if (language == "tr") return 1254;
  if (language == "he") return 1255;
  if (language == "ar") return 1256;
  if (is_one_of(language, {"et", "lt", "lv"})) return 1257;
  if (language == "vi") return 1258;
  // Also reached for an empty locale and for "C", so encoding_from_locale always has a code page
  // to name.
  return 1252;
}

}  // namespace

// A UTF-8 name normalises to empty, skips the lookup and stays recognised with no codec. A name
// such as "0" is not empty but finds no codec, so recognised becomes false and decoding falls back
// to lossy UTF-8.
EncodingChoice EncodingChoice::from_name(std::string_view name) {
  EncodingChoice choice;
  choice.name = normalize_encoding_name(name);
  if (!choice.name.empty()) {
    choice.codec = find_encoding(choice.name);
    choice.recognised = choice.codec != nullptr;
  }
  return choice;
}

EncodingChoice EncodingChoice::raw() {
  EncodingChoice choice;
  choice.raw_bytes = true;
  return choice;
}

std::string EncodingChoice::decode_bytes(std::span<const std::uint8_t> bytes) const {
  if (bytes.empty()) return {};
  if (raw_bytes) {
    // Bytes below 0x80 stay as they are, the others take two UTF-8 bytes:
    // sized once, written in place (encoding detection reads whole
    // databases this way).
    const std::size_t high = static_cast<std::size_t>(
        std::ranges::count_if(bytes, [](std::uint8_t byte) { return byte >= 0x80; }));
    std::string text(bytes.size() + high, '\0');
    char* out = text.data();
    // Byte E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29. The two branches must write exactly as
    // many bytes as were counted above, or the writes would leave the buffer.
    for (const std::uint8_t byte : bytes) {
      if (byte < 0x80) {
        *out++ = static_cast<char>(byte);
      } else {
        *out++ = static_cast<char>(0xC0 | (byte >> 6));
        *out++ = static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    return text;
  }
  if (codec == nullptr) return decode_utf8_lossy(bytes);
  std::string text;
  append_decoded(bytes, text);
  return text;
}

// Shares its work with decode_bytes: raw bytes are handled there, codecs here. The raw branch of
// decode_bytes returns before it would call back, so the two cannot recurse endlessly.
void EncodingChoice::append_decoded(std::span<const std::uint8_t> bytes, std::string& out) const {
  if (raw_bytes) {
    out += decode_bytes(bytes);
    return;
  }
  if (codec == nullptr) {
    append_utf8_lossy(bytes, out);
    return;
  }
  // A byte-order mark overrides the codec.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    // The mark is cut off here because decode_append does not handle marks itself. With a
    // Shift_JIS codec, the bytes FF FE 41 00 therefore decode as UTF-16LE to "A".
    codec::encoding(EncodingId::Utf8).decode_append(bytes.subspan(3), out);
  } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    codec::encoding(EncodingId::Utf16Le).decode_append(bytes.subspan(2), out);
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    codec::encoding(EncodingId::Utf16Be).decode_append(bytes.subspan(2), out);
  } else {
    codec->decode_append(bytes, out);
  }
}

Bytes EncodingChoice::encode_text(std::string_view text) const {
  if (text.empty()) return {};
  if (raw_bytes) return to_latin1_bytes(text);
  // Without a codec the text is copied as it stands, with no check that it is well-formed UTF-8.
  if (codec == nullptr) return Bytes(text.begin(), text.end());
  std::string out;
  out.reserve(text.size() + 8);
  // One encoder serves the whole loop, since a stateful encoding keeps its state between calls.
  auto encoder = codec->new_encoder();
  while (true) {
    const auto step = encoder.encode(text, out, true);
    // No unmappable character means that the end of the text was reached.
    if (!step.unmappable) break;
    out.push_back('?');
    // consumed includes the unmappable character, so the loop moves past it instead of meeting it
    // again.
    text.remove_prefix(step.consumed);
  }
  return Bytes(out.begin(), out.end());
}

// Names other than the UTF-8 ones keep their case: " SJIS " becomes "SJIS". Lowering for the
// lookup is left to find_encoding.
std::string normalize_encoding_name(std::string_view name) {
  const std::string_view trimmed = trim_white_space(name);
  if (is_utf8_name(ascii_lower(trimmed))) return {};
  return std::string(trimmed);
}

const codec::Encoding* find_encoding(std::string_view name) {
  std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return nullptr;
  // Declared outside the block below because trimmed may end up viewing this string, which must
  // live until the lookup is done.
  std::string from_code_page;
  // Numbers are translated before the table is searched: "932" becomes "ibm-943_P15A-2003", which
  // is lowered and found as Shift_JIS.
  if (const auto code_page = parse_code_page(trimmed)) {
    if (*code_page <= 0) return nullptr;
    from_code_page = encoding_name_for_codepage(*code_page);
    trimmed = trim_white_space(from_code_page);
  }
  const std::string lowered = ascii_lower(trimmed);
  // The table is searched before the labels, so its entry wins when both know a name.
  for (const auto& accepted : kAcceptedNames)
    if (accepted.name == lowered) return &codec::encoding(accepted.id);
  return codec::encoding_for_label(lowered);
}

std::optional<std::int32_t> parse_code_page(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  // Only one sign is removed. A lone "-" leaves nothing and is no code page, and "+-5" fails the
  // digit check.
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is. The
    // bound is one above the 32-bit maximum to let 2147483648 through for "-2147483648".
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Without a minus sign, 2147483648 got past the loop and is rejected here.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The special names for 932 and 949 appear in lower case in kAcceptedNames; changing one here
// without the other would break find_encoding for that code page.
std::string encoding_name_for_codepage(std::int32_t codepage) {
  switch (codepage) {
    case 0: return {};
    case 932: return "ibm-943_P15A-2003";
    case 949: return "windows-949-2000";
    case 65001: return "UTF-8";
    default: return fmt::format("windows-{}", codepage);
  }
}

// For example, "ko_KR.UTF-8" leads to 949 and so to "windows-949-2000".
std::string encoding_from_locale(const Environment& environment) {
  return encoding_name_for_codepage(code_page_for_locale(environment_locale(environment)));
}

// Reverses the raw branch of decode_bytes: C3 A9 becomes E9 again. One character too high discards
// the bytes gathered so far, so "é€" comes back as its five UTF-8 bytes, never as a mixture.
Bytes to_latin1_bytes(std::string_view text) {
  Bytes bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    const char32_t cp = next_code_point(text.substr(i), length);
    // kMalformed lies above U+00FF too: such text is kept whole.
    if (cp >= 0x100) return Bytes(text.begin(), text.end());
    bytes.push_back(static_cast<std::uint8_t>(cp));
    i += length;
  }
  return bytes;
}

std::string decode_with_encoding_name(std::span<const std::uint8_t> bytes, std::string_view name) {
  return EncodingChoice::from_name(name).decode_bytes(bytes);
}

// Tries the strongest evidence first: a UTF-8 mark settles the matter whatever the name says, then
// validity is checked, and last the characters themselves.
std::string decode_text_prefer_utf8(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    return decode_utf8_lossy(bytes.subspan(3));
  bool ascii = true;
  for (std::uint8_t byte : bytes) ascii = ascii && byte < 0x80;
  // Pure ASCII bytes go to the named encoding as well, as they need not mean ASCII text: under
  // "utf-16le" the bytes 41 00 are "A".
  if (ascii || !is_valid_utf8(bytes)) return decode_with_encoding_name(bytes, name);
  // Valid UTF-8 still loses to the named encoding when it holds U+FFFD or a
  // C1 control: such text is far likelier a legacy code page.
  std::string text(bytes.begin(), bytes.end());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    const char32_t cp = next_code_point(std::string_view(text).substr(i), length);
    // Bytes C2 85 are valid UTF-8 for U+0085, a C1 control, so they are decoded by name;
    // windows-1252 reads them as "Â…".
    if (cp == kReplacementCharacter || (cp >= 0x80 && cp <= 0x9F)) return decode_with_encoding_name(bytes, name);
    i += length;
  }
  return text;
}

}  // namespace corvalen::lcf
