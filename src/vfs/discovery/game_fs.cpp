/*
 * Resolves a game's files across stacked places. Asset lookups go through the active translation,
 * the game folder and then the run-time packages, and a miss in all of them is put in a ring
 * buffer of missing assets. Saves go to one writable view, chosen by save_view, on which writing,
 * counting and importing are built; names given by event commands pass extra checks and a write
 * account first. Lookups are const, yet a miss changes the ring, which a lock guards. Until
 * init_rtp has run, asset lookups fall back on `rtp_views`.
 */
#include "vfs/discovery/game_fs.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/file_name_key.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/finder.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/fs/root_fs.hpp"
#include "vfs/fs/save_file_names.hpp"
#include "vfs/fs/stream.hpp"
#include "vfs/rtp/rtp_tables.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kArchiveSaveSuffix = ".sav";
constexpr std::size_t kCopyChunkBytes = 8192;

FileQuery plain_query(std::string_view name) { return FileQuery{std::nullopt, std::string(name), {}, false}; }

// Compares the identity of the backends, so two backends opened separately on one folder count as
// different; import_saves therefore compares place names as well.
bool same_place(const FileSystemView& a, const FileSystemView& b) {
  return a.backend() == b.backend() && a.base() == b.base();
}

// Where a view's files live, as its backend names the place.
std::string place_of(const FileSystemView& view) { return join_path(view.backend()->root_path(), view.base()); }

VfsError refused_event_write(std::string_view reason, std::string_view name) {
  return VfsError::io(IoError::own(IoErrorKind::PermissionDenied, fmt::format("{}: {}", reason, name)));
}

// A save file or one of the game's files that `path` names for an event
// command, as its refusal.
std::optional<VfsError> refused_event_name(std::string_view path, std::string_view name,
                                           const FileAliases& aliases) {
  // The check uses `path`, the normalised or stored form, while the message shows `name` as the
  // command gave it.
  const auto kind = protected_file(path, aliases);
  if (!kind) return std::nullopt;
  return refused_event_write(*kind == ProtectedFile::SaveFile ? "event commands may not write save files"
                                                              : "event commands may not write the game's files",
                             name);
}

// The folder "<outermost archive>.sav" (with the game's place inside the
// archives below it) in the first writable folder around the game.
VfsResult<FileSystemView> archive_save_view(const FileSystemView& game_view) {
  // Gathered from the inside out: base, then backend root, for each level until a writable backend
  // is met. For base "Game" in an archive with root path "foo.zip" the parts are "Game" and
  // "foo.zip".
  std::vector<std::string> parts;
  FileSystemView current = game_view;
  while (true) {
    parts.push_back(current.base());
    parts.push_back(current.backend()->root_path());
    auto parent = current.backend()->parent_view();
    if (!parent) return std::unexpected(VfsError::unsupported("no suitable writable save directory found"));
    current = std::move(*parent);
    if (current.backend()->is_writable()) break;
  }
  // The last part belongs to the outermost archive, so the suffix lands there; joined in reverse,
  // the example gives "foo.zip.sav/Game".
  parts.back() += kArchiveSaveSuffix;
  std::string relative;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) relative = join_path(relative, *part);
  // The result of creating the folder is dropped because the subview below settles it: no view
  // means the path is reported as not found.
  if (!current.backend()->is_directory_ext(join_path(current.base(), relative), true))
    (void)current.create_directory_all(relative, false);
  auto view = current.subview(relative);
  if (!view) return std::unexpected(VfsError::path_not_found(relative));
  return std::move(*view);
}

// Copies one open file into a writer; false when any read or write fails or
// the file is larger than any save the engine could read back.
bool copy_stream(ReadStream& source, WriteStream& target) {
  std::array<std::uint8_t, kCopyChunkBytes> chunk;
  std::size_t copied = 0;
  while (true) {
    const auto count = source.read(chunk);
    if (!count) {
      const IoError* io = count.error().io_error();
      // An interrupted read is no failure; the loop asks again and `copied` stays as it was.
      if (io != nullptr && io->kind == IoErrorKind::Interrupted) continue;
      return false;
    }
    if (*count == 0) return true;
    copied += *count;
    // Tested before the chunk is written, but earlier chunks are already in the target, so on
    // false the caller has to discard it.
    if (copied > limits::kWholeFileBytes) return false;
    if (!target.write_all(std::span(chunk).first(*count))) return false;
  }
}

}  // namespace

GameFileSystem::GameFileSystem() : root_view(FileSystemView::from_filesystem(std::make_shared<RootFs>())) {}

FileQuery GameFileSystem::asset_query(std::string_view folder, std::string_view name,
                                      const std::vector<std::string>& extensions) const {
  return FileQuery{path_separator, join_path(folder, name), extensions, false};
}

std::optional<FileSystemView> GameFileSystem::active_language_view() const {
  const std::string& language = translation.active_language.id;
  // Without an active language or a translation root there is nothing to put in front of the
  // game's own files.
  if (language.empty() || !translation.root) return std::nullopt;
  return translation.root->subview(language);
}

VfsResult<OpenedFile> GameFileSystem::find_asset(std::string_view folder, std::string_view name,
                                                 const std::vector<std::string>& extensions) const {
  CORVALEN_ASSIGN_OR_RETURN(auto found, find_placed_asset(folder, name, extensions));
  return std::move(found.file);
}

VfsResult<FoundAsset> GameFileSystem::find_placed_asset(std::string_view folder, std::string_view name,
                                                        const std::vector<std::string>& extensions) const {
  const FileQuery query = asset_query(folder, name, extensions);
  // A file that is found but fails to open counts as absent there.
  const auto open_in = [&](const FileSystemView& view) -> std::optional<FoundAsset> {
    auto path = view.find(query);
    if (!path) return std::nullopt;
    auto opened = view.open_read(*path);
    if (!opened) return std::nullopt;
    // The language id is stored even when the file came from the game folder: after a switch of
    // language a translated file might come first, so open_asset_place refuses a place noted under
    // another language.
    return FoundAsset{std::move(*opened), AssetPlace{view, std::move(*path), translation.active_language.id}};
  };
  if (const auto language = active_language_view()) {
    if (auto found = open_in(*language)) return std::move(*found);
  }
  if (game_view) {
    if (auto found = open_in(*game_view)) return std::move(*found);
  }
  // Once init_rtp has made a finder, it alone answers for the packages; `rtp_views` is searched
  // here only without one. Either way the result carries no place, so it cannot be reopened
  // through open_asset_place.
  if (rtp_finder) {
    if (auto opened = rtp_finder->find(folder, name, extensions)) return FoundAsset{std::move(*opened), std::nullopt};
  } else {
    for (const auto& package : rtp_views) {
      if (auto opened = package.open_found(query)) return FoundAsset{std::move(*opened), std::nullopt};
    }
  }
  // Reached after every place failed, so an asset that a fallback supplies is not recorded.
  record_missing_asset(is_stock_rtp_name(folder, name), query.name);
  return std::unexpected(VfsError::path_not_found(query.name));
}

VfsResult<OpenedFile> GameFileSystem::open_asset_place(const AssetPlace& place) const {
  if (place.language != translation.active_language.id)
    return std::unexpected(VfsError::path_not_found(place.path));
  return place.view.open_read(place.path);
}

bool GameFileSystem::is_stock_rtp_name(std::string_view folder, std::string_view name) const {
  // Without a dot `rfind` gives npos and `substr` keeps the whole name; otherwise the last
  // extension goes, so "hero.png" is looked up as "hero".
  const auto dot = name.rfind('.');
  const std::string folder_key = lcf::file_name_key(folder);
  const std::string name_key = lcf::file_name_key(name.substr(0, dot));
  if (folder_key.empty() || name_key.empty()) return false;
  // With a finder the names of its year count; without one the edition is unknown, so a match in
  // either table is enough.
  if (rtp_finder) return !stock_rtp_names(folder_key, name_key, rtp_finder->year()).empty();
  return !stock_rtp_names(folder_key, name_key, kRtpYear2000).empty() ||
         !stock_rtp_names(folder_key, name_key, kRtpYear2003).empty();
}

VfsResult<OpenedFile> GameFileSystem::find_asset_or_saved(std::string_view folder, std::string_view name,
                                                          const std::vector<std::string>& extensions) const {
  if (!saves_in_game_dir) {
    const auto saves = save_view();
    // When saves live in the game folder this step is skipped: find_asset searches that folder
    // anyway, and looking there first would put its files ahead of the translation's.
    if (saves && !(game_view && same_place(*saves, *game_view))) {
      if (auto opened = saves->open_found(asset_query(folder, name, extensions))) return opened;
    }
  }
  return find_asset(folder, name, extensions);
}

std::optional<std::string> GameFileSystem::find_game_file(std::string_view folder, std::string_view name,
                                                          const std::vector<std::string>& extensions) const {
  // Unlike find_asset, this does not search the packages, does not open the file and does not
  // record a miss.
  const FileQuery query = asset_query(folder, name, extensions);
  if (const auto language = active_language_view()) {
    if (auto found = language->find(query)) return found;
  }
  if (game_view) return game_view->find(query);
  return std::nullopt;
}

VfsResult<FileSystemView> GameFileSystem::save_view() const {
  if (configured_save_view) {
    // A configured place that is not writable is an error; there is no falling back to the game
    // folder.
    if (configured_save_view->backend()->is_writable()) return *configured_save_view;
    return std::unexpected(VfsError::unsupported("configured save path is not writable"));
  }
  if (!game_view) return std::unexpected(VfsError::path_not_found("game filesystem not initialized"));
  if (game_view->backend()->is_writable()) return *game_view;
  // For a game inside an archive this may create the save folder, so even a caller that just
  // looks, such as count_save_files, can make it appear.
  return archive_save_view(*game_view);
}

VfsResult<std::string> GameFileSystem::checked_save_name(std::string_view name, SaveFilePurpose purpose) const {
  // Checked before normalising, which would resolve ".." silently:
  // "../Save01.lsd" must not become slot 1.
  CORVALEN_RETURN_IF_ERROR(validate_lookup_path(name));
  std::string normalized = normalize_path(name);
  if (purpose == SaveFilePurpose::EventCommand) {
    if (auto refused = refused_event_name(normalized, name, file_aliases)) return std::unexpected(std::move(*refused));
  }
  return normalized;
}

VfsResult<OpenedWriter> GameFileSystem::create_save_file(std::string_view name, SaveFilePurpose purpose) const {
  CORVALEN_ASSIGN_OR_RETURN(auto saves, save_view());
  CORVALEN_ASSIGN_OR_RETURN(const std::string normalized, checked_save_name(name, purpose));
  const bool from_event = purpose == SaveFilePurpose::EventCommand;
  // An existing file is written under its stored spelling; a new one gets the normalised name,
  // with its parent folders made first.
  if (const auto existing = saves.find(plain_query(name))) {
    // The stored name may fold to a protected name the given one does not
    // show.
    if (from_event) {
      if (auto refused = refused_event_name(*existing, name, file_aliases))
        return std::unexpected(std::move(*refused));
    }
    return saves.open_write(*existing, false);
  }
  const std::string parent = split_parent(normalized).parent;
  if (!parent.empty() && !saves.create_directory_all(parent, false))
    return std::unexpected(VfsError::io(
        IoError::own(IoErrorKind::PermissionDenied, fmt::format("failed to create save subdirectory: {}", parent))));
  return saves.open_write(normalized, false);
}

VfsResult<void> GameFileSystem::write_save_file(std::string_view name, SaveFilePurpose purpose,
                                                std::span<const std::uint8_t> bytes) const {
  const bool from_event = purpose == SaveFilePurpose::EventCommand;
  // The normalised name, given to both the refusal and the charge, so that spellings which
  // normalise alike are counted as one file name.
  std::string counted;
  if (from_event) {
    // Asked before any sub-folder is made.
    CORVALEN_ASSIGN_OR_RETURN(counted, checked_save_name(name, purpose));
    if (const auto refusal = event_writes_.refusal(counted, bytes.size()))
      return std::unexpected(refused_event_write(*refusal, name));
  }
  CORVALEN_ASSIGN_OR_RETURN(auto file, create_save_file(name, purpose));
  CORVALEN_RETURN_IF_ERROR(file.writer()->write_all(bytes));
  CORVALEN_RETURN_IF_ERROR(file.commit());
  // Charged after the commit, so a write that fails part way costs the event command nothing.
  if (from_event) event_writes_.charge(counted, bytes.size());
  return {};
}

unsigned GameFileSystem::count_save_files() const {
  const auto saves = save_view();
  if (!saves) return 0;
  unsigned count = 0;
  // Slots run from 1 up to and including kSaveSlotCount; a missing file is a gap, not the end of
  // the count.
  for (std::int32_t slot = 1; slot <= kSaveSlotCount; ++slot) {
    if (saves->find(plain_query(save_slot_file_name(slot, false)))) ++count;
  }
  return count;
}

void GameFileSystem::import_saves() const {
  if (!game_view) return;
  const auto saves = save_view();
  if (!saves || !saves->backend()->is_writable() || same_place(*saves, *game_view)) return;
  // Two backends can lead to the same folder, which same_place misses, so the place names are
  // compared too. An empty name proves nothing and lets the import go on.
  const std::string game_place = place_of(*game_view);
  if (!game_place.empty() && game_place == place_of(*saves)) return;

  const auto is_save_file = [](const TreeEntry& entry) { return !entry.is_directory && is_save_file_name(entry.name); };
  // One save file already present stops the whole import, so a save folder in use is not mixed
  // with the game folder's saves. A listing that fails counts as having none.
  if (const auto present = saves->list_directory({}); present && std::ranges::any_of(*present, is_save_file)) return;
  const auto candidates = game_view->list_directory({});
  if (!candidates) return;

  bool copied_any = false;
  for (const auto& entry : *candidates) {
    if (!is_save_file(entry) || saves->find(plain_query(entry.name))) continue;
    auto source = game_view->open_read(entry.name);
    if (!source) continue;
    auto target = saves->open_write(entry.name, false);
    if (!target) continue;
    // A partial copy is dropped, and the remaining files are still tried.
    if (!copy_stream(*source->stream, *target->writer())) {
      target->discard();
      continue;
    }
    if (target->commit()) copied_any = true;
  }
  // Drops what the tree has cached for the save folder, so that later lookups see the copied
  // files.
  if (copied_any) saves->tree()->invalidate(saves->base());
}

std::string GameFileSystem::map_file_name(std::int32_t map_id, bool xml) const {
  if (xml) return fmt::format("Map{:04}.nmu", map_id);
  const auto alias = file_aliases.find("lmu");
  // Id 7 gives "Map0007.lmu" without an alias; the width is a minimum, so id 12345 keeps its five
  // digits.
  return fmt::format("Map{:04}.{}", map_id, alias != file_aliases.end() ? std::string_view(alias->second) : "lmu");
}

void GameFileSystem::init_rtp(std::uint32_t engine_flags, bool disabled, std::string_view rtp_paths,
                              bool full_package, const lcf::Environment& environment) {
  // The views come from the finder, so it is set first; a second call replaces both.
  rtp_finder.emplace(find_rtp_directories(root_view, engine_flags, disabled, full_package, rtp_paths, environment));
  rtp_views = rtp_finder->views();
}

std::vector<MissingAsset> GameFileSystem::missing_assets() const {
  const std::lock_guard lock(missing_lock_);
  std::vector<MissingAsset> entries;
  entries.reserve(missing_.size);
  // Goes from oldest to newest, wrapping at the end of the array: with a capacity of 4, `oldest` 3
  // and size 2 it would read slots 3 and 0.
  for (std::size_t i = 0; i < missing_.size; ++i)
    entries.push_back(missing_.entries[(missing_.oldest + i) % kMissingAssetCapacity]);
  return entries;
}

void GameFileSystem::record_missing_asset(bool stock_rtp, std::string_view path) const {
  std::string name = normalize_asset_path(path);
  if (name.empty()) return;
  const std::lock_guard lock(missing_lock_);
  if (missing_.size > 0) {
    // Compared with the newest entry alone, letter case aside, so an asset missed again and again
    // fills one slot, while misses of A, B, A take three.
    const MissingAsset& newest = missing_.entries[(missing_.oldest + missing_.size - 1) % kMissingAssetCapacity];
    if (newest.stock_rtp == stock_rtp && lcf::ascii_lower(newest.name) == lcf::ascii_lower(name)) return;
  }
  // When the ring is full, the oldest entry is given up by moving `oldest` on; the slot it leaves
  // is the one written below.
  if (missing_.size == kMissingAssetCapacity) {
    missing_.oldest = (missing_.oldest + 1) % kMissingAssetCapacity;
    --missing_.size;
  }
  missing_.entries[(missing_.oldest + missing_.size) % kMissingAssetCapacity] = {std::move(name), stock_rtp};
  ++missing_.size;
}

VfsResult<Bytes> read_all_bytes(OpenedFile& file) { return file.stream->read_to_end(); }

}  // namespace corvalen::vfs
