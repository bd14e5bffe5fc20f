/*
 * Collects the folders and archives that hold run-time packages, then serves files from them.
 * find_rtp_directories gathers paths from the registry, the configuration and the environment, and
 * register_view scores each usable one by the stock files it holds. Later, RtpFinder::find narrows
 * down the edition the game expects from the names it asks for, translates each name to the
 * installed edition and falls back to the plain name. Packages are asked in the order they were
 * registered, so the search order is also the priority. Lookups change detected_, which
 * detected_lock_ guards.
 */
#include "vfs/rtp/rtp.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include <fmt/format.h>

#include "lcf/text/file_name_key.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/rtp/registry.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kDefaultDataDirs = "/usr/local/share/:/usr/share/";

struct InstallerKey {
  std::string_view publisher;
  std::string_view value_name;
};

constexpr std::array<InstallerKey, 2> k2000Keys = {
    {{"ASCII", "RuntimePackagePath"}, {"KADOKAWA", "RuntimePackagePath"}}};
// The same two keys as k2003Keys in the other order; with both packages installed, the one
// registered first is asked first.
constexpr std::array<InstallerKey, 2> k2003EnglishKeys = {
    {{"KADOKAWA", "RuntimePackagePath"}, {"Enterbrain", "RUNTIMEPACKAGEPATH"}}};
constexpr std::array<InstallerKey, 2> k2003Keys = {
    {{"Enterbrain", "RUNTIMEPACKAGEPATH"}, {"KADOKAWA", "RuntimePackagePath"}}};

// The keys the official installers write for the game's engine and
// release, in the order they are tried.
std::span<const InstallerKey> installer_keys(std::uint32_t engine_flags) {
  if ((engine_flags & kRtpEngine2000) != 0) return k2000Keys;
  // With neither engine flag no installer key is tried, and the search goes on with the other
  // sources.
  if ((engine_flags & kRtpEngine2003) == 0) return {};
  if ((engine_flags & kRtpEngineEnglish) != 0) return k2003EnglishKeys;
  return k2003Keys;
}

FileQuery lookup(std::string name, const std::vector<std::string>& extensions) {
  return FileQuery{.separator = std::nullopt, .name = std::move(name), .extensions = extensions, .wildcard = false};
}

// Drops the reason for a failure: a file that is found but cannot be opened counts as absent, and
// the caller goes on to its next choice.
std::optional<OpenedFile> open_in(const FileSystemView& view, std::string name,
                                  const std::vector<std::string>& extensions) {
  auto opened = view.open_found(lookup(std::move(name), extensions));
  if (!opened) return std::nullopt;
  return std::move(*opened);
}

bool is_host_directory(const FileSystemView& root, std::string_view path) {
  return root.backend()->is_directory_ext(join_path(root.base(), path), true);
}

void append_pieces(std::vector<std::string>& candidates, const lcf::Environment& environment, std::string_view name) {
  if (const auto value = environment.get_text(name))
    std::ranges::move(split_path_list(*value), std::back_inserter(candidates));
}

// A configured piece: its year folder, the packages inside that (or their
// "content" folders), then the piece itself.
void append_configured(std::vector<std::string>& candidates, const FileSystemView& root, std::string_view piece,
                       std::string_view year) {
  // For the piece /opt/rtp and the year 2003, with a package A that has a "content" folder and a
  // package B without one, the candidates are /opt/rtp/2003, /opt/rtp/2003/A/content,
  // /opt/rtp/2003/B and /opt/rtp.
  const std::string year_folder = join_path(piece, year);
  if (is_host_directory(root, year_folder)) {
    candidates.push_back(year_folder);
    for (const TreeEntry& entry : root.list_directory(year_folder).value_or(std::vector<TreeEntry>{})) {
      if (!entry.is_directory) continue;
      std::string package = join_path(year_folder, entry.name);
      std::string content = join_path(package, "content");
      candidates.push_back(is_host_directory(root, content) ? std::move(content) : std::move(package));
    }
  }
  // Added without a check, since it may be an archive and not a folder; probe_rtp_archive passes
  // over what does not open.
  candidates.emplace_back(piece);
}

}  // namespace

// Flags without the 2003 bit count as 2000, even when no engine bit is set.
std::uint32_t rtp_year(std::uint32_t engine_flags) {
  return (engine_flags & kRtpEngine2003) != 0 ? kRtpYear2003 : kRtpYear2000;
}

float RtpEditionMatch::score() const {
  if (total == 0) return 0.0f;
  return static_cast<float>(hits) / static_cast<float>(total);
}

// Counts, for each edition in the year's table, how many of its stock names the view can find. The
// score divides by the edition's full file count, so names left unasked after too many misses
// lower it: 30 hits out of 120 files give 0.25.
std::vector<RtpEditionMatch> score_rtp_editions(const FileSystemView& view, std::uint32_t year,
                                                std::uint64_t miss_limit) {
  std::vector<RtpEditionMatch> matches;
  // One entry per edition in number order, so that matches[edition] works as an index below.
  // Removing or sorting entries has to wait until the counting is over.
  for (RtpEdition edition = 0; edition < kRtpEditionCount; ++edition) {
    const RtpEditionInfo& info = rtp_edition_info(edition);
    matches.push_back({.edition = edition, .view = view, .name = std::string(info.name), .hits = 0,
                       .total = info.stock_files, .year = info.year});
  }
  const RtpStockTable& table = rtp_stock_table(year);
  for (const RtpStockFolder& folder : table.folders) {
    const std::vector<std::string> extensions(folder.extensions.begin(), folder.extensions.end());
    for (const RtpEdition edition : table.editions()) {
      // Starts afresh for each folder and edition. With a limit of 2, the third miss ends this
      // folder for this edition, but the hits so far stay and the next folder is still tried.
      std::uint64_t misses = 0;
      for (const RtpStockRow& row : table.rows_of(folder)) {
        const std::string_view name = table.name(row, edition);
        // This edition has no file for the row, which counts neither as a hit nor as a miss.
        if (name.empty()) continue;
        if (view.find(lookup(join_path(folder.name, name), extensions))) {
          ++matches[edition].hits;
        } else if (++misses > miss_limit) {
          break;
        }
      }
    }
  }
  // This also drops the editions that the year's table does not list, as nothing was counted for
  // them.
  std::erase_if(matches, [](const RtpEditionMatch& match) { return match.hits == 0; });
  // Stable, so editions with equal scores stay in number order.
  std::ranges::stable_sort(matches, std::ranges::greater{}, &RtpEditionMatch::score);
  return matches;
}

RtpFinder::RtpFinder(std::uint32_t engine_flags, bool disabled, bool full_package)
    : engine_flags_(engine_flags), disabled_(disabled), full_package_(full_package) {}

// The new finder gets a lock of its own. The detected editions are copied under the other finder's
// lock, but views_ and matches_ are moved without one, so no other thread may be using the source.
RtpFinder::RtpFinder(RtpFinder&& other) noexcept
    : views_(std::move(other.views_)),
      matches_(std::move(other.matches_)),
      detected_(other.detected_editions()),
      engine_flags_(other.engine_flags_),
      disabled_(other.disabled_),
      full_package_(other.full_package_) {}

RtpFinder& RtpFinder::operator=(RtpFinder&& other) noexcept {
  if (this == &other) return *this;
  // Copied before this finder's own lock is taken, so the two locks are never held together and
  // opposite assignments cannot deadlock.
  std::vector<RtpEdition> detected = other.detected_editions();
  views_ = std::move(other.views_);
  matches_ = std::move(other.matches_);
  {
    const std::scoped_lock lock(detected_lock_);
    detected_ = std::move(detected);
  }
  engine_flags_ = other.engine_flags_;
  disabled_ = other.disabled_;
  full_package_ = other.full_package_;
  return *this;
}

std::vector<RtpEdition> RtpFinder::detected_editions() const {
  const std::scoped_lock lock(detected_lock_);
  return detected_;
}

// Takes a view only if it lists as a folder with something in it. One without any stock file gets
// no match but still serves plain lookups. Duplicates are not looked for, so a package reached by
// two routes is entered twice.
void RtpFinder::register_view(FileSystemView view) {
  if (!view.is_directory()) return;
  const auto top = view.list_directory("");
  if (!top || top->empty()) return;
  // Has to run before the view is moved into views_; the matches carry their own views.
  std::vector<RtpEditionMatch> scored = score_rtp_editions(view, year(), kRtpMissLimit);
  views_.push_back(std::move(view));
  // Sorted best first: this keeps the editions tied for the top score.
  float best = 0.0f;
  for (RtpEditionMatch& match : scored) {
    // Scores of 0.9, 0.9 and 0.4 let the first two in: best becomes 0.9 with the first, and the
    // last falls below it.
    if (match.score() < best) continue;
    best = match.score();
    matches_.push_back(std::move(match));
  }
}

// Remembers across lookups which editions the game may expect. Each stock name keeps only the
// editions that have it, so {A, B} met by {B, C} becomes {B}. Although const, it changes
// detected_, so the lock is held from the first test until the result is copied, and the caller
// can loop over that copy without it.
std::vector<RtpEdition> RtpFinder::narrow_detected_editions(std::string_view folder_key,
                                                            std::string_view name_key) const {
  const std::scoped_lock lock(detected_lock_);
  // A single edition is settled: later names no longer change it, not even those it lacks.
  if (detected_.size() == 1) return detected_;
  std::vector<RtpEdition> stock = stock_rtp_names(folder_key, name_key, year());
  // Names found only in the add-on edition thus leave the detection as it was.
  std::erase(stock, kRtpAddOnEdition);
  // Not a stock name, such as a file of the game's own. It tells nothing about the edition, and
  // narrowing by it would empty the set.
  if (stock.empty()) return detected_;
  if (detected_.empty()) {
    detected_ = std::move(stock);
  } else {
    // Emptied by a name no remaining edition has, it is refilled by the
    // next stock name asked for.
    std::erase_if(detected_, [&](RtpEdition edition) { return std::ranges::find(stock, edition) == stock.end(); });
  }
  return detected_;
}

std::optional<OpenedFile> RtpFinder::find(std::string_view folder, std::string_view name,
                                          const std::vector<std::string>& extensions) const {
  // Tested before the narrowing, so a disabled finder leaves detected_ alone too.
  if (disabled_) return std::nullopt;
  const std::string folder_key = lcf::file_name_key(folder);
  const std::string name_key = lcf::file_name_key(name);
  // Narrowing comes first, so the name asked for already counts in its own lookup.
  const std::vector<RtpEdition> detected = narrow_detected_editions(folder_key, name_key);
  for (const RtpEditionMatch& match : matches_) {
    for (const RtpEdition edition : detected) {
      if (!same_rtp_engine(edition, match.edition)) continue;
      const auto translated = translate_rtp_name(folder_key, name_key, edition, match.edition);
      // The installed edition has no counterpart for this name. Joining an empty one would leave
      // only the folder to look up.
      if (!translated || translated->empty()) continue;
      if (auto file = open_in(match.view, join_path(folder_key, *translated), extensions)) return file;
    }
  }
  // Also reached when no edition is detected or no package matched one, and for files outside the
  // stock tables.
  return find_plain(folder_key, name_key, extensions);
}

std::optional<OpenedFile> RtpFinder::find_plain(std::string_view folder_key, std::string_view name_key,
                                                const std::vector<std::string>& extensions) const {
  for (const FileSystemView& view : views_)
    if (auto file = open_in(view, join_path(folder_key, name_key), extensions)) return file;
  return std::nullopt;
}

// Empty pieces are dropped: "/a::/b:" gives /a and /b, and an empty text gives an empty list.
std::vector<std::string> split_path_list(std::string_view text) {
  std::vector<std::string> pieces;
  while (true) {
    const auto end = text.find(':');
    if (const std::string_view piece = text.substr(0, end); !piece.empty()) pieces.emplace_back(piece);
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

// A path that does not open is passed over silently, so callers need not check it first. The view
// may be a plain folder as well as an archive.
void probe_rtp_archive(RtpFinder& finder, const FileSystemView& root, std::string_view path) {
  if (auto view = root.open_archive_view(normalize_path(path))) finder.register_view(std::move(*view));
}

void read_registry_rtp_path(RtpFinder& finder, const FileSystemView& root, std::string_view publisher,
                            std::string_view product, std::string_view value_name,
                            const lcf::Environment& environment) {
  const std::string key = fmt::format("Software\\{}\\{}", publisher, product);
  // There is no stop after a hit: the user's path and the machine's are both registered, the
  // user's first.
  for (const bool per_user : {true, false}) {
    const auto path = WineRegistry::open(root, per_user, key, value_name, kRegistryView32, environment);
    if (path && !path->empty()) probe_rtp_archive(finder, root, *path);
  }
}

// The order sets the priority: configured pieces, the variable for the year, RPG_RTP_PATH, the
// user's data folder, then the system ones. A path named by several sources is listed several
// times.
std::vector<std::string> rtp_candidate_paths(const FileSystemView& root, std::uint32_t year,
                                             std::string_view rtp_paths, const lcf::Environment& environment) {
  const std::string year_text = std::to_string(year);
  std::vector<std::string> candidates;
  for (const std::string& piece : split_path_list(rtp_paths)) append_configured(candidates, root, piece, year_text);
  append_pieces(candidates, environment, year == kRtpYear2000 ? "RPG2K_RTP_PATH" : "RPG2K3_RTP_PATH");
  append_pieces(candidates, environment, "RPG_RTP_PATH");

  std::optional<std::string> data_home = environment.get_text("XDG_DATA_HOME");
  if (!data_home) {
    if (const auto home = environment.get_text("HOME")) data_home = *home + "/.local/share";
  }
  if (data_home) {
    std::string candidate = fmt::format("{}/rtp/{}", *data_home, year_text);
    // Data folders are added only if they exist, unlike the pieces from the configuration and the
    // variables above.
    if (host_path_exists(root, candidate)) candidates.push_back(std::move(candidate));
  }
  const std::string data_dirs =
      environment.get_text("XDG_DATA_DIRS").value_or(std::string(kDefaultDataDirs));
  for (const std::string& dir : split_path_list(data_dirs)) {
    // The slash is added only where it is missing, so /usr/share and /usr/share/ both give
    // /usr/share/rtp/2000 for the year 2000.
    std::string candidate = fmt::format("{}{}rtp/{}", dir, dir.ends_with('/') ? "" : "/", year_text);
    if (host_path_exists(root, candidate)) candidates.push_back(std::move(candidate));
  }
  return candidates;
}

RtpFinder find_rtp_directories(const FileSystemView& root, std::uint32_t engine_flags, bool disabled,
                               bool full_package, std::string_view rtp_paths, const lcf::Environment& environment) {
  RtpFinder finder(engine_flags, disabled, full_package);
  // Leaves before the registry or any host folder is read; find on such a finder answers nothing.
  if (disabled) return finder;
  const std::string product = fmt::format("RPG{}", finder.year());
  for (const InstallerKey& key : installer_keys(engine_flags))
    read_registry_rtp_path(finder, root, key.publisher, product, key.value_name, environment);
  read_registry_rtp_path(finder, root, "CORVALEN", "RTP", "path", environment);
  // These come after the registry, so a package found there is asked before one from the
  // configured paths.
  for (const std::string& candidate : rtp_candidate_paths(root, finder.year(), rtp_paths, environment))
    probe_rtp_archive(finder, root, candidate);
  return finder;
}

}  // namespace corvalen::vfs
