// The demo game booted with any bytes as its three INI files: the input
// split at its first two NUL bytes gives "RPG_RT.ini", "Corvalen.ini" and
// "Meta.ini". The boot must finish without a crash, either booted or with
// one of the boot's own failure messages, and keep the screen inside the
// host's range. The demo's database and map tree, the same for every input,
// are parsed once and handed to each boot. The INI files ask for screens of
// any size up to 4096 x 4096, so frames of many sizes pass through the
// allocator: the harness runs with a smaller quarantine
// (boot_ini.asan_options), which keeps its memory down and spares it much
// of the time the allocator spent recycling large frames.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "lcf/limits.hpp"
#include "lcf/environment.hpp"
#include "player/player.hpp"
#include "runtime/game_opener.hpp"
#include "runtime/state/game_state.hpp"
#include "vfs/fs/native_fs.hpp"

namespace {

namespace fs = std::filesystem;
namespace player = corvalen::player;

void require(bool condition) {
  if (!condition) std::abort();
}

// A copy of the demo game in a temporary folder, removed at exit. The
// folder is in memory where the machine offers it: every input writes its
// three files, and a disk would make the writes most of a run.
fs::path scratch_root() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

constexpr std::string_view kIniNames[] = {"RPG_RT.ini", "Corvalen.ini", "Meta.ini"};

// Every entry under a folder with its size and modification time (folders
// with neither), in the order of their paths.
using Listing = std::vector<std::tuple<std::string, std::uintmax_t, fs::file_time_type>>;

Listing list_tree(const fs::path& root) {
  Listing listing;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const bool file = entry.is_regular_file();
    listing.emplace_back(entry.path().lexically_relative(root).string(), file ? entry.file_size() : 0,
                         file ? entry.last_write_time() : fs::file_time_type{});
  }
  std::ranges::sort(listing);
  return listing;
}

// Each input boots from the same files: the demo's own, its three INI
// files from the input and an empty configuration folder. What a boot
// wrote or changed in the game folder is found by the listing and the copy
// made anew, so nothing carries into the next input.
class DemoCopy {
 public:
  DemoCopy() {
    std::string pattern = (scratch_root() / "corvalen-boot-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr);
    root_ = pattern;
    copy_demo();
  }
  DemoCopy(const DemoCopy&) = delete;
  DemoCopy& operator=(const DemoCopy&) = delete;
  ~DemoCopy() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The demo as copied, with `files` as its INI files (in the order of
  // kIniNames).
  void prepare(const std::string_view (&files)[3]) {
    for (const std::string_view name : kIniNames) fs::remove(game_path() / name);
    if (list_tree(game_path()) != pristine_) copy_demo();
    fs::remove_all(config_path());
    fs::create_directories(config_path());
    for (std::size_t i = 0; i < std::size(kIniNames); ++i) {
      std::ofstream(game_path() / kIniNames[i], std::ios::binary | std::ios::trunc)
          .write(files[i].data(), static_cast<std::streamsize>(files[i].size()));
    }
  }
  std::string game() const { return game_path().string(); }
  std::string config() const { return config_path().string(); }

 private:
  fs::path game_path() const { return root_ / "game"; }
  fs::path config_path() const { return root_ / "config"; }

  void copy_demo() {
    fs::remove_all(game_path());
    fs::copy(CORVALEN_FUZZ_DEMO_DIR, game_path(), fs::copy_options::recursive);
    for (const std::string_view name : kIniNames) fs::remove(game_path() / name);
    pristine_ = list_tree(game_path());
  }

  fs::path root_;
  Listing pristine_;
};

corvalen::vfs::FileSystemView folder_view(const std::string& path) {
  return corvalen::vfs::FileSystemView::from_filesystem(std::make_shared<corvalen::vfs::NativeFs>(path));
}

const corvalen::runtime::OpenedGame& opened_demo() {
  static const auto opened = corvalen::runtime::open_game(folder_view(CORVALEN_FUZZ_DEMO_DIR), corvalen::lcf::process_environment());
  require(opened.has_value());
  return *opened;
}

bool is_boot_failure(std::string_view message) {
  for (const std::string_view known :
       {"No valid game was found (missing RPG_RT.ldb and RPG_RT.lmt)", "Missing ", "Error loading ", "Error reading ",
        "NDB parse error: ", "NMT parse error: ", "LDB parse error: ", "LMT parse error: ",
        "GameVariables: invalid range ["}) {
    if (message.starts_with(known)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DemoCopy demo;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view files[3];
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t end = rest.find('\0');
    files[i] = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  files[2] = rest;
  demo.prepare(files);

  const std::vector<std::string> args = {"corvalen-player", "--config-path", demo.config()};
  const auto player = player::Player::from_args(args);
  auto& game = player->game();
  game.file_system.game_view = folder_view(demo.game());
  const auto booted = player->boot_game(opened_demo());
  if (!booted) {
    const auto* platform = std::get_if<player::PlayerError::Platform>(&booted.error().value);
    require(platform != nullptr && is_boot_failure(platform->message));
    return 0;
  }
  require(game.screen_width >= corvalen::limits::kMinScreenSide && game.screen_width <= corvalen::limits::kMaxScreenSide);
  require(game.screen_height >= corvalen::limits::kMinScreenSide &&
          game.screen_height <= corvalen::limits::kMaxScreenSide);
  return 0;
}
