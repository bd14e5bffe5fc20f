/*
 * Writes a save, reads it back and writes it again in memory, then judges the results in a fixed
 * order: failed steps and differing bytes first, undecoded texts next, a differing save last. The
 * comparison with the original file's bytes stands apart from this and yields no outcome, just
 * true or false.
 */
#include "save_round_trip.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "lcf/text/encoding_detection.hpp"
#include "lcf/save/lsd.hpp"

namespace corvalen::corpus {
namespace {

// Whether a text of the save holds U+FFFD. The save is written as UTF-8
// (no stored code page), where every text is kept as it is.
bool has_undecoded_text(const lcf::Save& save, bool engine_2003) {
  // A copy, so that the caller's save keeps its code page.
  lcf::Save utf8 = save;
  utf8.cext_data.codepage = 0;
  const auto bytes = lcf::write_lsd(utf8, engine_2003, "");
  if (!bytes) return false;
  return lcf::contains_replacement_char(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

FileOutcome failed(std::string name, std::string message) {
  return {std::move(name), FileOutcome::Kind::Failed, std::move(message)};
}

}  // namespace

FileOutcome round_trip_save(std::string name, const lcf::Save& save, bool engine_2003, std::string_view encoding) {
  const auto first = lcf::write_lsd(save, engine_2003, encoding);
  if (!first) return failed(std::move(name), fmt::format("writing: {}", first.error()));
  const auto reread = lcf::read_lsd(*first, encoding);
  if (!reread) return failed(std::move(name), fmt::format("reading the written save: {}", reread.error()));
  const auto second = lcf::write_lsd(*reread, engine_2003, encoding);
  if (!second) return failed(std::move(name), fmt::format("writing again: {}", second.error()));
  if (*first != *second) {
    // When one write is the start of the other, this stops at the shorter length: 100 bytes
    // against 120 that begin alike report byte 100, counted from 0.
    const auto differ = std::ranges::mismatch(*first, *second);
    return failed(std::move(name),
                  fmt::format("the second write differs from the first at byte {}", differ.in1 - first->begin()));
  }
  // Has to come before the comparison with `save`, which could turn a Lossy save into a Failed
  // one.
  if (has_undecoded_text(save, engine_2003)) {
    return {std::move(name), FileOutcome::Kind::Lossy,
            fmt::format("texts did not decode cleanly in {}", encoding.empty() ? "UTF-8" : encoding)};
  }
  if (*reread != save) return failed(std::move(name), "the save read back differs from the first read");
  return {std::move(name)};
}

bool rewrites_exactly(const lcf::Save& save, std::span<const std::uint8_t> original, bool engine_2003,
                      std::string_view encoding) {
  // A failed write gives false, just as a difference does; ranges of unequal length are never
  // equal.
  const auto rewrite = lcf::write_lsd(save, engine_2003, encoding);
  return rewrite && std::ranges::equal(*rewrite, original);
}

}  // namespace corvalen::corpus
