// The demo game booted with any bytes as its three INI files: the input
// split at its first two NUL bytes gives "RPG_RT.ini", "Corvalen.ini" and
// "Meta.ini". The boot must finish without a crash, either booted or with
// one of the boot's own failure messages, and ask for a screen inside the
// host's range. The demo's database and map tree, the same for every input,
// are parsed once and handed to each boot. The INI files ask for screens of
// any size up to 4096 x 4096; the harness's window takes sizes up to
// 640 x 480 and refuses larger ones, as a platform refuses a window larger
// than its display: a larger frame runs the same code over more pixels, and
// making it was a sixth of a run. Frames of many sizes still pass through the
// allocator: the harness runs with a smaller quarantine
// (boot_ini.asan_options), which keeps its memory down and spares it much
// of the time the allocator spent recycling large frames. A boot makes
// many small blocks, and recording 30 callers for each was much of the
// allocator's cost: the search records 8, and a finding replayed without
// these options shows full traces.
#include <cstddef>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "lcf/limits.hpp"
#include "lcf/environment.hpp"
#include "player/cli/command_line.hpp"
#include "player/headless_ui.hpp"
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

bool in_host_range(std::int32_t side) {
  return side >= corvalen::limits::kMinScreenSide && side <= corvalen::limits::kMaxScreenSide;
}

constexpr std::string_view kIniNames[] = {"RPG_RT.ini", "Corvalen.ini", "Meta.ini"};

corvalen::vfs::FileSystemView folder_view(const std::string& path) {
  return corvalen::vfs::FileSystemView::from_filesystem(std::make_shared<corvalen::vfs::NativeFs>(path));
}

// Each input boots from the same files: the demo's own, its three INI
// files from the input and an empty configuration folder. Every folder of
// the copy is watched for any change (an entry made, written, touched,
// moved or removed), so what a boot wrote is seen by reading the watch and
// the copy made anew, and nothing carries into the next input. While
// nothing changed, the view of the game folder is kept with what it listed
// (only the INI files' bytes differ between inputs, never their names), and
// the configuration folder is kept as it is: a new view lists the folders
// again, and listing, removing and making folders was much of an input's
// time.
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
    ::close(watch_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The demo as copied, with `files` as its INI files (in the order of
  // kIniNames).
  void prepare(const std::string_view (&files)[3]) {
    if (take_changes()) copy_demo();
    for (std::size_t i = 0; i < std::size(kIniNames); ++i) {
      std::ofstream(game_path() / kIniNames[i], std::ios::binary | std::ios::trunc)
          .write(files[i].data(), static_cast<std::streamsize>(files[i].size()));
    }
    // The INI files just written are not the boot's changes.
    (void)take_changes();
    // Made once the INI files are there, so that it lists them.
    if (!game_view_) game_view_ = folder_view(game_path().string());
  }
  const corvalen::vfs::FileSystemView& game_view() const { return *game_view_; }
  std::string config() const { return config_path().string(); }

 private:
  static constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                            IN_DELETE_SELF | IN_MOVE_SELF | IN_MOVED_FROM | IN_MOVED_TO;

  fs::path game_path() const { return root_ / "game"; }
  fs::path config_path() const { return root_ / "config"; }

  // A fresh copy and an empty configuration folder under a fresh watch
  // (the old watch goes with its folders), seen through a new view.
  void copy_demo() {
    if (watch_ >= 0) ::close(watch_);
    game_view_.reset();
    fs::remove_all(game_path());
    fs::copy(CORVALEN_FUZZ_DEMO_DIR, game_path(), fs::copy_options::recursive);
    fs::remove_all(config_path());
    fs::create_directories(config_path());
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    require(watch_ >= 0);
    watch(config_path());
    watch(game_path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game_path())) {
      if (entry.is_directory()) watch(entry.path());
    }
  }
  void watch(const fs::path& folder) const { require(::inotify_add_watch(watch_, folder.c_str(), kChanges) >= 0); }

  // Whether anything changed in the copy since the last call (an
  // overflowed queue counts as a change).
  bool take_changes() const {
    alignas(inotify_event) char events[4096];
    bool changed = false;
    while (::read(watch_, events, sizeof events) > 0) changed = true;
    return changed;
  }

  fs::path root_;
  int watch_ = -1;
  std::optional<corvalen::vfs::FileSystemView> game_view_;
};

// The command line's headless window, taking screen sizes up to 640 x 480
// and refusing larger ones. Every size asked for must be one the host
// accepts, whether taken or not.
class CappedUi final : public player::Ui {
 public:
  explicit CappedUi(std::unique_ptr<player::HeadlessUi> window) : window_(std::move(window)) {}

  bool set_window_size(std::int32_t width, std::int32_t height) override {
    require(in_host_range(width) && in_host_range(height));
    return width <= kMaxWidth && height <= kMaxHeight && window_->set_window_size(width, height);
  }

  std::int32_t width() const override { return window_->width(); }
  std::int32_t height() const override { return window_->height(); }
  void present(const corvalen::gfx::Bitmap& frame) override { window_->present(frame); }
  bool process_events(corvalen::runtime::InputState& input) override { return window_->process_events(input); }
  void toggle_fullscreen() override { window_->toggle_fullscreen(); }
  void toggle_zoom() override { window_->toggle_zoom(); }
  std::uint8_t toggle_fps_display() override { return window_->toggle_fps_display(); }
  void toggle_stretch() override { window_->toggle_stretch(); }
  void toggle_vsync() override { window_->toggle_vsync(); }
  void set_title(std::string_view title) override { window_->set_title(title); }
  bool is_fullscreen() const override { return window_->is_fullscreen(); }
  bool should_quit() const override { return window_->should_quit(); }
  void set_video_choice(std::uint8_t choice) override { window_->set_video_choice(choice); }
  std::int32_t set_screen_scale(std::int32_t percent) override { return window_->set_screen_scale(percent); }
  bool show_fps() const override { return window_->show_fps(); }
  bool fps_mode_is_window() const override { return window_->fps_mode_is_window(); }
  void set_fps_mode(std::uint8_t mode) override { window_->set_fps_mode(mode); }
  std::chrono::nanoseconds frame_limit() const override { return window_->frame_limit(); }
  void set_fps_limit(std::int32_t fps) override { window_->set_fps_limit(fps); }
  bool reserved_flag() const override { return window_->reserved_flag(); }
  std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> reserved_pair() const override {
    return window_->reserved_pair();
  }
  corvalen::runtime::VideoConfig video_config() const override { return window_->video_config(); }
  std::int64_t reserved_value() const override { return window_->reserved_value(); }
  corvalen::player::PlayerResult<void> take_screenshot(const corvalen::gfx::Bitmap& frame,
                                                       std::string_view path) override {
    return window_->take_screenshot(frame, path);
  }

 private:
  static constexpr std::int32_t kMaxWidth = 640;
  static constexpr std::int32_t kMaxHeight = 480;

  std::unique_ptr<player::HeadlessUi> window_;
};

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

  // The command line is the same for every input: it is read once.
  static const std::vector<std::string> args = {"corvalen-player", "--config-path", demo.config()};
  static const player::LaunchConfig parsed = player::parse_command_line(args);
  auto window = std::make_unique<CappedUi>(player::make_headless_ui(parsed));
  const auto player = std::make_unique<player::Player>(args, parsed, std::move(window));
  auto& game = player->game();
  game.file_system.game_view = demo.game_view();
  const auto booted = player->boot_game(opened_demo());
  if (!booted) {
    const auto* platform = std::get_if<player::PlayerError::Platform>(&booted.error().value);
    require(platform != nullptr && is_boot_failure(platform->message));
    return 0;
  }
  require(in_host_range(game.screen_width) && in_host_range(game.screen_height));
  return 0;
}
