// The demo game booted with any bytes as its three INI files: the input
// split at its first two NUL bytes gives "RPG_RT.ini", "Corvalen.ini" and
// "Meta.ini". The boot must finish without a crash, either booted or with
// one of the boot's own failure messages, and keep the screen inside the
// host's range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/limits.hpp"
#include "player/player.hpp"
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

class DemoCopy {
 public:
  DemoCopy() {
    std::string pattern = (scratch_root() / "corvalen-boot-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr);
    root_ = pattern;
    fs::copy(CORVALEN_FUZZ_DEMO_DIR, root_ / "game", fs::copy_options::recursive);
    fs::create_directories(root_ / "config");
  }
  DemoCopy(const DemoCopy&) = delete;
  DemoCopy& operator=(const DemoCopy&) = delete;
  ~DemoCopy() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream(root_ / "game" / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string game() const { return (root_ / "game").string(); }
  std::string config() const { return (root_ / "config").string(); }

 private:
  fs::path root_;
};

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
  static const DemoCopy demo;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const std::string_view name : {"RPG_RT.ini", "Corvalen.ini"}) {
    const std::size_t end = rest.find('\0');
    demo.write(name, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  demo.write("Meta.ini", rest);

  const std::vector<std::string> args = {"corvalen-player", "--config-path", demo.config()};
  const auto player = player::Player::from_args(args);
  auto& game = player->game();
  game.file_system.game_view =
      corvalen::vfs::FileSystemView::from_filesystem(std::make_shared<corvalen::vfs::NativeFs>(demo.game()));
  const auto booted = player->boot_game();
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
