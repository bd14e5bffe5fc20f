// Bridge operations: switches, variables, string variables and text files.
#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/limits.hpp"
#include "lcf/log_sink.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/config.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/message_context.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"
#include "runtime/values/variable_array_op.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::interpreter {

namespace {

// Encoding mode 1 means UTF-8 whatever the game's code page.
constexpr std::int32_t kUtf8Mode = 1;

// Takes over the opened file. A failed open and a failed read both give an empty result, so the
// caller cannot tell them apart.
std::optional<vfs::Bytes> read_capped(vfs::VfsResult<vfs::OpenedFile> opened) {
  if (!opened) return std::nullopt;
  // The limit bounds how much memory one text file can take.
  auto bytes = vfs::read_to_end_capped(*opened->stream, limits::kTextFileBytes);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// The file by its name alone: in the save folder, then the game folder.
vfs::VfsResult<vfs::OpenedFile> open_by_name(const vfs::GameFileSystem& files, std::string_view name) {
  if (auto saves = files.save_view()) {
    // The save folder wins over the game folder for the same name. Any failure here moves on to
    // the game folder, and its error is dropped.
    if (auto opened = saves->open_read(name)) return opened;
  }
  // Once there is a game folder its answer is final, error included; the path error below is for
  // when there is none.
  if (files.game_view) return files.game_view->open_read(name);
  return std::unexpected(vfs::VfsError::path_not_found(std::string(name)));
}

}  // namespace

// --- Switches --------------------------------------------------------------

bool GameStateBridge::switch_value(std::int32_t id) { return state_.switches.get(id); }
void GameStateBridge::set_switch(std::int32_t id, bool on) { state_.switches.set(id, on); }
bool GameStateBridge::toggle_switch(std::int32_t id) { return state_.switches.toggle(id); }

void GameStateBridge::set_switch_range(std::int32_t first, std::int32_t last, bool on) {
  state_.switches.set_range(first, last, on);
}

void GameStateBridge::toggle_switch_range(std::int32_t first, std::int32_t last) {
  state_.switches.toggle_range(first, last);
}

// --- Variables -------------------------------------------------------------

std::int32_t GameStateBridge::variable(std::int32_t id) { return state_.variables.get(id); }

std::int32_t GameStateBridge::variable_indirect(std::int32_t id) {
  // Two lookups: if variable 3 holds 7, asking for 3 gives the value of variable 7.
  return state_.variables.get(state_.variables.get(id));
}

void GameStateBridge::set_variable(std::int32_t id, std::int32_t value) { state_.variables.set(id, value); }

void GameStateBridge::apply_variable_op(std::int32_t id, runtime::VariableOp op, std::int32_t operand) {
  state_.variables.apply(op, id, operand);
}

void GameStateBridge::apply_variable_range_op(std::int32_t first, std::int32_t last, runtime::VariableOp op,
                                              std::int32_t operand) {
  state_.variables.apply_range_const(op, first, last, operand);
}

void GameStateBridge::apply_variable_range_op_var(std::int32_t first, std::int32_t last, runtime::VariableOp op,
                                                  std::int32_t source_id) {
  // The last argument is the id of a variable, where apply_variable_range_op passes a plain
  // number.
  state_.variables.apply_range_var(op, first, last, source_id);
}

void GameStateBridge::apply_variable_range_op_indirect(std::int32_t first, std::int32_t last,
                                                       runtime::VariableOp op, std::int32_t pointer_id) {
  state_.variables.apply_range_indirect(op, first, last, pointer_id);
}

void GameStateBridge::apply_variable_range_op_random(std::int32_t first, std::int32_t last, runtime::VariableOp op,
                                                     std::int32_t low, std::int32_t high) {
  state_.variables.apply_range_random(op, first, last, low, high, state_.rng);
}

void GameStateBridge::apply_variable_array_op(std::int32_t op, std::int32_t first, std::int32_t last,
                                              std::int32_t fourth) {
  runtime::apply_variable_array_op(state_.variables, op, first, last, fourth, state_.rng);
}

void GameStateBridge::notify_variable_written(std::int32_t id) {
  // With the power mode switched off a write has no further effect, so the save check below is
  // skipped too.
  if (state_.game_config.power_mode_2003.value == 0) return;
  // The test of the id comes first, so saves are looked for on a write to variable 1 alone.
  const bool save_exists = id == 1 && any_save_exists();
  state_.variables.store_power_mode_input(id, state_.game_config, state_.input, save_exists);
}

// Gives a view and not a copy, so it must not be kept beyond the life of the stored values.
std::span<const std::int32_t> GameStateBridge::stored_variables() { return state_.variables.values(); }

std::int32_t GameStateBridge::last_variable_id() { return limits::kMaxVariableId; }

void GameStateBridge::notify_variable_range_written(std::int32_t first, std::int32_t last) {
  // A range whose last id lies below its first is empty and does nothing.
  if (state_.game_config.power_mode_2003.value == 0 || last < first) return;
  // The hook serves only ids inside the store's cap; the rest cannot have
  // been written.
  const std::int64_t begin = std::max<std::int64_t>(first, 1);
  // Together with the lower bound this trims the range: -3 to 4 becomes 1 to 4.
  const std::int64_t end = std::min<std::int64_t>(last, limits::kMaxVariableId);
  // Saves are looked for once for the whole range, and only when it contains id 1, instead of on
  // each pass of the loop.
  const bool save_exists = first <= 1 && 1 <= last && any_save_exists();
  // The 64-bit counter can step past the end without overflowing, even if the end were the largest
  // 32-bit id.
  for (std::int64_t id = begin; id <= end; ++id) {
    const auto written = static_cast<std::int32_t>(id);
    // The flag is passed on for variable 1 and is false for the rest, as in
    // notify_variable_written.
    state_.variables.store_power_mode_input(written, state_.game_config, state_.input, save_exists && written == 1);
  }
}

void GameStateBridge::store_actor_party_index(std::int32_t actor_id) {
  const std::int32_t target = state_.game_config.explus_var_actor_in_party.value;
  // A target below 1 names no variable and turns the operation off.
  if (target < 1) return;
  const auto& members = state_.party.party;
  const auto found = std::ranges::find(members, actor_id);
  // An actor outside the party leaves the variable as it was; no 0 is written to mark the absence.
  if (found == members.end()) return;
  // The position counts from 1: in a party of actors 4, 9 and 2, actor 9 stores 2.
  state_.variables.set(target, static_cast<std::int32_t>(found - members.begin()) + 1);
}

// --- String variables and text files ---------------------------------------

std::string GameStateBridge::string_var(std::int32_t id) { return std::string(state_.strings.get(id)); }

void GameStateBridge::set_string_var(std::int32_t id, std::string text) {
  // Measured before the text is moved away, as the warning needs the size afterwards.
  const std::size_t size = text.size();
  const bool in_range = id >= 1 && static_cast<std::size_t>(id) <= limits::kMaxIndexedStrings;
  // The assignment must stand first: with the range test in front, an id out of range would never
  // reach the store. An id out of range fails without a warning, since the message speaks of the
  // size alone.
  if (!state_.strings.assign(id, std::move(text)) && in_range) {
    state_.log.log(lcf::LogLevel::Warning,
                   fmt::format("String variable {} not set: {} bytes would pass the {} MiB all string variables hold",
                               id, size, limits::kMaxStoredTextBytes / (1024 * 1024)));
  }
}

std::size_t GameStateBridge::text_value_limit() { return limits::kMaxTextValueBytes; }

std::size_t GameStateBridge::stored_text_limit() { return limits::kMaxStoredTextBytes; }

std::string GameStateBridge::resolve_string_operand(std::string_view literal, std::int32_t mode, std::int32_t index) {
  // Mode 1 takes the index as the string's id, mode 2 reads the id from a variable, and any other
  // mode returns the literal and ignores the index.
  switch (mode) {
    case 1: return string_var(index);
    case 2: {
      const auto length = static_cast<std::int64_t>(state_.variables.values().size());
      // An index outside the stored variables gives an empty text instead of falling through to
      // string 0. Within range, if variable 5 holds 12, index 5 gives string 12.
      if (index < 1 || index > length) return {};
      return string_var(state_.variables.get(index));
    }
    default: return std::string(literal);
  }
}

std::string GameStateBridge::read_string_operand(std::string_view literal, std::int32_t mode, std::int32_t count,
                                                 std::size_t& position) {
  // For the other modes the count is really an index, and the position stays put because nothing
  // is taken from the literal.
  if (mode != 0) return resolve_string_operand(literal, mode, count);
  // A position past the end is pulled back to it, so the operand comes out empty and substr gets a
  // valid start.
  const std::size_t start = std::min(position, literal.size());
  // Counts bytes. A negative count becomes 0, and the rest of the literal caps the length: 10
  // bytes, position 6 and count 8 give the bytes from 6 up to 10.
  const std::size_t end = start + std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                        literal.size() - start);
  // Moves the caller's position on, so operands sharing one literal must be read in their order.
  position = end;
  return lcf::decode_utf8_lossy(lcf::as_bytes(literal.substr(start, end - start)));
}

std::string GameStateBridge::format_message_text(std::string_view text, bool hex_variables) {
  return runtime::expand_message_codes(text, runtime::message_context(state_, hex_variables), true);
}

std::optional<std::string> GameStateBridge::read_text_file(std::string_view name, std::int32_t encoding_mode) {
  // The name is checked before any lookup, so a refused one opens nothing.
  if (!vfs::validate_lookup_path(name)) return std::nullopt;
  const auto& files = state_.file_system;
  auto found = files.find_asset_or_saved("Text", name, {".txt", ".csv"});
  // The search by name alone runs only when the Text lookup failed, and that first error is
  // dropped.
  auto bytes = read_capped(found ? std::move(found) : open_by_name(files, name));
  if (!bytes) return std::nullopt;
  // Mode 1 decodes as UTF-8; every other mode uses the game's own encoding, matching the choice in
  // write_text_file.
  if (encoding_mode == kUtf8Mode) return lcf::decode_utf8_lossy(*bytes);
  return lcf::decode_with_encoding_name(*bytes, state_.encoding);
}

void GameStateBridge::write_text_file(std::int32_t string_var_id, std::string_view name, std::int32_t encoding_mode) {
  const std::string text = string_var(string_var_id);
  // Both iterators come from the same local text, so they belong to one buffer.
  const vfs::Bytes bytes = encoding_mode == kUtf8Mode
                               ? vfs::Bytes(lcf::as_bytes(text).begin(), lcf::as_bytes(text).end())
                               : lcf::EncodingChoice::from_name(state_.encoding).encode_text(text);
  // The caller gets no result, so a failed write shows up in the log alone.
  const auto written = state_.file_system.write_save_file(name, vfs::SaveFilePurpose::EventCommand, bytes);
  if (!written) {
    state_.log.log(lcf::LogLevel::Warning,
                   fmt::format("Text file '{}' not written: {}", name, written.error().format_message()));
  }
}

}  // namespace corvalen::interpreter
