/*
 * Keeps the global switches and variables in memory and moves them to and from their file image.
 * load_once opens the record and fills the lists through parse; the setters then change only
 * memory, and store writes the result of serialize. The `open` and `writable` flags tie the two
 * ends together: store does nothing before a load attempt, and it refuses to replace a file that
 * the load could not take in.
 */
#include "runtime/patch/global_save.hpp"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <utility>
#include <variant>

#include "lcf/reader/data_file.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kSwitchesChunk = 1;
constexpr std::int32_t kVariablesChunk = 2;

// The caller must pass at least 4 bytes. Each byte is widened to unsigned before its shift, so the
// top byte can fill the sign bit: 2C 01 00 00 reads as 300, FF FF FF FF as -1.
std::int32_t read_le_i32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Works on the unsigned bit pattern, so a negative value round-trips through read_le_i32: -2 is
// written as FE FF FF FF.
void write_le_i32(lcf::LcfWriter& writer, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  writer.write_bytes(std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                                 static_cast<std::uint8_t>(bits >> 16),
                                                 static_cast<std::uint8_t>(bits >> 24)});
}

}  // namespace

lcf::Bytes GlobalSave::serialize() const {
  lcf::LcfWriter writer(false, "");
  writer.write_ber(static_cast<std::uint32_t>(kGlobalSaveHeader.size()));
  writer.write_bytes(lcf::as_bytes(kGlobalSaveHeader));
  writer.write_byte(kSwitchesChunk);
  // An empty list still writes its chunk with length 0, so parsing the image empties that list
  // instead of leaving old values in it.
  writer.write_ber(static_cast<std::uint32_t>(switches.size()));
  for (std::size_t i = 0; i < switches.size(); ++i) writer.write_byte(switches.get(i) ? 1 : 0);
  writer.write_byte(kVariablesChunk);
  // The length counts bytes, not variables: 200 variables give 800.
  writer.write_ber(static_cast<std::uint32_t>(variables.size() * 4));
  for (const std::int32_t value : variables) write_le_i32(writer, value);
  return std::move(writer).into_bytes();
}

bool GlobalSave::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return false;
  auto reader = lcf::LcfReader::raw(bytes);
  // The header is checked before either list is touched.
  if (!lcf::read_lcf_header(reader, kGlobalSaveHeader)) return false;
  // The chunk loop reads its integers as the LCF reader does: at the end of
  // the data an integer is 0, and one cut off by the end stops the read
  // with what came before it.
  while (!reader.at_end()) {
    const auto id = reader.read_ber();
    if (!id) return true;
    const auto length = reader.read_ber();
    if (!length) return true;
    const std::int32_t signed_length = static_cast<std::int32_t>(*length);
    // A length whose top bit is set turns negative as a signed value and counts as 0, so FFFFFFFF
    // takes no bytes.
    const std::uint64_t size = signed_length < 0 ? 0 : static_cast<std::uint64_t>(signed_length);
    switch (static_cast<std::int32_t>(*id)) {
      case kSwitchesChunk: {
        auto flags = reader.read_flag_set(size);
        // The list is replaced only after the whole chunk has been read, so a failure here leaves
        // the switches as they were.
        if (!flags) return false;
        switches = std::move(*flags);
        break;
      }
      case kVariablesChunk: {
        const auto data = reader.read_bytes(size);
        if (!data) return false;
        std::vector<std::int32_t> values;
        values.reserve(data->size() / 4);
        // Only whole groups of 4 bytes become values: a 10-byte chunk gives two variables and
        // drops the last 2 bytes.
        for (std::size_t at = 0; at + 4 <= data->size(); at += 4) values.push_back(read_le_i32(data->subspan(at, 4)));
        variables = std::move(values);
        break;
      }
      default:
        // Id 0 included: only at the very end does it mark the end.
        reader.seek(reader.chunk_end(reader.position(), static_cast<std::int64_t>(size)));
        break;
    }
  }
  return true;
}

namespace {

// A missing file can show up as PathNotFound or as an I/O error of kind NotFound. load_once treats
// both as leave to create the file, so other errors must not match here.
bool is_missing(const vfs::VfsError& error) {
  if (std::holds_alternative<vfs::VfsError::PathNotFound>(error.value)) return true;
  const auto* io = error.io_error();
  return io && io->kind == vfs::IoErrorKind::NotFound;
}

}  // namespace

bool GlobalSave::load_once(const vfs::GameFileSystem& files, bool enabled, const lcf::LogSink& log) {
  // True here means there was nothing to do, not that a file was read.
  if (!enabled || open) return true;
  // Set before anything can fail, so a failed load is not repeated on the next call. `writable`
  // starts false, so every early return that does not set it keeps store from writing.
  open = true;
  writable = false;
  refusal_warned = false;
  const auto refuse = [&](std::string_view why) {
    lcf::log(log, lcf::LogLevel::Warning,
             fmt::format("{} not read ({}); it is not written until it reads", kGlobalSaveFileName, why));
    return false;
  };
  const auto saves = files.save_view();
  if (!saves) return false;
  auto opened = saves->open_file(kGlobalSaveFileName);
  if (!opened) {
    // No file means there is nothing to lose, so writing is allowed, yet the answer is false
    // because nothing was loaded.
    if (is_missing(opened.error())) {
      writable = true;
      return false;
    }
    return refuse(opened.error().format_message());
  }
  const auto bytes = vfs::read_to_end_capped(*opened->stream, limits::kGlobalSaveBytes);
  if (!bytes) return refuse(bytes.error().format_message());
  // parse may have replaced one list before failing; with `writable` still false, that partial
  // state cannot reach the disk.
  if (!parse(*bytes)) return refuse("not a global save");
  writable = true;
  return true;
}

bool GlobalSave::store(const vfs::GameFileSystem& files, bool enabled, bool close_after, const lcf::LogSink& log) {
  if (!enabled || !open) return true;
  if (!writable) {
    if (!refusal_warned) {
      lcf::log(log, lcf::LogLevel::Warning,
               fmt::format("{} not written: the file on disk could not be read", kGlobalSaveFileName));
      refusal_warned = true;
    }
    return false;
  }
  const auto written = files.write_save_file(kGlobalSaveFileName, vfs::SaveFilePurpose::Saves, serialize());
  if (!written) {
    lcf::log(log, lcf::LogLevel::Warning,
             fmt::format("{} not written: {}", kGlobalSaveFileName, written.error().format_message()));
    return false;
  }
  // Reached only after a successful write. Closing keeps the lists in memory but lets the next
  // load_once read the file again.
  open = !close_after;
  return true;
}

bool GlobalSave::switch_on(std::int64_t id) const {
  // The test for id >= 1 comes first, so id - 1 cannot wrap to a huge index.
  return id >= 1 && static_cast<std::size_t>(id - 1) < switches.size() && switches.get(static_cast<std::size_t>(id - 1));
}

std::int32_t GlobalSave::variable(std::int64_t id) const {
  return id >= 1 && static_cast<std::size_t>(id - 1) < variables.size() ? variables[static_cast<std::size_t>(id - 1)]
                                                                        : 0;
}

void GlobalSave::set_switch(std::int64_t id, bool on) {
  if (id < 1 || id > limits::kMaxSwitchId) return;
  const auto at = static_cast<std::size_t>(id - 1);
  while (switches.size() <= at) switches.push_back(false);
  // The list has been filled with OFF up to this id: setting switch 5 in an empty list makes five
  // flags and sets the last, even when `on` is false.
  switches.set(at, on);
}

void GlobalSave::set_variable(std::int64_t id, std::int32_t value) {
  if (id < 1 || id > limits::kMaxVariableId) return;
  const auto at = static_cast<std::size_t>(id - 1);
  // Grows only, with zeros in the gap: setting variable 3 in a list of one makes variable 2 zero
  // and leaves variable 1 alone.
  if (variables.size() <= at) variables.resize(at + 1, 0);
  variables[at] = value;
}

}  // namespace corvalen::runtime
