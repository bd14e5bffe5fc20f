#include "lcf/text/encoding_detection.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "lcf/text/encoding.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

using SampleBytes = std::span<const std::uint8_t>;
// Counters are wide so that no sample size can overflow the score arithmetic.
using Count = std::int64_t;
using Score = std::optional<std::int32_t>;

constexpr std::string_view kEngineName = "Corvalen";
constexpr std::string_view kEncodingKey = "Encoding";

bool in_range(std::uint8_t b, std::uint8_t low, std::uint8_t high) { return b >= low && b <= high; }

bool is_ascii_letter(std::uint8_t b) { return in_range(b, 0x41, 0x5A) || in_range(b, 0x61, 0x7A); }

bool is_high(std::uint8_t b) { return b >= 0x80; }

// Neighbours exist only inside the sample.
bool letter_at(SampleBytes s, std::size_t i) { return i < s.size() && is_ascii_letter(s[i]); }
bool letter_before(SampleBytes s, std::size_t i) { return i > 0 && is_ascii_letter(s[i - 1]); }

Count count_bytes(SampleBytes s, bool (*predicate)(std::uint8_t)) {
  return static_cast<Count>(std::count_if(s.begin(), s.end(), predicate));
}

// Calls on_run(begin, end) for each maximal run of bytes in the set.
template <typename InSet, typename OnRun>
void for_each_run(SampleBytes s, InSet in_set, OnRun on_run) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (!in_set(s[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < s.size() && in_set(s[i])) ++i;
    on_run(begin, i);
  }
}

// A run glued to an ASCII letter is most likely accented Latin text, not a
// word of the script the detector looks for.
bool run_touches_letter(SampleBytes s, std::size_t begin, std::size_t end) {
  return letter_before(s, begin) || letter_at(s, end);
}

bool is_one_of(std::uint8_t b, std::span<const std::uint8_t> set) {
  return std::find(set.begin(), set.end(), b) != set.end();
}

// Code page 1250: positions it leaves undefined, and letters only it has
// there (Ť, Ź, ť, Ł, Ą, Ż, ł, ą, Ľ, ľ).
constexpr std::uint8_t kUndefinedIn1250[] = {0x81, 0x83, 0x88, 0x90, 0x98};
constexpr std::uint8_t kDistinct1250[] = {0x8D, 0x8F, 0x9D, 0xA3, 0xA5, 0xAF, 0xB3, 0xB9, 0xBC, 0xBE};
// Code page 1252: positions it leaves undefined, letters among 80..9F,
// punctuation that stands alone (dashes, quotes, ellipsis, ©, «, », °...),
// and what follows Œ and œ in French words.
constexpr std::uint8_t kUndefinedIn1252[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
constexpr std::uint8_t kLettersBelowA0In1252[] = {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F};
constexpr std::uint8_t kLonePunctuation1252[] = {0x85, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
                                                 0xA9, 0xAB, 0xAE, 0xB0, 0xB2, 0xB3, 0xBA, 0xBB};
constexpr std::uint8_t kAfterOe[] = {'I', 'U', 'i', 'u'};

struct TrialCount {
  Count in_block = 0;
  // U+FFFD and private-use characters alike: either means the codec did
  // not take the bytes as real text.
  Count replacements = 0;
};

// Decodes the sample as the game would with that codec (a byte-order mark
// still overrides it) and counts the characters low..high and the doubtful
// ones.
TrialCount trial_decode(SampleBytes s, codec::EncodingId id, char32_t low, char32_t high) {
  EncodingChoice choice;
  choice.codec = &codec::encoding(id);
  const std::string text = choice.decode_bytes(s);
  TrialCount count;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    const char32_t cp = next_code_point(std::string_view(text).substr(i), length);
    if (cp >= low && cp <= high) ++count.in_block;
    if (is_doubtful_character(cp)) ++count.replacements;
    i += length;
  }
  return count;
}

Score positive(Count score) {
  if (score <= 0) return std::nullopt;
  return static_cast<std::int32_t>(score);
}

Score score_utf8(SampleBytes s) {
  const std::string_view text(reinterpret_cast<const char*>(s.data()), s.size());
  if (!is_valid_utf8(s) || contains_replacement_char(text)) return std::nullopt;
  return 95;
}

// Shift_JIS: hiragana and katakana pairs weigh most, then punctuation and
// kanji, then runs of half-width katakana; pairs that look like accented
// Latin letters count against it.
Score score_japanese(SampleBytes s) {
  Count latin = 0, bad = 0, pairs = 0, hw = 0, hw_runs = 0, kana = 0, symbols = 0, kanji = 0;
  const auto katakana_at = [&](std::size_t i) { return i < s.size() && in_range(s[i], 0xA1, 0xDF); };
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t b = s[i];
    if (b < 0x80) {
      i += 1;
    } else if (in_range(b, 0xA1, 0xDF)) {
      const bool prev_katakana = i > 0 && katakana_at(i - 1);
      if (letter_before(s, i) && letter_at(s, i + 1)) {
        ++latin;
      } else if (prev_katakana || katakana_at(i + 1)) {
        ++hw, ++pairs;
        if (!prev_katakana) ++hw_runs;
      } else if (b >= 0xC0) {
        ++hw, ++pairs;
      }
      i += 1;
    } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      ++bad, i += 1;
    } else if (i + 1 >= s.size() || !(in_range(s[i + 1], 0x40, 0x7E) || in_range(s[i + 1], 0x80, 0xFC))) {
      ++bad, i += 1;
    } else {
      const std::uint8_t t = s[i + 1];
      if (b >= 0xE0 && is_ascii_letter(t) && (letter_before(s, i) || letter_at(s, i + 2))) {
        ++latin;
      } else {
        ++pairs;
        if (b == 0x81 && t <= 0xAC) ++symbols;
        if ((b == 0x82 && in_range(t, 0x9F, 0xF1)) || (b == 0x83 && t <= 0x96)) ++kana;
        if (in_range(b, 0x88, 0x9F)) ++kanji;
      }
      i += 2;
    }
  }
  if (pairs == 0 || 3 * (latin + bad) > pairs) return std::nullopt;
  if (kana > 0)
    return positive(std::min<Count>(3 * kana, 18) + std::min<Count>(symbols + kanji, 4) - 15 * (latin + bad) + 72);
  if (bad > 0 || latin > 0) return std::nullopt;
  if (symbols + kanji > 0) return positive(std::min<Count>(symbols + kanji, 16) + 62);
  if (hw >= 3 && hw_runs >= 1) return positive(std::min<Count>(hw, 12) + 56);
  return std::nullopt;
}

// EUC-KR / code page 949: pairs in the hangul rows, confirmed by decoding.
Score score_korean(SampleBytes s) {
  Count hangul = 0, other = 0, bad = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t b = s[i];
    const bool has_trail = i + 1 < s.size();
    const std::uint8_t t = has_trail ? s[i + 1] : 0;
    if (b < 0x80) {
      i += 1;
    } else if (has_trail && in_range(b, 0xB0, 0xC8) && in_range(t, 0xA1, 0xFE)) {
      ++hangul, i += 2;
    } else if (has_trail && in_range(b, 0xA1, 0xFE) && in_range(t, 0xA1, 0xFE)) {
      ++other, i += 2;
    } else if (has_trail && in_range(b, 0x81, 0xC6) && (in_range(t, 0x81, 0xFE) || is_ascii_letter(t))) {
      ++other, i += 2;
    } else {
      ++bad, i += 1;
    }
  }
  if (hangul == 0 || 3 * bad > hangul + other) return std::nullopt;
  const auto [syllables, replacements] = trial_decode(s, codec::EncodingId::EucKr, U'\uAC00', U'\uD7A3');
  if (syllables == 0 || 4 * replacements > syllables || 10 * hangul < 8 * (hangul + other)) return std::nullopt;
  return positive(std::min<Count>(2 * syllables, 24) - 18 * (replacements + bad) + 64);
}

// GBK: pairs in the GB2312 hanzi and symbol rows, confirmed by decoding.
Score score_simplified_chinese(SampleBytes s) {
  Count level1 = 0, level2 = 0, symbols = 0, other = 0, bad = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t b = s[i];
    if (b < 0x80) {
      i += 1;
      continue;
    }
    if (i + 1 >= s.size()) {
      ++bad, i += 1;
      continue;
    }
    const std::uint8_t t = s[i + 1];
    const bool gb2312_trail = in_range(t, 0xA1, 0xFE);
    if (gb2312_trail && in_range(b, 0xB0, 0xC8)) {
      ++level1, i += 2;
    } else if (gb2312_trail && in_range(b, 0xC9, 0xD7)) {
      ++level2, i += 2;
    } else if (gb2312_trail && in_range(b, 0xA1, 0xA9)) {
      ++symbols, i += 2;
    } else if (gb2312_trail && in_range(b, 0xD8, 0xF7)) {
      ++other, i += 2;
    } else if (b == 0x80 || b == 0xFF) {
      ++bad, i += 1;
    } else if (in_range(t, 0x40, 0x7E) || in_range(t, 0x80, 0xFE)) {
      if (b >= 0xC0 && is_ascii_letter(t) && (letter_before(s, i) || letter_at(s, i + 2)))
        ++bad;
      else
        ++other;
      i += 2;
    } else {
      ++bad, i += 1;
    }
  }
  const Count gb2312 = level1 + level2 + symbols;
  if (gb2312 == 0 || 4 * bad > gb2312 + other) return std::nullopt;
  const auto [hanzi, replacements] = trial_decode(s, codec::EncodingId::Gbk, U'\u4E00', U'\u9FFF');
  if (hanzi == 0 || 4 * replacements > hanzi) return std::nullopt;
  return positive(std::min<Count>(2 * (level1 + level2), 24) + std::min<Count>(symbols, 6) + (level2 > 0 ? 8 : 0) -
                  20 * (replacements + bad) + 60);
}

// Big5: pairs among the frequent hanzi and symbols, confirmed by decoding;
// pairs whose trail byte is an ASCII letter inside a Latin word are bad.
Score score_traditional_chinese(SampleBytes s) {
  Count common = 0, common_low = 0, symbols = 0, other = 0, bad = 0;
  bool prev_letter = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t b = s[i];
    if (b < 0x80) {
      prev_letter = is_ascii_letter(b);
      i += 1;
      continue;
    }
    const bool trail_valid =
        i + 1 < s.size() && (in_range(s[i + 1], 0x40, 0x7E) || in_range(s[i + 1], 0xA1, 0xFE));
    if (!trail_valid || !(in_range(b, 0xA1, 0xC6) || in_range(b, 0xC9, 0xF9))) {
      ++bad, i += 1;
      prev_letter = false;
      continue;
    }
    const std::uint8_t t = s[i + 1];
    const bool trail_letter = is_ascii_letter(t);
    const bool after_letter = letter_at(s, i + 2);
    if (in_range(b, 0xA4, 0xC6)) {
      const bool latin = b >= 0xBF && trail_letter &&
                         ((b == 0xBF && after_letter && !prev_letter) || (b >= 0xC0 && (prev_letter || after_letter)));
      if (latin) {
        ++bad;
      } else {
        ++common;
        if (in_range(t, 0x40, 0x7E)) ++common_low;
      }
    } else if (in_range(b, 0xA1, 0xA3)) {
      if (b == 0xA1 && !prev_letter && trail_letter && after_letter)
        ++bad;
      else
        ++symbols;
    } else if (trail_letter && (prev_letter || after_letter)) {
      ++bad;
    } else {
      ++other;
    }
    prev_letter = false;
    i += 2;
  }
  if (common + symbols == 0 || 4 * bad > common + symbols + other) return std::nullopt;
  const auto [hanzi, replacements] = trial_decode(s, codec::EncodingId::Big5, U'\u4E00', U'\u9FFF');
  if (hanzi == 0 || 4 * replacements > hanzi) return std::nullopt;
  return positive(std::min<Count>(2 * common, 24) + std::min<Count>(symbols, 5) + (common_low > 0 ? 6 : 0) -
                  20 * (replacements + bad) + 59);
}

// Code page 874: runs of Thai letters where vowels and tone marks sit next
// to consonants the way Thai spelling places them.
Score score_thai(SampleBytes s) {
  const auto unused_in_thai = [](std::uint8_t b) {
    return in_range(b, 0x81, 0x84) || in_range(b, 0x86, 0x90) || in_range(b, 0x98, 0x9F) ||
           in_range(b, 0xDB, 0xDE) || b >= 0xFC;
  };
  if (std::any_of(s.begin(), s.end(), unused_in_thai)) return std::nullopt;
  const auto consonant = [](std::uint8_t b) { return in_range(b, 0xA1, 0xCE); };
  Count consonants = 0, low_consonants = 0, vowels = 0, structure = 0, thai_len = 0, latin_len = 0, odd_runs = 0;
  const auto thai_byte = [](std::uint8_t b) { return in_range(b, 0xA1, 0xDA) || in_range(b, 0xDF, 0xFB); };
  for_each_run(s, thai_byte, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      const std::uint8_t b = s[k];
      if (consonant(b)) ++consonants;
      if (in_range(b, 0xA1, 0xBF)) ++low_consonants;
      if (in_range(b, 0xD0, 0xDA) || in_range(b, 0xE0, 0xEC)) ++vowels;
      // A leading vowel before its consonant, or a tone mark after a
      // consonant or an upper or lower vowel.
      if (in_range(b, 0xE0, 0xE4) && k + 1 < s.size() && consonant(s[k + 1])) ++structure;
      if (in_range(b, 0xE7, 0xEC) && k > begin &&
          (consonant(s[k - 1]) || s[k - 1] == 0xD1 || in_range(s[k - 1], 0xD4, 0xDA)))
        ++structure;
    }
    const auto length = static_cast<Count>(end - begin);
    if (run_touches_letter(s, begin, end)) {
      latin_len += length;
    } else {
      thai_len += length;
      if (length % 2 == 1 && length >= 3) ++odd_runs;
    }
  });
  const Count high = count_bytes(s, is_high);
  if (high < 1 || thai_len < 8 || thai_len <= 2 * latin_len || consonants < 3 || vowels < 2 || low_consonants < 2 ||
      structure < 2 || 10 * (consonants + vowels) < 8 * high)
    return std::nullopt;
  return static_cast<std::int32_t>(std::min<Count>(std::min<Count>(2 * structure, 14) + (odd_runs > 0 ? 80 : 70), 93));
}

// Code page 1251: words made only of Cyrillic letters, mostly small ones.
Score score_cyrillic(SampleBytes s) {
  Count capitals = 0, smalls = 0, cyr_len = 0, latin_len = 0, words = 0, odd_words = 0, long_words = 0;
  const auto cyrillic_byte = [](std::uint8_t b) { return b >= 0xC0 || b == 0xA8 || b == 0xB8; };
  for_each_run(s, cyrillic_byte, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      if (s[k] >= 0xE0 || s[k] == 0xB8)
        ++smalls;
      else
        ++capitals;
    }
    const auto length = static_cast<Count>(end - begin);
    if (run_touches_letter(s, begin, end)) {
      latin_len += length;
    } else {
      cyr_len += length;
      if (length >= 2) {
        ++words;
        if (length % 2 == 1) ++odd_words;
        if (length >= 4) ++long_words;
      }
    }
  });
  const Count high = count_bytes(s, is_high);
  if (high < 1 || words < 1 || cyr_len <= latin_len || 10 * (capitals + smalls) < 8 * high) return std::nullopt;
  return (odd_words > 0 ? 82 : 58) + (10 * smalls >= 6 * (capitals + smalls) ? 10 : 0) + (long_words > 0 ? 2 : 0);
}

// Whether the text after an inverted question mark at `k` reaches a "?"
// within 64 bytes and before the end of its line.
bool question_follows(SampleBytes s, std::size_t k) {
  const std::size_t stop = std::min(s.size(), k + 1 + 64);
  for (std::size_t j = k + 1; j < stop; ++j) {
    if (s[j] == 0x0A || s[j] == 0x0D) return false;
    if (s[j] == '?') return true;
  }
  return false;
}

// Code page 1250: letters it alone places where code page 1252 has
// symbols, plus Czech and Hungarian letter patterns; inverted Spanish marks
// argue against it.
Score score_central_european(SampleBytes s) {
  const auto alphabetic = [&](std::size_t i) { return i < s.size() && (is_ascii_letter(s[i]) || s[i] >= 0xC0); };
  const auto capital_at = [&](std::size_t i) { return i < s.size() && in_range(s[i], 0x41, 0x5A); };
  Count high = 0, undefined = 0, distinct = 0, letters = 0, inverted_marks = 0;
  Count s_z_caron = 0, umlauts = 0, a_c_marks = 0, nordic = 0, u_double_acute = 0, y_acute = 0, acute = 0,
        c_caron = 0, o_double_acute = 0, r_caron = 0, e_caron = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    const std::uint8_t b = s[k];
    if (is_one_of(b, kUndefinedIn1250)) ++undefined;
    if (!is_high(b)) continue;
    ++high;
    const bool prev_alpha = k > 0 && alphabetic(k - 1);
    const bool next_alpha = alphabetic(k + 1);
    const bool adjacent = prev_alpha || next_alpha;
    if (adjacent && is_one_of(b, kDistinct1250))
      ++distinct, ++letters;
    // Ś and ś, but not the Œ and œ of code page 1252, which precede I or U.
    if (adjacent && (b == 0x8C || b == 0x9C) && !(k + 1 < s.size() && is_one_of(s[k + 1], kAfterOe)))
      ++letters;
    if (adjacent && b == 0x9F && !capital_at(k + 1)) ++letters;
    if (b == 0xA1 && !prev_alpha && next_alpha) ++inverted_marks;
    if (b == 0xBF) {
      // ¿ in code page 1252, ż in code page 1250.
      const bool opens_question = question_follows(s, k) ? next_alpha : capital_at(k + 1);
      if (opens_question && !prev_alpha)
        ++inverted_marks;
      else if (prev_alpha && !capital_at(k + 1))
        ++letters;
    }
    if (!adjacent) continue;
    switch (b) {
      case 0x8A: case 0x8E: case 0x9A: case 0x9E: ++s_z_caron; break;
      case 0xD6: case 0xDC: case 0xF6: case 0xFC: ++umlauts; break;
      case 0xC3: case 0xC7: case 0xE3: case 0xE7: ++a_c_marks; break;
      case 0xC5: case 0xC6: case 0xE5: case 0xE6: ++nordic; break;
      case 0xDB: case 0xFB: ++u_double_acute; break;
      case 0xDD: case 0xFD: ++y_acute, ++acute; break;
      case 0xE1: case 0xE9: case 0xED: case 0xFA: ++acute; break;
      case 0xC8: case 0xE8: ++c_caron; break;
      case 0xD5: case 0xF5: ++o_double_acute; break;
      case 0xD8: case 0xF8: ++r_caron; break;
      case 0xEC: if (prev_alpha && next_alpha) ++e_caron; break;
      default: break;
    }
  }
  bool czech = false;
  if (s_z_caron >= 3)
    czech = true;
  else if (s_z_caron == 2)
    czech = c_caron > 0 || r_caron > 0 || e_caron > 0 || acute >= 2;
  else if (r_caron > 0 && nordic == 0)
    czech = e_caron > 0 || s_z_caron == 1 || y_acute > 0 || acute >= 2;
  else if (e_caron > 0)
    czech = s_z_caron == 1 || y_acute > 0 || c_caron > 0;
  const bool hungarian = o_double_acute > 0 && a_c_marks == 0 && inverted_marks == 0 &&
                         (u_double_acute > 0 || (o_double_acute >= 2 && umlauts >= 2));
  if (czech) {
    const Count m = std::max<Count>(c_caron + e_caron + r_caron + s_z_caron, 2);
    distinct += m, letters += m;
  }
  if (hungarian) {
    const Count m = std::max<Count>(o_double_acute + u_double_acute, 2);
    distinct += m, letters += m;
  }
  if (high < 1 || letters < 1 || undefined != 0 || count_bytes(s, is_ascii_letter) < high ||
      (inverted_marks > 0 && distinct == 0 && inverted_marks >= letters))
    return std::nullopt;
  return static_cast<std::int32_t>(83 + std::min<Count>(letters, 7));
}

bool is_western_letter(std::uint8_t b) {
  return (b >= 0xC0 && b != 0xD7 && b != 0xF7) || is_one_of(b, kLettersBelowA0In1252);
}

// Code page 1252, the fallback for any sample with a high byte: scores how
// much the high bytes read as lone accented letters or punctuation.
Score score_western_european(SampleBytes s) {
  if (std::any_of(s.begin(), s.end(), [](std::uint8_t b) { return is_one_of(b, kUndefinedIn1252); })) return 40;
  Count single_letters = 0, punct_ok = 0, adj_symbols = 0, adj_letters = 0;
  for_each_run(s, is_high, [&](std::size_t begin, std::size_t end) {
    const bool prev_letter = letter_before(s, begin);
    const bool next_letter = letter_at(s, end);
    const Count letters = static_cast<Count>(std::count_if(s.begin() + begin, s.begin() + end, is_western_letter));
    Count symbols = static_cast<Count>(
        std::count_if(s.begin() + begin, s.begin() + end, [](std::uint8_t b) { return in_range(b, 0xA1, 0xBF); }));
    if (end - begin == 1) {
      const std::uint8_t b = s[begin];
      if (is_western_letter(b)) ++single_letters;
      if (is_one_of(b, kLonePunctuation1252) && !(prev_letter && next_letter)) ++punct_ok;
      // A Spanish opening mark (¡ or ¿) before a word.
      if ((b == 0xA1 || b == 0xBF) && next_letter && !prev_letter) ++punct_ok, --symbols;
    }
    if (prev_letter || next_letter) {
      adj_symbols += symbols;
      if (end - begin < 4) adj_letters += letters;
    }
  });
  const Count high = count_bytes(s, is_high);
  const Count accented = count_bytes(s, is_western_letter);
  const Count ascii_letters = count_bytes(s, is_ascii_letter);
  if (accented > 0 && 10 * accented >= 5 * high && 10 * adj_symbols < 3 * high &&
      (10 * single_letters >= 6 * high || (ascii_letters >= 2 * high && 10 * adj_letters >= 6 * high)))
    return 82;
  if (ascii_letters >= 4 * high && punct_ok + single_letters == high && adj_symbols == 0) return 72;
  if (accented > 0 && 10 * accented >= 4 * high && 10 * single_letters >= 4 * high && 10 * adj_symbols < 3 * high)
    return 68;
  return 40;
}

struct Detector {
  std::string_view name;
  Score (*score)(SampleBytes);
};

// The order is part of the contract: on equal scores the earlier one wins.
constexpr std::array kDetectors = {
    Detector{"UTF-8", score_utf8},
    Detector{"ibm-943_P15A-2003", score_japanese},
    Detector{"windows-949-2000", score_korean},
    Detector{"windows-936-2000", score_simplified_chinese},
    Detector{"Big5", score_traditional_chinese},
    Detector{"windows-874", score_thai},
    Detector{"ibm-5347_P100-1998", score_cyrillic},
    Detector{"ibm-5346_P100-1998", score_central_european},
    Detector{"ibm-5348_P100-1997", score_western_european},
};

}  // namespace

std::vector<EncodingCandidate> rank_encoding_candidates(std::span<const std::uint8_t> sample) {
  std::vector<EncodingCandidate> candidates;
  candidates.reserve(kDetectors.size());
  for (const auto& detector : kDetectors)
    if (const Score score = detector.score(sample)) candidates.push_back({*score, detector.name});
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const EncodingCandidate& a, const EncodingCandidate& b) { return a.score > b.score; });
  return candidates;
}

std::vector<std::string> guess_encodings(std::span<const std::uint8_t> sample) {
  if (sample.empty()) return {};
  if (std::none_of(sample.begin(), sample.end(), is_high)) return {"windows-1252"};
  std::vector<std::string> names;
  for (const auto& candidate : rank_encoding_candidates(sample)) names.emplace_back(candidate.name);
  return names;
}

bool contains_replacement_char(std::string_view text) { return text.find("\xEF\xBF\xBD") != std::string_view::npos; }

bool is_doubtful_character(char32_t c) { return c == kReplacementCharacter || (c >= U'\uE000' && c <= U'\uF8FF'); }

bool contains_doubtful_character(std::string_view text) {
  // Both kinds begin with byte EE or EF in UTF-8; only those are decoded.
  // Every text the readers decode passes here, so eight bytes are checked
  // at a time: a byte is EE or above when its high bit is set and its low
  // seven bits plus 0x12 reach 0x80 (which never carries into the next
  // byte).
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kToEe = 0x1212121212121212ULL;
  const auto clean_word = [&](std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    return (((word & kLow) + kToEe) & word & kHigh) == 0;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.size() - i >= sizeof(std::uint64_t)) {
      if (clean_word(i)) {
        i += sizeof(std::uint64_t);
        continue;
      }
    } else if (text.size() >= sizeof(std::uint64_t) && clean_word(text.size() - sizeof(std::uint64_t))) {
      // The last word, overlapping bytes already checked, holds the rest.
      return false;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xEE || byte == 0xEF) {
      std::size_t length = 0;
      if (is_doubtful_character(next_code_point(text.substr(i), length))) return true;
    }
    ++i;
  }
  return false;
}

std::string encoding_from_ini(const IniDocument& document) {
  std::string value = document.get_str(kEngineName, kEncodingKey, "");
  if (value.empty()) value = document.get_str(kEngineFamilyName, kEncodingKey, "");
  if (value.empty()) return {};
  if (const auto code_page = parse_code_page(trim_white_space(value))) return encoding_name_for_codepage(*code_page);
  return value;
}

std::string encoding_from_ini_bytes(std::span<const std::uint8_t> bytes) {
  return encoding_from_ini(IniDocument::from_bytes(bytes));
}

}  // namespace corvalen::lcf
