/*
 * Turns the bytes of one save file into compact JSON and copies it into a buffer the caller owns.
 * describe_save decodes the options, has summarize_save read the bytes, then passes the summary to
 * answer_json, which assembles the object from the small text builders above it. Those builders
 * work on the summary alone and never see the raw bytes. Exceptions raised while parsing or
 * building are caught in describe_save, so none crosses into the host.
 */
#include "ios/save_description.hpp"

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ios/c_string.hpp"
#include "ios/save_summary.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::ios {
namespace {

using Json = nlohmann::json;

// The header promises that 25 bytes hold this text, 24 characters and a NUL, so a longer text
// would break that contract.
constexpr std::string_view kUnsupportedAnswer = R"({"status":"unsupported"})";
// Joins the parts of an excerpt: space, U+2022, space.
constexpr std::string_view kSeparator = " \u2022 ";

// An absent file name differs from an empty one, hence the optional; an empty encoding stands for
// no choice.
struct DescribeOptions {
  std::optional<std::string> file_name{};
  std::string encoding{};
};

// A missing key and a value of another type give the same nullopt, so get never meets a type it
// would throw on.
std::optional<std::string> string_member(const Json& object, const char* key) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

DescribeOptions parse_options(const char* options) {
  DescribeOptions parsed;
  if (options == nullptr) return parsed;
  // Json::parse rejects invalid UTF-8, so decoding lossily first keeps one bad byte in a name from
  // discarding all the options.
  const std::string text = lcf::decode_utf8_lossy(lcf::as_bytes(options));
  if (text.empty()) return parsed;
  // The false turns parse exceptions off: malformed text becomes a discarded value, which the
  // object check below turns away together with arrays and numbers.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return parsed;
  // Presence decides, not type: {"fileName":5,"file_name":"Save01.lsd"} yields no name, because
  // the first key exists and the second is then not consulted.
  parsed.file_name = json.contains("fileName") ? string_member(json, "fileName") : string_member(json, "file_name");
  parsed.encoding = string_member(json, "encoding").value_or("");
  return parsed;
}

// Two digits are a minimum width: slot 3 gives "Save 03" and slot 1234 gives "Save 1234". The file
// name serves only when no slot is known.
std::string slot_name(const SaveSummary& summary) {
  if (summary.kind == SaveFileKind::Global) return "Global Save";
  if (summary.has_slot) {
    return fmt::format("{}{:02}", summary.kind == SaveFileKind::DynRpg ? "DynRPG Slot " : "Save ", summary.slot);
  }
  return summary.file_name.value_or("RPG Maker Save");
}

// Trimming makes a hero name of nothing but white space count as missing, so the title falls back
// to the slot's name.
std::string title_text(const SaveSummary& summary) {
  const std::string_view hero = lcf::trim_white_space(summary.hero_name);
  if (hero.empty()) return slot_name(summary);
  if (summary.hero_level > 0) return fmt::format("{} (Lv.{})", hero, summary.hero_level);
  return std::string(hero);
}

// A slot save lists just its positive values: level 5, HP 0 and a party of 2 give "Lv.5", the
// separator and "Party 2". With nothing to list the result is nullopt, and answer_json then leaves
// the key out.
std::optional<std::string> excerpt_text(const SaveSummary& summary) {
  switch (summary.kind) {
    case SaveFileKind::Global:
      return fmt::format("{} switches{}{} variables", summary.switch_count, kSeparator, summary.variable_count);
    case SaveFileKind::DynRpg:
      return "DynRPG per-slot extension data";
    case SaveFileKind::Slot:
      break;
  }
  std::vector<std::string> parts;
  if (summary.hero_level > 0) parts.push_back(fmt::format("Lv.{}", summary.hero_level));
  if (summary.hero_hp > 0) parts.push_back(fmt::format("HP {}", summary.hero_hp));
  if (summary.party_size != 0) parts.push_back(fmt::format("Party {}", summary.party_size));
  if (summary.save_count > 0) parts.push_back(fmt::format("Saves {}", summary.save_count));
  if (parts.empty()) return std::nullopt;
  return fmt::format("{}", fmt::join(parts, kSeparator));
}

// The kind's badge comes first and the slot's file name second; a summary without a slot has one
// badge.
Json badges(const SaveSummary& summary) {
  Json list = Json::array();
  switch (summary.kind) {
    case SaveFileKind::Global:
      list.push_back("Global");
      break;
    case SaveFileKind::DynRpg:
      list.push_back("DynRPG");
      break;
    case SaveFileKind::Slot:
      // The file name's ending tells the two forms apart, in any letter case; without a name the
      // badge is "LCF Save".
      list.push_back(summary.file_name && lcf::ascii_lower(*summary.file_name).ends_with(".nsd") ? "XML Save"
                                                                                                  : "LCF Save");
      break;
  }
  if (summary.has_slot) {
    // The name the engine itself gives the slot's save file; slot 0, which
    // no screen offers, keeps its one digit as in the name Save0.lsd.
    list.push_back(summary.slot == 0 ? std::string("Save0.lsd") : vfs::save_slot_file_name(summary.slot, false));
  }
  return list;
}

// The outer braces list the members and the inner ones form a single key and value pair.
Json text_object(std::string text) { return Json::object({{"text", std::move(text)}}); }

// std::map orders the members of every object by key, byte by byte.
std::string answer_json(const SaveSummary& summary) {
  Json answer = Json::object();
  answer["badges"] = badges(summary);
  if (auto excerpt = excerpt_text(summary)) answer["excerpt"] = text_object(std::move(*excerpt));
  answer["kind"] = save_file_kind_name(summary.kind);
  // Four digits at least: map 7 reads "Map 0007".
  if (summary.map_id > 0) answer["location"] = text_object(fmt::format("Map {:04}", summary.map_id));
  if (summary.playtime > 0) answer["playtime"] = Json::object({{"seconds", summary.playtime}});
  if (summary.saved_at > 0) answer["savedAt"] = Json::object({{"epoch", summary.saved_at}});
  // The name is present in every answer, while the number depends on has_slot, so a real slot 0
  // can be told from no slot.
  Json slot = Json::object({{"name", slot_name(summary)}});
  if (summary.has_slot) slot["number"] = summary.slot;
  answer["slot"] = std::move(slot);
  answer["status"] = "ok";
  answer["title"] = text_object(title_text(summary));
  // Texts from the save that are not UTF-8 are replaced, never refused.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::int32_t unsupported(char* buffer, std::size_t capacity) {
  copy_c_string(kUnsupportedAnswer, buffer, capacity);
  return -1;
}

}  // namespace

std::int32_t describe_save(const std::uint8_t* data, std::size_t length, const char* options, char* buffer,
                           std::size_t capacity) noexcept {
  if (data == nullptr || length == 0) return -1;
  // Declared outside the try block because the copy after it still needs the text.
  std::string answer;
  try {
    const DescribeOptions parsed = parse_options(options);
    const auto summary = summarize_save(std::span(data, length), parsed.encoding, parsed.file_name);
    if (!summary) return unsupported(buffer, capacity);
    answer = answer_json(*summary);
  } catch (...) {
    // Out of memory on a large save, or anything else thrown below the C
    // boundary: as unreadable as a damaged save.
    return unsupported(buffer, capacity);
  }
  // A call without a buffer only asks whether the save can be described; the finished answer is
  // dropped and its size is not reported.
  if (buffer == nullptr || capacity == 0) return 1;
  return copy_c_string(answer, buffer, capacity) ? 1 : -2;
}

}  // namespace corvalen::ios
