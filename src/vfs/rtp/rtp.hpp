// The run-time package search. Games leave their common graphics, music
// and sounds to a separately installed run-time package; this module finds
// the installed packages (configured paths, environment variables, the
// data folders, and the registry of a Wine prefix where the official
// installers record them), mounts each as a view, recognises which stock
// edition each one is, and answers asset lookups from them, turning a
// stock name of the edition the game was made with into the name the
// installed edition uses. Nothing here reports an error: whatever is
// missing or cannot be mounted is skipped.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/environment.hpp"
#include "vfs/fs/opened.hpp"
#include "vfs/rtp/rtp_tables.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// Bits of the game's engine flags that the search reads.
inline constexpr std::uint32_t kRtpEngine2000 = 1;
inline constexpr std::uint32_t kRtpEngine2003 = 2;
inline constexpr std::uint32_t kRtpEngineEnglish = 8;

// 2003 when the flags carry RPG Maker 2003, else 2000.
std::uint32_t rtp_year(std::uint32_t engine_flags);

// A package scored against one edition.
struct RtpEditionMatch {
  RtpEdition edition = 0;
  // The package's own copy, sharing backend and directory cache.
  FileSystemView view;
  std::string name;
  // Stock names of the edition found in the package.
  std::uint64_t hits = 0;
  // The edition's stock file count.
  std::uint64_t total = 0;
  std::uint32_t year = 0;

  // hits / total, in 32-bit floating point.
  float score() const;
};

// The misses after which scoring gives up on a folder for one edition.
inline constexpr std::uint64_t kRtpMissLimit = 10;

// The editions of `year` whose stock names the view holds, best score
// first (equal scores in edition order); editions without a hit are left
// out.
std::vector<RtpEditionMatch> score_rtp_editions(const FileSystemView& view, std::uint32_t year,
                                                std::uint64_t miss_limit);

class RtpFinder {
 public:
  RtpFinder(std::uint32_t engine_flags, bool disabled, bool full_package);
  RtpFinder(RtpFinder&& other) noexcept;
  RtpFinder& operator=(RtpFinder&& other) noexcept;
  RtpFinder(const RtpFinder&) = delete;
  RtpFinder& operator=(const RtpFinder&) = delete;
  ~RtpFinder() = default;

  std::uint32_t engine_flags() const { return engine_flags_; }
  std::uint32_t year() const { return rtp_year(engine_flags_); }
  bool disabled() const { return disabled_; }
  // Set by the boot for games that need no package; the search ignores it.
  bool full_package() const { return full_package_; }

  // Every mounted package, in mount order.
  const std::vector<FileSystemView>& views() const { return views_; }
  // Each package's editions tied for its best score, in mount order.
  const std::vector<RtpEditionMatch>& matches() const { return matches_; }
  // The editions the game may have been made with, narrowed by the stock
  // names it asked for; empty until the first one.
  std::vector<RtpEdition> detected_editions() const;

  // Keeps a package that lists as a non-empty directory: its view joins the
  // plain search, its best-scoring editions the translated one.
  void register_view(FileSystemView view);

  // The asset `name` (no extension; may hold sub-folders) of `folder`, with
  // the first of `extensions` that exists, opened for reading. A stock name
  // narrows the detected editions and is looked for under each installed
  // edition's name; otherwise, or when that fails, every package is
  // searched in mount order. None when disabled or nothing opens.
  std::optional<OpenedFile> find(std::string_view folder, std::string_view name,
                                 const std::vector<std::string>& extensions) const;

  // folder_key/name_key in each package, in mount order.
  std::optional<OpenedFile> find_plain(std::string_view folder_key, std::string_view name_key,
                                       const std::vector<std::string>& extensions) const;

 private:
  std::vector<RtpEdition> narrow_detected_editions(std::string_view folder_key, std::string_view name_key) const;

  std::vector<FileSystemView> views_;
  std::vector<RtpEditionMatch> matches_;
  mutable std::mutex detected_lock_;
  mutable std::vector<RtpEdition> detected_;
  std::uint32_t engine_flags_ = 0;
  bool disabled_ = false;
  bool full_package_ = false;
};

// Finds and mounts the packages for a game, through the root view (empty
// base over RootFs), in this order: the paths the Wine registry gives for
// the game's engine and release, then the engine's own registry key; the
// configured list `rtp_paths` (":"-separated; each piece's year folder and
// its sub-folders first); RPG2K_RTP_PATH or RPG2K3_RTP_PATH; RPG_RTP_PATH;
// "rtp/<year>" under the data home; "rtp/<year>" under each data folder.
// With `disabled` the finder is empty.
RtpFinder find_rtp_directories(const FileSystemView& root, std::uint32_t engine_flags, bool disabled,
                               bool full_package, std::string_view rtp_paths,
                               const lcf::Environment& environment = lcf::process_environment());

// The paths find_rtp_directories tries after the registry, in its order.
std::vector<std::string> rtp_candidate_paths(const FileSystemView& root, std::uint32_t year,
                                             std::string_view rtp_paths, const lcf::Environment& environment);

// Normalises the host path, mounts it as a folder or archive view and
// hands that to register_view; an unmountable path is skipped.
void probe_rtp_archive(RtpFinder& finder, const FileSystemView& root, std::string_view path);

// Probes the path that the value "Software\<publisher>\<product>" /
// `value_name` names in the Wine prefix's per-user file, then the one in
// its machine file.
void read_registry_rtp_path(RtpFinder& finder, const FileSystemView& root, std::string_view publisher,
                            std::string_view product, std::string_view value_name,
                            const lcf::Environment& environment);

// The non-empty pieces between ":" characters.
std::vector<std::string> split_path_list(std::string_view text);

}  // namespace corvalen::vfs
