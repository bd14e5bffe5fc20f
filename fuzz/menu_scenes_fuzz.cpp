// The game menus over a loaded save: the input's first part (its length in
// four big-endian bytes, then the bytes) is loaded as a save into the small
// game with the menu items and skills (a save the reader or the load
// refuses ends the run). The next bytes give the requests' member, item
// and skill numbers, the shop's goods (up to 31 ids, unknown, negative and
// repeated ones among them) and the name input's actor and keyboard page,
// then which screen of the list below is pushed on a scene stack over a
// placeholder; the rest drives it, one byte a frame (bit n: the n-th
// button of the list below) for at most 120 frames, and the run ends with
// the input. Whatever the save holds, the screen must not crash, the
// party's SP stay within 0 and the maximum, and outside the shop no screen
// makes items (changing equipment above all): the inventory and the
// members' equipment together never hold more of an item than before.
// Quitting to the title ends the run. The engine's own screens are among
// them: the settings, the language choice, the import report, the debug
// screen over the save's saved interpreter stack (hostile like the rest of
// the save; it may make items) and the game browser over a small temporary
// tree. The game runs on a record of reused_game_state.hpp, set back when
// the input ends to a checkpoint of the menu game installed with its
// equipment, so that no input pays for the install.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "input_bytes.hpp"
#include "lcf/save/lsd.hpp"
#include "player/placeholder_scene.hpp"
#include "player/scene_stack.hpp"
#include "reused_game_state.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/menu_equipment.hpp"
#include "support/game/menu_game.hpp"
#include "support/game/state_game.hpp"
#include "vfs/fs/native_fs.hpp"

namespace {

using namespace corvalen;
using runtime::InputButton;
namespace requests = runtime::scene_requests;

constexpr int kFrames = 120;
constexpr InputButton kButtons[] = {InputButton::DECISION, InputButton::CANCEL,  InputButton::UP,
                                    InputButton::DOWN,     InputButton::LEFT,    InputButton::RIGHT,
                                    InputButton::PAGE_UP,  InputButton::PAGE_DOWN};

void require(bool condition) {
  if (!condition) std::abort();
}

std::uint8_t next_byte(std::string_view& bytes) {
  if (bytes.empty()) return 0;
  const auto value = static_cast<std::uint8_t>(bytes.front());
  bytes.remove_prefix(1);
  return value;
}

void press(runtime::InputState& input, std::uint8_t bits) {
  input.triggered.fill(0);
  input.repeated.fill(0);
  for (std::size_t n = 0; n < std::size(kButtons); ++n) {
    if ((bits >> n & 1) == 0) continue;
    input.triggered[runtime::InputState::index(kButtons[n])] = 1;
    input.repeated[runtime::InputState::index(kButtons[n])] = 1;
  }
}

void require_sp_within_caps(const runtime::GameState& game) {
  for (const std::int16_t id : game.party.party) {
    if (id < 1 || static_cast<std::size_t>(id) > game.actors.size()) continue;
    const runtime::GameActor& actor = game.actors[static_cast<std::size_t>(id - 1)];
    const std::int32_t maximum = actor.calc_max_sp(true, game.database, game.engine_limits);
    require(actor.saved.current_sp >= 0 && actor.saved.current_sp <= std::max(maximum, 0));
  }
}

// Each item's count in the inventory plus what the party's members wear,
// by id in `held` (its storage is kept from frame to frame).
void items_held(const runtime::GameState& game, std::vector<std::pair<std::int32_t, std::int64_t>>& held) {
  held.clear();
  for (const std::int16_t id : game.party.item_ids) held.emplace_back(id, runtime::party_item_count(game.party, id));
  for (const std::int16_t member : game.party.party) {
    if (member < 1 || static_cast<std::size_t>(member) > game.actors.size()) continue;
    for (const std::int16_t id : game.actors[static_cast<std::size_t>(member - 1)].saved.equipped)
      if (id > 0) held.emplace_back(id, 1);
  }
  std::ranges::sort(held);
  std::size_t kept = 0;
  for (const auto& [id, count] : held) {
    if (kept > 0 && held[kept - 1].first == id) {
      held[kept - 1].second += count;
    } else {
      held[kept++] = {id, count};
    }
  }
  held.resize(kept);
}

void require_no_item_made(const std::vector<std::pair<std::int32_t, std::int64_t>>& before,
                          const runtime::GameState& game) {
  static std::vector<std::pair<std::int32_t, std::int64_t>> now;
  items_held(game, now);
  for (const auto& [id, count] : now) {
    const auto was = std::ranges::lower_bound(before, id, {}, &std::pair<std::int32_t, std::int64_t>::first);
    require(was != before.end() && was->first == id && count <= was->second);
  }
}

// Folders for the browser: plain ones, games of both forms, a nested game
// and a link leading out of the tree; removed at exit. The screens only
// read the tree, so one view of it serves every input and keeps what it
// has listed.
class BrowserTree {
 public:
  BrowserTree()
      : root_(made_tree()),
        view_(vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(root_.string(), std::nullopt))) {}
  ~BrowserTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  BrowserTree(const BrowserTree&) = delete;
  BrowserTree& operator=(const BrowserTree&) = delete;

  const vfs::FileSystemView& view() const { return view_; }

 private:
  static std::filesystem::path made_tree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvalen-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path root = pattern;
    for (const char* file : {"a/RPG_RT.ldb", "b/LOAM_RT.ndb", "c/d/RPG_RT.ldb", "c/e/notes.txt"}) {
      std::filesystem::create_directories((root / file).parent_path());
      std::ofstream(root / file) << "x";
    }
    std::error_code ignored;
    std::filesystem::create_directory_symlink(root.parent_path(), root / "out", ignored);
    return root;
  }

  std::filesystem::path root_;
  vfs::FileSystemView view_;
};

// The menu game with its equipment and the record that inputs play on.
fuzz::PreparedRecord* installed_menu_game() {
  static fuzz::PreparedRecord installed = fuzz::prepare_record([](runtime::GameState& game) {
    if (!test::install_menu_game(game)) return false;
    test::add_menu_equipment(game.database);
    return true;
  });
  return installed.record.state ? &installed : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto save_size = static_cast<std::uint32_t>(fuzz::read_i32(bytes));
  if (save_size > bytes.size()) return 0;
  const auto save_bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), save_size);
  bytes.remove_prefix(save_size);
  auto save = lcf::read_lsd(save_bytes, "windows-1252");
  if (!save) return 0;
  fuzz::PreparedRecord* installed = installed_menu_game();
  if (installed == nullptr) return 0;
  fuzz::ReusedGameState record(*installed);
  runtime::GameState& game = record.game();
  if (!test::load_state_game_save(game, std::move(*save))) return 0;
  // SP as the menus keep them: the save may say anything.
  for (runtime::GameActor& actor : game.actors) {
    const std::int32_t maximum = std::max(actor.calc_max_sp(true, game.database, game.engine_limits), 0);
    actor.saved.current_sp = std::clamp(actor.saved.current_sp, 0, maximum);
  }

  const std::uint8_t member = next_byte(bytes) % 5;
  const auto item = static_cast<std::int8_t>(next_byte(bytes));
  const auto skill = static_cast<std::int8_t>(next_byte(bytes));
  const std::uint8_t shop_kind = next_byte(bytes);
  std::vector<std::int32_t> goods(shop_kind & 31);
  for (std::int32_t& id : goods) id = static_cast<std::int8_t>(next_byte(bytes));
  const auto name_actor = static_cast<std::int8_t>(next_byte(bytes));
  const auto page = static_cast<std::int8_t>(next_byte(bytes));
  const runtime::SceneRequest screens[] = {
      requests::Shop{.item_ids = std::move(goods),
                     .message_style = shop_kind >> 5 & 3,
                     .can_buy = (shop_kind & 0x20) == 0,
                     .can_sell = (shop_kind & 0x40) == 0},
      requests::NameInput{.actor_id = name_actor, .keyboard_page = page, .show_current_name = (page & 1) == 0},
      requests::Menu{.command_index = member},
      requests::Item{},
      requests::Skill{.member_index = member, .skill_index = static_cast<std::uint32_t>(skill & 7)},
      requests::ActorTarget{.member_index = member, .item_id = item, .skill_id = skill},
      requests::Teleport{.user = item, .skill_id = skill},
      requests::Equip{.member_index = member, .slot_index = static_cast<std::uint32_t>(skill & 7)},
      requests::Status{.member_index = member},
      requests::Order{},
      requests::EndGame{},
      requests::Settings{},
      requests::Language{},
      requests::ImportSave{},
      requests::Debug{},
      requests::GameBrowser{},
  };
  const runtime::SceneRequest& screen = screens[next_byte(bytes) % std::size(screens)];
  static const BrowserTree browser_tree;
  game.file_system.game_view = browser_tree.view();
  player::SceneStack stack;
  stack.push(game, std::make_unique<player::PlaceholderScene>());
  (void)stack.apply(game, runtime::scene_actions::Push{screen});
  static std::vector<std::pair<std::int32_t, std::int64_t>> held;
  items_held(game, held);
  // Only the shop (it sells them) and the debug screen may add items.
  const bool makes_items =
      std::holds_alternative<requests::Shop>(screen) || std::holds_alternative<requests::Debug>(screen);
  for (int frame = 0; frame < kFrames && !bytes.empty() && stack.size() > 1; ++frame) {
    press(game.input, next_byte(bytes));
    const auto result = stack.update(game);
    if (result.quit || result.selected_game || stack.contains(runtime::SceneType::Title)) break;
    // The push drew the screen; drawn again at the end, with what the
    // buttons changed: a draw costs many updates.
    if (bytes.empty() || frame + 1 == kFrames) stack.draw(game);
    require_sp_within_caps(game);
    if (!makes_items) require_no_item_made(held, game);
  }
  return 0;
}
