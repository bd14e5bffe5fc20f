/*
 * Reduces the bytes of a save to the few values worth showing. summarize_save picks the format and
 * calls the matching reader; binary and XML slot saves then share summary_from_save, while a
 * global save has its own short path. The bytes are tried before the file name, which identifies a
 * save by itself only in the last step. A failed read gives nullopt instead of a partly filled
 * summary.
 */
#include "ios/save_summary.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/patch/global_save.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/limits.hpp"
#include "lcf/save/lsd.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

// The title's time stamp counts days since 1899-12-30; 25569 of them lie
// before the Unix epoch.
constexpr double kDaysBeforeUnixEpoch = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr std::int32_t kFramesPerSecond = 60;

// Day 25570.5 lies 1.5 days after the epoch and gives 129600. Results outside the range are
// clamped: 0 below, the largest 64-bit value above.
std::int64_t unix_seconds(double days) {
  // NaN has to be turned away here, since it passes both comparisons below and casting it to an
  // integer is undefined.
  if (!std::isfinite(days) || days <= kDaysBeforeUnixEpoch) return 0;
  // Adding 0.5 before floor rounds to the nearest second, which absorbs the small error of a day
  // fraction held in a double.
  const double seconds = std::floor(days * kSecondsPerDay - kDaysBeforeUnixEpoch * kSecondsPerDay + 0.5);
  // 2^63 is the first double beyond the signed 64-bit range.
  if (seconds >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  return seconds < 0 ? 0 : static_cast<std::int64_t>(seconds);
}

// Whether the text, after any byte-order marks and white space, opens an
// XML save.
bool looks_like_xml_save(std::span<const std::uint8_t> bytes) {
  // Validity comes first, so the loop steps over whole code points; text that is not UTF-8 is not
  // taken for XML.
  if (!lcf::is_valid_utf8(bytes)) return false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t length = 0;
    const char32_t cp = lcf::next_code_point(bytes.subspan(at), length);
    if (cp != U'\uFEFF' && !lcf::is_white_space(cp)) break;
    at += length;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + at, bytes.size() - at);
  return text.starts_with("<?xml") || text.starts_with("<LSD");
}

// Each call builds its own reader over the bytes, so a failed match leaves nothing consumed for
// the next format.
bool starts_with_header(std::span<const std::uint8_t> bytes, std::string_view header) {
  auto reader = lcf::LcfReader::raw(bytes);
  return lcf::read_lcf_header(reader, header).has_value();
}

// has_slot stays false, since a global save belongs to no slot.
std::optional<SaveSummary> summarize_global_save(std::span<const std::uint8_t> bytes,
                                                 std::optional<std::string_view> file_name) {
  runtime::GlobalSave global_save;
  if (!global_save.parse(bytes)) return std::nullopt;
  SaveSummary summary;
  summary.kind = SaveFileKind::Global;
  summary.file_name = std::string(file_name.value_or(runtime::kGlobalSaveFileName));
  summary.switch_count = global_save.switches.size();
  summary.variable_count = global_save.variables.size();
  return summary;
}

}  // namespace

SaveSummary summary_from_save(const lcf::Save& save, std::optional<std::string_view> file_name) {
  const lcf::SaveTitle& title = save.title;
  SaveSummary summary;
  summary.kind = SaveFileKind::Slot;
  summary.hero_name = title.hero_name;
  summary.face_names = {title.face1_name, title.face2_name, title.face3_name, title.face4_name};
  if (file_name) summary.file_name = std::string(*file_name);
  summary.hero_level = title.hero_level;
  summary.hero_hp = title.hero_hp;
  summary.saved_at = unix_seconds(title.timestamp);
  // Division drops the unfinished second: 3659 frames give 60. A negative count becomes 0 first.
  summary.playtime = std::max(save.system.frame_count, 0) / kFramesPerSecond;
  summary.save_count = save.system.save_count;
  summary.map_id = save.party_location.map_id;
  // The name outranks the save's own value: a file named Save05.lsd that stores slot 2 is shown as
  // 5. Slot 0 counts when the name gives it, but a stored 0 is taken as no slot.
  const auto named = file_name ? classify_save_file_name(*file_name) : std::nullopt;
  if (named && named->slot) {
    summary.has_slot = true;
    summary.slot = *named->slot;
  } else if (save.system.save_slot > 0) {
    summary.has_slot = true;
    summary.slot = save.system.save_slot;
  }
  summary.party_size = save.inventory.party.size();
  if (summary.party_size == 0) {
    summary.party_size = static_cast<std::uint64_t>(
        std::ranges::count_if(summary.face_names, [](const std::string& face) { return !face.empty(); }));
  }
  summary.switch_count = save.system.switches.size();
  summary.variable_count = save.system.variables.size();
  return summary;
}

std::optional<SaveSummary> summarize_save(std::span<const std::uint8_t> bytes, std::string_view encoding,
                                          std::optional<std::string_view> file_name) {
  // Checked before any parsing, so the limit also bounds the work done by the readers.
  if (bytes.size() > limits::kDescribedSaveBytes) return std::nullopt;
  std::string_view encoding_name = lcf::trim_white_space(encoding);
  if (lcf::ascii_lower(encoding_name) == "auto") encoding_name = {};
  // A matching header settles the format: if the full read then fails, the result is nullopt and
  // no other format is tried.
  if (starts_with_header(bytes, lcf::kSaveHeader)) {
    const auto save = lcf::read_lsd(bytes, encoding_name);
    if (!save) return std::nullopt;
    return summary_from_save(*save, file_name);
  }
  if (starts_with_header(bytes, runtime::kGlobalSaveHeader)) return summarize_global_save(bytes, file_name);
  // The encoding is not passed on, as looks_like_xml_save has already required valid UTF-8.
  if (looks_like_xml_save(bytes)) {
    const auto save = lcf::read_lsd_xml(bytes);
    if (!save) return std::nullopt;
    return summary_from_save(*save, file_name);
  }
  const auto named = file_name ? classify_save_file_name(*file_name) : std::nullopt;
  // No content is examined here; the name alone decides, and only after the recognised formats
  // have failed to match. A name of this kind has a slot, so it is read unchecked.
  if (named && named->kind == SaveFileKind::DynRpg) {
    SaveSummary summary;
    summary.kind = SaveFileKind::DynRpg;
    summary.file_name = std::string(*file_name);
    summary.has_slot = true;
    summary.slot = *named->slot;
    return summary;
  }
  return std::nullopt;
}

}  // namespace corvalen::ios
