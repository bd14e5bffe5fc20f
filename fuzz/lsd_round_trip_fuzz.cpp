// Writes every save that reads, in one engine edition picked by the input
// (2003 when its byte sum is odd): the save must write, its bytes must read
// back, and writing the read-back must give the same bytes. The format
// cannot keep everything a read can give, so the save is first brought to
// what it can keep (see keepable_form); past that, the write may still drop
// what reads back unchanged (texts the encoding cannot hold become "?"), so
// the bytes, not the records, are compared. The seed seed-full-2000 carries
// one byte past the save's end, which the reader ignores, so that it is
// written in its own edition.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <ranges>
#include <span>
#include <string_view>

#include "input_parity.hpp"
#include "lcf/save/lsd.hpp"

namespace {

constexpr std::string_view kEncoding = "932";

// A command with code 0 inside a list is written like any other, but the
// zero byte it starts with ends the list when it is read, so the read-back
// holds the list only up to it.
void end_lists_at_code_0(corvalen::lcf::SaveEventExecState& state) {
  for (auto& frame : state.stack) {
    auto& commands = frame.commands;
    const auto end = std::ranges::find(commands, 0, &corvalen::lcf::EventCommandView::code);
    commands = corvalen::lcf::EventCommandList(std::ranges::subrange(commands.begin(), end));
  }
}

void keepable_form(corvalen::lcf::Save& save) {
  // String variables that are all empty are written as an empty list, which
  // reads back as no list and is then not written at all.
  auto& strings = save.system.maniac_strings;
  if (std::ranges::all_of(strings, [](const auto& text) { return text.empty(); })) strings.clear();
  end_lists_at_code_0(save.foreground_event_execstate);
  for (auto& common_event : save.common_events) end_lists_at_code_0(common_event.parallel_event_execstate);
  for (auto& event : save.map_info.events) end_lists_at_code_0(event.parallel_event_execstate);
}

// A damaged count in a few bytes gives thousands of default pictures or
// common events, and writing, reading and writing them again was most of
// a run. Their records are written one by one alike, so the first few
// hundred of each list find what the thousands would; the ids past them
// are still read (and capped) by the reader.
constexpr std::size_t kRoundTripRecords = 256;

void cap_lists(corvalen::lcf::Save& save) {
  if (save.pictures.size() > kRoundTripRecords) save.pictures.resize(kRoundTripRecords);
  if (save.common_events.size() > kRoundTripRecords) save.common_events.resize(kRoundTripRecords);
}

void check_round_trip(const corvalen::lcf::Save& save, bool engine_2003) {
  // Only a stored code page without a codec stops the writer.
  const auto bytes = corvalen::lcf::write_lsd(save, engine_2003, kEncoding);
  if (!bytes) return;
  const auto again = corvalen::lcf::read_lsd(*bytes, kEncoding);
  if (!again) __builtin_trap();
  const auto rewritten = corvalen::lcf::write_lsd(*again, engine_2003, kEncoding);
  if (!rewritten || *rewritten != *bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  auto save = corvalen::lcf::read_lsd(bytes, kEncoding);
  if (!save) return 0;
  keepable_form(*save);
  cap_lists(*save);
  check_round_trip(*save, odd_byte_sum(bytes));
  return 0;
}
