// One scan of the game browser over a folder of 1,000 sub-folders, half of
// them games, through a fresh view each time (nothing listed yet): what
// the browser pays when it opens a folder. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "scenes/engine/game_directory.hpp"
#include "vfs/fs/native_fs.hpp"

namespace {

namespace fs = std::filesystem;
namespace scenes = corvalen::scenes;
namespace vfs = corvalen::vfs;

constexpr int kFolders = 1000;

// The tree, removed when the benchmark ends.
struct GameTree {
  fs::path root;

  GameTree() {
    std::string pattern = (fs::temp_directory_path() / "corvalen-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    for (int i = 0; i < kFolders; ++i) {
      const fs::path folder = root / fmt::format("folder{:04}", i);
      fs::create_directory(folder);
      std::ofstream(folder / (i % 2 == 0 ? "RPG_RT.ldb" : "notes.txt")) << "x";
      std::ofstream(folder / "RPG_RT.lmt") << "x";
    }
  }
  ~GameTree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  GameTree(const GameTree&) = delete;
  GameTree& operator=(const GameTree&) = delete;
};

void BM_ScanGameDirectory(benchmark::State& state) {
  const GameTree tree;
  std::size_t games = 0;
  for (auto _ : state) {
    const auto view = vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(tree.root.string(), std::nullopt));
    const auto entries = scenes::scan_game_directory(view, "");
    games = 0;
    for (const auto& entry : entries) games += entry.is_game ? 1 : 0;
    benchmark::DoNotOptimize(entries.data());
  }
  if (games != kFolders / 2) state.SkipWithError("the scan missed games");
  state.counters["folders"] = kFolders;
}
BENCHMARK(BM_ScanGameDirectory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
