/*
 * Walks the given folders for games, has each one checked and prints the results. The search goes
 * depth first and reports a game as soon as it is checked, so output appears in the order of the
 * search. One set of totals is passed by reference through every level and folder, and the closing
 * line and exit status come from it.
 */
#include "corpus.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "data_file_check.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::corpus {
namespace {

// Game folders are searched this many levels below each given folder; a
// deeper tree (or a loop of links) is not searched further.
constexpr int kMaxSearchDepth = 16;

// Passed and failed mostly count file outcomes, but a given path that is not a folder also adds
// one to failed.
struct Totals {
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t games = 0;
};

std::string display_path(std::string_view folder, std::string_view name) { return fmt::format("{}/{}", folder, name); }

void report_game(const std::string& path, const GameOutcome& game, const CorpusOptions& options, std::ostream& out,
                 Totals& totals) {
  fmt::print(out, "{}: encoding {}, {} maps, {} saves\n", path, game.encoding.empty() ? "UTF-8" : game.encoding,
             game.maps_read, game.saves_read);
  // Games without a compared binary save get no such line, rather than one with two zeros.
  if (game.saves_exact + game.saves_differing > 0) {
    fmt::print(out, "{}: {} saves rewritten byte-exact, {} differ\n", path, game.saves_exact, game.saves_differing);
  }
  if (game.doubtful_texts > 0) {
    fmt::print(out, "WARNING {}: {} texts decode with U+FFFD or private-use characters\n", path,
               game.doubtful_texts);
  }
  for (const auto& file : game.files) {
    switch (file.kind) {
      case FileOutcome::Kind::Passed:
        ++totals.passed;
        break;
      case FileOutcome::Kind::Lossy:
        // A lossy file is named in the output but counts as passed, so it does not change the exit
        // status.
        ++totals.passed;
        fmt::print(out, "LOSSY {}: {}\n", display_path(path, file.name), file.message);
        break;
      case FileOutcome::Kind::Failed:
        ++totals.failed;
        fmt::print(out, "FAILED {}: {}\n", display_path(path, file.name), file.message);
        break;
    }
  }
  if (options.time) {
    const double seconds = std::chrono::duration<double>(game.read_time).count();
    const double megabytes = static_cast<double>(game.bytes_read) / 1e6;
    // A game with nothing timed shows 0.0 instead of dividing by zero; 5000000 bytes in 0.02 s
    // show as 250.0 MB/s.
    fmt::print(out, "{}: read {:.3f} MB in {:.6f} s, {:.1f} MB/s\n", path, megabytes, seconds,
               seconds > 0 ? megabytes / seconds : 0.0);
  }
}

void search(const vfs::FileSystemView& folder, const std::string& path, int depth, const CorpusOptions& options,
            std::ostream& out, Totals& totals) {
  // A game's own subfolders are not searched, so a game nested inside another is not found.
  if (is_game_folder(folder)) {
    ++totals.games;
    report_game(path, check_game(folder), options, out, totals);
    return;
  }
  // The given folder has depth 0. A folder at depth 16 is still tested for being a game, but its
  // subfolders are not visited.
  if (depth >= kMaxSearchDepth) return;
  // A folder that cannot be listed counts as empty and adds no failure.
  for (const auto& entry : folder.list_directory("").value_or(std::vector<vfs::TreeEntry>{})) {
    if (!entry.is_directory) continue;
    if (const auto sub = folder.subview(entry.name)) {
      search(*sub, display_path(path, entry.name), depth + 1, options, out, totals);
    }
  }
}

}  // namespace

int run_corpus(const CorpusOptions& options, std::ostream& out) {
  Totals totals;
  for (const auto& folder : options.folders) {
    const auto view = vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(folder));
    if (!view.is_directory()) {
      ++totals.failed;
      fmt::print(out, "FAILED {}: not a folder\n", folder);
      continue;
    }
    // Trailing slashes go so that joined paths do not double them: "games//" becomes "games",
    // while "/" alone is kept.
    std::string path = folder;
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    search(view, path, 0, options, out, totals);
  }
  if (totals.games == 0 && totals.failed == 0) fmt::print(out, "no game folder found\n");
  fmt::print(out, "{} passed, {} failed\n", totals.passed, totals.failed);
  return totals.failed == 0 && totals.games > 0 ? 0 : 1;
}

}  // namespace corvalen::corpus
