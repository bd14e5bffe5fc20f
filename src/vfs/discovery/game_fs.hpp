// A running game's one entry to its files. Assets are searched in the
// active translation, then the game folder, then the run-time packages,
// and every miss is remembered for the host's report. Saves go to a folder
// that is writable even when the game runs from a read-only archive. No
// file stays open between calls; every lookup goes through the views, so
// it ignores letter case and is served by the directory caches.
//
// All operations run on the game's thread; only the ring of missed assets
// has a lock of its own, so the host's report may read it from another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/environment.hpp"
#include "vfs/discovery/event_writes.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/opened.hpp"
#include "vfs/rtp/rtp.hpp"
#include "vfs/translation/translation.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// One asset that no place held.
struct MissingAsset {
  // The path as normalize_asset_path shapes it.
  std::string name;
  // A stock file of a standard run-time package: the game needs a package
  // that is not installed.
  bool stock_rtp = false;

  friend bool operator==(const MissingAsset&, const MissingAsset&) = default;
};

// Who asks for a file in the save folder. Every purpose refuses names that
// climb out of the folder; event commands (text and picture files a script
// names) may in addition never write a save slot, the global save or one
// of the game's own files, and only so much in one session.
enum class SaveFilePurpose : std::uint8_t {
  Saves,
  EventCommand,
};

// Where an asset was found in the active language's folder or the game
// folder: opening `path` in `view` reaches the file again without the
// search, since those folders do not change while a game runs.
struct AssetPlace {
  FileSystemView view;
  std::string path;
  // The language whose folder was searched first ("" for none): another
  // language may hold a file of the same name.
  std::string language;
};

// A file find_asset opened, with its place unless a run-time package held
// it (the package search also learns from each name which edition the game
// uses, so it is asked every time).
struct FoundAsset {
  OpenedFile file;
  std::optional<AssetPlace> place;
};

class GameFileSystem {
 public:
  static constexpr std::size_t kMissingAssetCapacity = 32;

  // A root view over a new RootFs; everything else empty.
  GameFileSystem();
  GameFileSystem(const GameFileSystem&) = delete;
  GameFileSystem& operator=(const GameFileSystem&) = delete;

  // The host's file system through "scheme://" paths.
  FileSystemView root_view;
  // The packages init_rtp found, in the finder's order; searched directly
  // only while there is no finder.
  std::vector<FileSystemView> rtp_views;
  Translation translation;
  // Set by the player's boot.
  std::optional<FileSystemView> game_view;
  // The save folder and the translation folder given at launch.
  std::optional<FileSystemView> configured_save_view;
  std::optional<FileSystemView> language_view;
  std::optional<RtpFinder> rtp_finder;
  // Its first character separates path components in lookups besides "/"
  // and "\" (the game's own, from its code page).
  std::optional<std::string> path_separator;
  FileAliases file_aliases;
  // The save folder is the game folder itself.
  bool saves_in_game_dir = false;

  // `name` (without extension, may hold sub-folders) in `folder` with the
  // first of `extensions` that exists (none: the bare name): in the active
  // language's folder, then the game folder, then the run-time packages. A
  // file that is found but fails to open counts as absent there. A miss is
  // recorded and answered PathNotFound with the joined path.
  VfsResult<OpenedFile> find_asset(std::string_view folder, std::string_view name,
                                   const std::vector<std::string>& extensions) const;
  // find_asset, telling where the file was found.
  VfsResult<FoundAsset> find_placed_asset(std::string_view folder, std::string_view name,
                                          const std::vector<std::string>& extensions) const;
  // The file at a place find_placed_asset gave, opened again; an error when
  // it no longer opens there or another language became active.
  VfsResult<OpenedFile> open_asset_place(const AssetPlace& place) const;

  // find_asset, preceded by a look into a separate save folder: images,
  // text files and the ExFont image a game may have written there.
  VfsResult<OpenedFile> find_asset_or_saved(std::string_view folder, std::string_view name,
                                            const std::vector<std::string>& extensions) const;

  // The real relative path in the language folder or the game folder,
  // whichever holds the file first; packages are not searched and a miss
  // is not recorded.
  std::optional<std::string> find_game_file(std::string_view folder, std::string_view name,
                                            const std::vector<std::string>& extensions) const;

  // The configured save folder (which must be writable), else the game
  // folder when writable, else, for a game inside a read-only archive, the
  // folder "<archive>.sav" beside the outermost archive in a writable
  // folder (with the game's path inside the archive below it), created
  // when missing.
  VfsResult<FileSystemView> save_view() const;

  // A replacing, atomic writer on `name` (relative, may hold sub-folders,
  // created as needed) in the save folder; an existing file of that name
  // in another letter case is replaced. Names with ".." and other escapes
  // are refused, and for event commands also every name protected_file
  // keeps. Event commands write through write_save_file, which counts.
  VfsResult<OpenedWriter> create_save_file(std::string_view name, SaveFilePurpose purpose) const;
  // create_save_file, `bytes` written whole, then the commit: on any
  // failure the old file stays as it was. A write of an event command past
  // the session's limits (EventWriteBudget) is refused before anything is
  // made.
  VfsResult<void> write_save_file(std::string_view name, SaveFilePurpose purpose,
                                  std::span<const std::uint8_t> bytes) const;

  // Save01.lsd to Save15.lsd present in the save folder, any letter case;
  // 0 without a usable save folder.
  unsigned count_save_files() const;

  // Copies the save files of the game folder into a separate, writable
  // save folder that has none yet. A file that fails leaves nothing
  // behind; failures are not reported.
  void import_saves() const;

  // "Map0001.lmu" with the game's alias for "lmu", or "Map0001.nmu" for
  // the XML form. Ids beyond four digits print whole; a negative id keeps
  // its sign inside the four places ("Map-001.lmu").
  std::string map_file_name(std::int32_t map_id, bool xml) const;

  // Finds the run-time packages; from then on the asset search asks the
  // finder.
  void init_rtp(std::uint32_t engine_flags, bool disabled, std::string_view rtp_paths, bool full_package,
                const lcf::Environment& environment = lcf::process_environment());

  // The last misses, oldest first.
  std::vector<MissingAsset> missing_assets() const;

  // Remembers a miss unless its shaped path is empty or it repeats the
  // newest entry (ASCII letter case aside, same stock flag); the oldest of
  // 32 gives way.
  void record_missing_asset(bool stock_rtp, std::string_view path) const;

 private:
  // A fixed ring: recording never allocates storage for entries.
  struct MissingAssetRing {
    std::array<MissingAsset, kMissingAssetCapacity> entries;
    std::size_t oldest = 0;
    std::size_t size = 0;
  };

  // The validated, normalised name, or its refusal for `purpose`.
  VfsResult<std::string> checked_save_name(std::string_view name, SaveFilePurpose purpose) const;
  FileQuery asset_query(std::string_view folder, std::string_view name,
                        const std::vector<std::string>& extensions) const;
  std::optional<FileSystemView> active_language_view() const;
  bool is_stock_rtp_name(std::string_view folder, std::string_view name) const;

  mutable std::mutex missing_lock_;
  mutable MissingAssetRing missing_;
  // Charged by the const writes as the ring is by the const searches; only
  // the game's thread writes.
  mutable EventWriteBudget event_writes_;
};

// The file's bytes from its position to the end (at most
// limits::kWholeFileBytes); on an error nothing read is kept.
VfsResult<Bytes> read_all_bytes(OpenedFile& file);

}  // namespace corvalen::vfs
