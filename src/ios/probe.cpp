/*
 * Answers a probe with a status number and, when the caller gave a buffer, a JSON text. The path
 * is decoded, the folder inspected, the answer composed and then copied out, in that order.
 * Exceptions are caught before they reach the host.
 */
#include "ios/probe.hpp"

#include <nlohmann/json.hpp>

#include <cstring>
#include <span>

#include "ios/c_string.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

// Keeps keys in the order they are written.
using OrderedJson = nlohmann::ordered_json;

// Result when the answer does not fit the host's buffer.
constexpr std::int32_t kBufferTooSmall = -2;

}  // namespace

// Only a status of 1 gives the long form; 0 and -1 share the short one. Keys come out in the order
// they are assigned, so moving a line changes the text the host receives.
std::string probe_answer_json(const GameInspection& inspection) {
  OrderedJson answer;
  if (inspection.status != 1) {
    answer["valid"] = false;
    answer["encrypted"] = inspection.encrypted;
    answer["warnings"] = inspection.warnings;
  } else {
    answer["valid"] = true;
    answer["title"] = inspection.title;
    answer["variant"] = inspection.variant;
    answer["engine_version"] = inspection.engine_version;
    answer["is_xml_project"] = inspection.is_xml_project;
    answer["encoding"] = inspection.encoding;
    answer["full_package"] = inspection.full_package;
    answer["requires_rtp"] = inspection.requires_rtp;
    answer["rtp_name"] = inspection.rtp_name;
    answer["patches"] = inspection.patches;
    answer["resolution"] = OrderedJson::array({inspection.width, inspection.height});
    answer["map_count"] = inspection.map_count;
    answer["save_count"] = inspection.save_count;
    if (inspection.title_image) answer["title_image"] = *inspection.title_image;
    answer["has_translations"] = inspection.has_translations;
    answer["languages"] = inspection.languages;
    answer["identity_paths"] = inspection.identity_paths;
    answer["warnings"] = inspection.warnings;
  }
  // An indent of -1 keeps the text on one line. The replace handler matters: the default one
  // throws on invalid UTF-8, and the probe would then report 0 for a valid game with a badly
  // encoded title.
  return answer.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::int32_t probe_game_with(const char* path, char* buffer, std::size_t capacity,
                             const lcf::Environment& environment) noexcept {
  if (path == nullptr) return 0;
  try {
    const std::string text = lcf::decode_utf8_lossy(
        std::span(reinterpret_cast<const std::uint8_t*>(path), std::strlen(path)));
    if (text.empty()) return 0;
    const GameInspection inspection = inspect_game_folder(text, environment);
    const std::string answer = probe_answer_json(inspection);
    // Without a buffer the copy is skipped and the status still returned. When the copy does not
    // fit, -2 takes the place of the status, even for a valid game.
    if (buffer != nullptr && capacity != 0 && !copy_c_string(answer, buffer, capacity)) return kBufferTooSmall;
    return inspection.status;
  } catch (...) {
    // Only an allocation can throw here; the host sees "not a game".
    return 0;
  }
}

std::int32_t probe_game(const char* path, const void* /*unused*/, char* buffer, std::size_t capacity) noexcept {
  return probe_game_with(path, buffer, capacity, lcf::process_environment());
}

}  // namespace corvalen::ios
