/*
 * Handles the save, load and save-info event commands of the Maniac patch. The three handlers wrap
 * their arguments in a CommandArgs, stop early when Maniac is off, and resolve the slot through
 * slot_of. Save and load only leave a request on the interpreter and touch no game state
 * themselves. Save info reads the slot's file on the spot, writes four variables, then draws or
 * erases up to four face pictures.
 */
#include "interpreter/patch/maniac/save_load_commands.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <string>

#include "interpreter/commands/values/clock_values.hpp"
#include "interpreter/patch/maniac/command_args.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"
#include "lcf/save/save.hpp"
#include "vfs/discovery/save_reader.hpp"

namespace corvalen::interpreter {
namespace maniac {
namespace {

constexpr double kUnixEpochDay = 25569.0;
constexpr std::int64_t kSecondsPerDay = 86400;
// The date variable's answer for a slot whose file is not a save.
constexpr std::int32_t kDamagedSaveDate = 8991230;
// Where the face pictures' images are, seen from the picture folder.
constexpr std::string_view kFaceSetPrefix = "..\\FaceSet\\";

// Seconds, halves away from zero, saturated; NaN 0.
std::int64_t whole_seconds(double timestamp) {
  // Rounding comes before the cast, which would otherwise drop the fraction, and the saturating
  // cast is needed because a plain one is undefined for out-of-range doubles. A timestamp of
  // 25570.5 is 1.5 days past the epoch, so 129600 seconds: 1970-01-02 at noon.
  return lcf::saturating_cast<std::int64_t>(std::round((timestamp - kUnixEpochDay) * static_cast<double>(kSecondsPerDay)));
}

// The slot as the command names it; none below 1.
std::optional<std::int32_t> slot_of(const CommandArgs& c) {
  const auto slot = c.operand(c.p(0), c.p(1));
  if (slot < 1) return std::nullopt;
  return slot;
}

vfs::SaveReadResult read_slot(CommandArgs& c, std::int32_t slot) {
  return vfs::read_save_file(c.bridge.filesystem(), c.bridge.encoding_name(), c.bridge.save_file_name(slot), false,
                             limits::kDescribedSaveBytes);
}

runtime::ShowPictureParams face_picture(const std::string& face, std::int32_t index) {
  runtime::ShowPictureParams params;
  params.name = std::string(kFaceSetPrefix) + face;
  // Opaque at the top and the bottom: the renderer takes the top's
  // transparency alone on most engines, which would hide the faces.
  params.top_trans = 0;
  params.bottom_trans = 0;
  // A face sheet is cut into 4 by 4 cells, so the title's face index picks one of frames 0 to 15.
  params.spritesheet_cols = 4;
  params.spritesheet_rows = 4;
  params.spritesheet_frame = index;
  params.map_layer = 7;
  params.battle_layer = 7;
  params.use_transparent_color = true;
  return params;
}

void show_faces(CommandArgs& c, const lcf::SaveTitle& title) {
  const std::array<std::pair<const std::string*, std::int32_t>, 4> faces = {{
      {&title.face1_name, title.face1_id},
      {&title.face2_name, title.face2_id},
      {&title.face3_name, title.face3_id},
      {&title.face4_name, title.face4_id},
  }};
  const auto mode = c.p(7);
  // Face k takes its picture id from parameter 8 + k, and parameter 7 is the operand mode for all
  // four: k = 2 reads parameter 10 for face3.
  for (std::size_t k = 0; k < faces.size(); ++k) {
    // An unusable mode reads -1 and skips the face.
    const auto id = c.operand(mode, c.p(8 + k));
    if (id < 1) continue;
    const auto& [name, index] = faces[k];
    // A slot with no face in this place clears the picture, so a face drawn for another slot does
    // not linger.
    if (name->empty()) {
      c.bridge.erase_picture(id);
    } else {
      (void)c.bridge.show_picture(id, face_picture(*name, index));
    }
  }
}

void get_save_info(CommandArgs& c) {
  auto& bridge = c.bridge;
  const std::array<std::int32_t, 4> targets = {c.p(2), c.p(3), c.p(4), c.p(5)};
  // Zeroed before anything can fail, so each early return below leaves 0 instead of values from an
  // earlier call.
  for (const auto id : targets) bridge.set_variable(id, 0);
  const auto slot = slot_of(c);
  if (!slot) return;
  const auto save = read_slot(c, *slot);
  if (!save) {
    // Only a file that was read but did not decode gets the special date; other failures keep the
    // zeros. Either way the pictures stay as they were.
    if (save.error().stage == vfs::SaveReadFailure::Stage::Decode) bridge.set_variable(targets[0], kDamagedSaveDate);
    return;
  }
  // Refers into `save`, which has to stay alive until show_faces is done with the name pointers it
  // takes.
  const lcf::SaveTitle& title = save->title;
  const SaveStamp stamp = save_stamp(title.timestamp);
  bridge.set_variable(targets[0], stamp.date);
  bridge.set_variable(targets[1], stamp.time);
  bridge.set_variable(targets[2], title.hero_level);
  bridge.set_variable(targets[3], title.hero_hp);
  bridge.set_map_refresh_needed(true);
  show_faces(c, title);
}

}  // namespace

SaveStamp save_stamp(double timestamp) {
  const std::int64_t seconds = whole_seconds(timestamp);
  return {calendar_yymmdd(seconds), calendar_hhmmss(seconds)};
}

}  // namespace maniac

namespace patch {

bool cmd_maniac_get_save_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) maniac::get_save_info(c);
  return true;
}

bool cmd_maniac_save(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  const auto slot = maniac::slot_of(c);
  if (!slot) return true;
  // The size test comes first so that a short command, with no parameter 3, posts -1 for no
  // result.
  const bool wants_result = command.parameters.size() > 3 && c.p(2) != 0;
  interpreter.request = requests::Save{*slot, wants_result ? c.p(3) : -1};
  return true;
}

bool cmd_maniac_load(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  const auto slot = maniac::slot_of(c);
  // The file is read here just to learn whether it can be; the parsed save is dropped and the
  // request carries the slot number alone. An unreadable slot posts nothing.
  if (slot && maniac::read_slot(c, *slot)) interpreter.request = requests::Load{*slot};
  return true;
}

}  // namespace patch
}  // namespace corvalen::interpreter
