/*
 * Loads a save in steps, each with its own failure stage: get the save folder, find the file, read
 * it whole, decode it. read_save_file runs the steps for one name, and read_save_slot calls it for
 * the binary name and, depending on the stage that failed, once more for the XML name.
 */
#include "vfs/discovery/save_reader.hpp"

#include <fmt/format.h>

#include <utility>

#include "lcf/error_format.hpp"
#include "lcf/propagate.hpp"
#include "lcf/save/lsd.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/save_file_names.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::vfs {
namespace {

using Stage = SaveReadFailure::Stage;

std::unexpected<SaveReadFailure> failed(Stage stage, std::string reason = {}) {
  return std::unexpected(SaveReadFailure{stage, std::move(reason)});
}

std::expected<Bytes, SaveReadFailure> read_whole(const FileSystemView& folder, std::string_view name,
                                                std::optional<std::size_t> max_bytes) {
  const auto found = folder.find(FileQuery{std::nullopt, std::string(name), {}, false});
  if (!found) return failed(Stage::NotFound);
  auto opened = folder.open_read(*found);
  if (!opened) return failed(Stage::Read, opened.error().format_message());
  auto& stream = *opened->stream;
  auto bytes = max_bytes ? read_to_end_capped(stream, *max_bytes) : stream.read_to_end();
  if (!bytes) return failed(Stage::Read, bytes.error().format_message());
  return std::move(*bytes);
}

}  // namespace

SaveReadResult read_save_file(const GameFileSystem& files, std::string_view encoding, std::string_view name,
                              bool xml, std::optional<std::size_t> max_bytes) {
  const auto folder = files.save_view();
  if (!folder) return failed(Stage::NoSaveFolder, folder.error().format_message());
  CORVALEN_ASSIGN_OR_RETURN(const Bytes bytes, read_whole(*folder, name, max_bytes));
  // Checked before the XML reader runs, so badly encoded text fails at the Read stage rather than
  // Decode. `encoding` plays no part in the XML form.
  if (xml && !lcf::is_valid_utf8(bytes)) return failed(Stage::Read, "not UTF-8 text");
  auto save = xml ? lcf::read_lsd_xml(bytes) : lcf::read_lsd(bytes, encoding);
  if (!save) return failed(Stage::Decode, fmt::format("{}", save.error()));
  return std::move(*save);
}

SaveReadResult read_save_slot(const GameFileSystem& files, std::string_view encoding, std::int32_t slot) {
  auto binary = read_save_file(files, encoding, save_slot_file_name(slot, false), false);
  // Only NotFound and Read go on to the XML file; without a save folder the second try would stop
  // at the same step.
  if (binary || binary.error().stage == Stage::NoSaveFolder || binary.error().stage == Stage::Decode) return binary;
  // When this fails too, its failure is the one reported: a binary file that failed at Read and a
  // missing XML file give NotFound.
  return read_save_file(files, encoding, save_slot_file_name(slot, true), true);
}

}  // namespace corvalen::vfs
