/*
 * Builds one JSON document that describes the runtime for the host. A diagnostic snapshot is taken
 * first, and a Sources record adds the player, the interpreter's snapshot, the choice count and
 * the redacted error. Each part function reads that record and returns its own object, and
 * report() joins the parts with the top-level values. The document is then written as text, and if
 * that is too long, some lists are emptied and it is written again. Without a player the keys
 * remain, with zero, empty or null values, and an exception turns the whole answer into "{}".
 */
#include "ios/host/engine_state_report.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "interpreter/core/interpreter_snapshot.hpp"
#include "ios/host/diagnostics.hpp"
#include "ios/host/host_runtime.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::ios {
namespace {

// Keys of a nlohmann::json object live in a std::map, so they are written
// in ascending byte order whatever order they were set in.
using Json = nlohmann::json;
using InterpreterSnapshot = interpreter::InterpreterSnapshot;

// Applies to switches and to variables separately, so up to 64 of each are shown. The counts and
// digests are not limited by it.
constexpr std::size_t kSampleEntries = 64;
constexpr std::size_t kRecentLogLines = 64;

// 64-bit FNV-1a over little-endian values.
class Digest {
 public:
  // Feeds the lowest `bytes` bytes of the value, low byte first, whatever the machine's own byte
  // order: add(0x0102, 2) takes 02 and then 01. `bytes` must not exceed 8, as a shift by 64 or
  // more is undefined.
  void add(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      // The exclusive-or comes before the multiplication, which is what makes this the 1a variant.
      // The unsigned product wraps modulo 2^64, as the hash intends.
      hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
    }
  }
  // Padded to 16 digits, so digests have one length and can be compared as text.
  std::string hex() const { return fmt::format("{:016x}", hash_); }

 private:
  // The starting value is also the digest of no values at all, so a report without a player shows
  // cbf29ce484222325 for both banks.
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Four places, a minus sign counted as one of them (-5 gives -005).
std::string padded(std::int32_t value) { return fmt::format("{:04}", value); }

// Used where the report marks a missing value with null. The top-level "encoding" does not go
// through it, so an unknown encoding is an empty string there and null in the "io" part.
Json text_or_null(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

std::uint64_t milliseconds_since_epoch(std::chrono::nanoseconds wall) {
  // A negative time would become a huge number when cast to unsigned, so it counts as 0. Parts of
  // a millisecond are dropped: 1,500,000 ns gives 1.
  return wall.count() < 0 ? 0 : static_cast<std::uint64_t>(wall.count() / 1'000'000);
}

double milliseconds(player::Player::Duration duration) {
  // Whole seconds and the rest are converted separately and then added. 1.25 s splits into 1 and
  // 250,000,000, which gives 1.25 and then 1250 ms. The division by 1e9 relies on Duration
  // counting nanoseconds.
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(duration);
  const auto rest = duration - whole;
  return (static_cast<double>(whole.count()) + static_cast<double>(rest.count()) / 1e9) * 1000.0;
}

// What the report reads besides the snapshot, gathered once.
struct Sources {
  // Stores references only, so the runtime and the snapshot must both outlive this object.
  Sources(HostRuntime& runtime_in, const DiagnosticSnapshot& snapshot_in)
      : runtime(runtime_in), snapshot(snapshot_in) {}

  HostRuntime& runtime;
  const DiagnosticSnapshot& snapshot;
  // Null when not started.
  player::Player* player = nullptr;
  // May be null, and every reader tests it. Sharing ownership keeps the snapshot alive until the
  // report is finished.
  std::shared_ptr<const InterpreterSnapshot> interpreter;
  // Taken from the top scene, and 0 when the scene stack is empty or there is no player.
  std::uint32_t choice_count = 0;
  // Already redacted, so the parts can put it in the document as it is.
  std::string fault_text;
  // True whenever the snapshot carries an error text. That can come from the log ring, so a
  // running game can have it set too.
  bool fault = false;
};

// Names the one thing the game waits for, or nothing. Several waits can hold at once, and the
// order of the tests decides which is named: with a wait time of 30 and a wait for the enter key,
// the answer is "WaitTime(30)". An active message comes before all of them, and choices are
// considered only when there is an interpreter snapshot.
std::optional<std::string> wait_state(const Sources& in) {
  const bool message = in.snapshot.message_active;
  if (!in.interpreter) return message ? std::optional<std::string>("WaitMessage") : std::nullopt;
  const InterpreterSnapshot& interpreter = *in.interpreter;
  if (message) return in.choice_count > 0 ? "WaitChoice" : "WaitMessage";
  if (interpreter.wait_time > 0) return fmt::format("WaitTime({})", interpreter.wait_time);
  if (interpreter.wait_key_enter) return "WaitKeyEnter";
  if (interpreter.wait_movement) return "WaitMovement";
  if (interpreter.key_input_waiting) return "WaitKeyInput";
  // The text "None" stands for no pending request.
  if (interpreter.request_text != "None") return fmt::format("AsyncOp({})", interpreter.request_text);
  return std::nullopt;
}

// The first matching state wins. A recorded error gives "faulted" only while the runtime is not
// running, but then even before a start, where "booting" would otherwise follow. A running game
// with an old error still reports "running" or "waiting".
std::string_view phase(const Sources& in, bool waiting) {
  const HostRuntime& runtime = in.runtime;
  if (in.fault && !runtime.running()) return "faulted";
  if (!runtime.started()) return "booting";
  if (runtime.paused()) return "paused";
  if (!runtime.running()) return "halted";
  return waiting ? "waiting" : "running";
}

Json capture(const Sources& in) {
  const HostRuntime& runtime = in.runtime;
  // The same condition as "faulted" in phase(), so the two parts agree about a fault.
  const bool cached_fault = in.fault && !runtime.running();
  std::string_view status = "offline";
  if (cached_fault) {
    status = "fault_cached";
  } else if (runtime.paused()) {
    // Paused is tested before started, since a paused runtime may be started as well. A started
    // runtime that has halted without an error is "ok" here, while phase() calls it "halted".
    status = "paused";
  } else if (runtime.started()) {
    status = "ok";
  }
  // Each inner brace is a string key with its value, which makes nlohmann build an object and not
  // an array. The "truncated" entry starts as false and is changed by reduce() when the document
  // is cut.
  return Json{{"safepoint", cached_fault ? "fault_handler" : "tick_boundary"},
              {"status", status},
              {"timestampMs", milliseconds_since_epoch(in.runtime.wall_now())},
              {"truncated", false}};
}

Json execution(const Sources& in) {
  const DiagnosticSnapshot& snapshot = in.snapshot;
  Json call_stack = Json::array();
  Json recent_ops = Json::array();
  std::int32_t program_counter = 0;
  std::uint64_t step_count = in.runtime.counters().steps();
  if (in.interpreter) {
    const InterpreterSnapshot& interpreter = *in.interpreter;
    for (const interpreter::SnapshotFrame& frame : interpreter.frames) {
      // An event with id 12 and 40 commands appears as script "Event0012" with label "cmds=40".
      // The line is a constant 0, and the position is given by "pc".
      call_stack.push_back({{"label", fmt::format("cmds={}", frame.command_count)},
                            {"line", 0},
                            {"pc", frame.current_command},
                            {"script", "Event" + padded(frame.event_id)}});
    }
    for (const interpreter::RecentCommand& command : interpreter.recent) {
      // Here "line" carries the command's depth and "pc" its index. Map 7 with event 3 gives the
      // script "Map0007:E3".
      recent_ops.push_back({{"line", command.depth},
                            {"op", fmt::format("{}({})", command.display_name(), command.code)},
                            {"pc", command.index},
                            {"script", fmt::format("Map{}:E{}", padded(command.map_id), command.event_id)}});
    }
    // The position comes from the last frame in the list and stays 0 when there are no frames.
    if (!interpreter.frames.empty()) program_counter = interpreter.frames.back().current_command;
    // The runtime's counter and the interpreter's count are kept separately, and the larger one is
    // reported.
    step_count = std::max(step_count, interpreter.commands_executed);
  }
  std::string active_script = snapshot.scene_name.empty() ? "Null" : snapshot.scene_name;
  // A map takes precedence over the scene's name: with map 5 loaded, the script is "Map0005" even
  // while another scene is on top. The scene itself is still given as "activeLabel".
  if (snapshot.map_id > 0) active_script = "Map" + padded(snapshot.map_id);
  // Worked out before the object is built because two entries use it: "waitState" shows it, and
  // phase() needs to know whether there is one.
  const std::optional<std::string> waiting = wait_state(in);
  return Json{{"activeLabel", text_or_null(snapshot.scene_name)},
              {"activeScript", active_script},
              {"callStack", std::move(call_stack)},
              {"frameCount", snapshot.game_frames},
              {"lineNumber", 0},
              {"phase", phase(in, waiting.has_value())},
              {"programCounter", program_counter},
              {"recentOps", std::move(recent_ops)},
              {"stepCount", step_count},
              {"waitState", waiting ? Json(*waiting) : Json(nullptr)}};
}

// Describes the game's switches, variables and strings without listing them in full. The digests
// change when values change, so two reports can be compared, while the samples show the first
// switches that are on and the first variables that are not 0. For strings only the number is
// given, none of their text.
Json data(const Sources& in) {
  Digest switch_digest;
  Digest variable_digest;
  Json sample_switches = Json::object();
  Json sample_numbers = Json::object();
  std::uint64_t flag_count = 0;
  std::uint64_t flags_on = 0;
  std::uint64_t variable_count = 0;
  std::uint64_t string_count = 0;
  if (in.player) {
    const runtime::GameState& game = in.player->game();
    flag_count = game.switches.size();
    // Switch ids are signed 32-bit numbers, so the loops stop at the largest one. The reported
    // "flagCount" keeps the full size.
    const std::uint64_t last = std::min<std::uint64_t>(flag_count, std::numeric_limits<std::int32_t>::max());
    // The store packs 64 switches a word, bit n - 1 for switch n; the
    // digest covers its words, the unused bits of the last one 0.
    for (std::uint64_t first = 1; first <= last; first += 64) {
      std::uint64_t word = 0;
      // The second condition ends the last word early. With 70 switches the words start at 1 and
      // 65, and the second one fills only the six bits for 65 to 70.
      for (std::uint64_t bit = 0; bit < 64 && first + bit <= last; ++bit) {
        if (game.switches.get(static_cast<std::int32_t>(first + bit))) word |= std::uint64_t{1} << bit;
      }
      switch_digest.add(word, 8);
      // Counting the bits of the finished word gives the number of switches that are on without
      // another pass over them.
      flags_on += static_cast<std::uint64_t>(std::popcount(word));
    }
    // A separate pass that can stop as soon as 64 switches are found. The ids are visited in
    // ascending order, but the written keys are sorted as text, so "s[10]" comes before "s[2]".
    for (std::uint64_t id = 1; id <= last && sample_switches.size() < kSampleEntries; ++id) {
      if (game.switches.get(static_cast<std::int32_t>(id))) sample_switches[fmt::format("s[{}]", id)] = true;
    }
    const std::span<const std::int32_t> values = game.variables.values();
    variable_count = values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Each variable adds four bytes, with negative values in two's complement: -1 adds FF four
      // times. Zeros are added too, so extra variables at the end change the digest even when they
      // are 0.
      variable_digest.add(static_cast<std::uint32_t>(values[i]), 4);
      // The limit is checked inside the loop and does not end it, because the digest needs the
      // values after the 64th sample as well.
      if (values[i] != 0 && sample_numbers.size() < kSampleEntries) {
        // Variable ids start at 1 while the values start at index 0.
        sample_numbers[fmt::format("v[{}]", i + 1)] = values[i];
      }
    }
    string_count = game.strings.texts().size();
  }
  return Json{{"bankDigests", {{"switches", switch_digest.hex()}, {"variables", variable_digest.hex()}}},
              {"flagCount", flag_count},
              {"nonZeroFlagCount", flags_on},
              {"numericVarCount", variable_count},
              {"redactionPolicy", "safe_primitives_only"},
              {"sampleNumbers", std::move(sample_numbers)},
              {"sampleSwitches", std::move(sample_switches)},
              {"stringVarCount", string_count}};
}

Json media(const Sources& in) {
  const DiagnosticSnapshot& snapshot = in.snapshot;
  std::uint64_t layers = 0;
  bool movie = false;
  if (in.player) {
    const runtime::GameState& game = in.player->game();
    // A picture slot counts as a layer when it has a name. The same number is reported as
    // "loadedTextures".
    layers = static_cast<std::uint64_t>(std::ranges::count_if(
        game.pictures.list, [](const runtime::GamePicture& picture) { return !picture.name.empty(); }));
    movie = !game.screen.movie_name.empty();
  }
  const bool music = !snapshot.music_name.empty() && snapshot.music_name != "(OFF)";
  // Music adds one voice to the sound effects: three effects and a playing tune make 4. Both voice
  // entries of the part carry this sum.
  const std::uint64_t voices = snapshot.active_sound_effects + (music ? 1 : 0);
  return Json{{"activeLayers", layers},
              {"audioVoicesLoaded", voices},
              {"audioVoicesPlaying", voices},
              {"choiceCount", in.choice_count},
              {"loadedTextures", layers},
              {"logicalHeight", snapshot.frame_height},
              {"logicalWidth", snapshot.frame_width},
              {"moviePlaying", movie},
              {"renderer", "software"}};
}

std::string_view origin(const vfs::MissingAsset& asset) { return asset.stock_rtp ? "rtp" : "game"; }

Json io(const Sources& in, const std::vector<vfs::MissingAsset>& missing) {
  Json missing_resources = Json::array();
  // Each entry is the origin and the name with a colon between them. engine_specific() gives the
  // same assets with the two as separate fields.
  for (const vfs::MissingAsset& asset : missing) missing_resources.push_back(fmt::format("{}:{}", origin(asset), asset.name));
  Json mounted = Json::array();
  if (in.player) {
    const vfs::GameFileSystem& files = in.player->game().file_system;
    if (files.game_view) mounted.push_back(in.player->xml_project() ? "game:cext" : "game:lcf");
    // One entry stands for all run-time package views and carries their number, for example
    // "rtp:2".
    if (!files.rtp_views.empty()) mounted.push_back(fmt::format("rtp:{}", files.rtp_views.size()));
    const std::string& language = files.translation.active_language.id;
    // A chosen language alone is not enough: its folder must also open under the translation root
    // before it is listed as mounted.
    if (!language.empty() && files.translation.root && files.translation.root->subview(language)) {
      mounted.push_back("translation");
    }
  }
  return Json{{"compatibilityProfile", in.snapshot.engine_kind},
              {"encoding", text_or_null(in.snapshot.encoding)},
              {"missingResources", std::move(missing_resources)},
              {"mountedArchives", std::move(mounted)}};
}

Json fault_context(const Sources& in) {
  Json logs = Json::array();
  if (in.player) {
    const auto& records = in.player->game().log.records();
    // Holds pointers into the game's log, so the records must stay unchanged until the second loop
    // has turned them into text.
    std::vector<const runtime::GameLogRecord*> shown;
    // Walks back from the newest record, so the limit drops the oldest ones. Records of other
    // levels are passed over and do not use up the 64 places.
    for (auto record = records.rbegin(); record != records.rend() && shown.size() < kRecentLogLines; ++record) {
      if (record->level == lcf::LogLevel::Error || record->level == lcf::LogLevel::Warning) shown.push_back(&*record);
    }
    // Reversed again, so the log reads from oldest to newest.
    for (auto record = shown.rbegin(); record != shown.rend(); ++record) {
      const std::string_view level = (*record)->level == lcf::LogLevel::Error ? "Error" : "Warning";
      // Each record is redacted and cut on its own, which bounds one line to the redaction limit
      // plus its level prefix.
      logs.push_back(fmt::format("[{}] {}", level, redact_paths(in.runtime, (*record)->text)));
    }
  }
  Json unimplemented = Json::object();
  if (in.interpreter) {
    for (const auto& [code, count] : in.interpreter->unsupported_command_counts) {
      // JSON keys are text, so the command code is written in decimal. The entries are therefore
      // sorted as text, with "1000" before "999".
      unimplemented[std::to_string(code)] = count;
    }
  }
  return Json{{"lastErrorCode", in.fault ? Json("runtime_error") : Json(nullptr)},
              {"lastErrorMessage", in.fault ? Json(in.fault_text) : Json(nullptr)},
              {"recentLogs", std::move(logs)},
              {"unimplementedOps", std::move(unimplemented)}};
}

Json instrumentation(const player::Player* player) {
  std::uint64_t frames = 0;
  double last = 0.0;
  double longest = 0.0;
  double average = 0.0;
  if (player) {
    frames = player->timed_frames();
    last = milliseconds(player->last_frame_time());
    longest = milliseconds(player->longest_frame_time());
    // Guarded because a player that has timed no frame would lead to a division by zero. Three
    // frames with a total of 60 ms give 20.
    if (frames > 0) average = milliseconds(player->total_frame_time()) / static_cast<double>(frames);
  }
  return Json{{"avg_ms", average}, {"frames_recorded", frames}, {"last_ms", last}, {"max_ms", longest}};
}

Json interpreter_object(const std::shared_ptr<const InterpreterSnapshot>& snapshot) {
  // Becomes a JSON null, which tells a missing interpreter from an idle one.
  if (!snapshot) return nullptr;
  const InterpreterSnapshot& in = *snapshot;
  // The two sizes are capped at 64 and 32, while execution() lists every frame and command. A
  // stack of 40 frames therefore shows a depth of 32 beside a call stack of 40 entries.
  return Json{{"async_op", in.request_text},
              {"keyinput_wait", in.key_input_waiting},
              {"loop_count", in.commands_this_update},
              {"mode", in.is_battle ? "Battle" : "Map"},
              {"parallel_count", in.parallel_count},
              {"reached_loop_limit", in.at_limit},
              {"recent_commands_count", std::min<std::size_t>(in.recent.size(), 64)},
              {"stack_depth", std::min<std::size_t>(in.frames.size(), 32)},
              {"wait_key_enter", in.wait_key_enter},
              {"wait_movement", in.wait_movement},
              {"wait_time", in.wait_time}};
}

// Collects what is particular to this engine. Game values that the snapshot lacks are read from
// the player and keep their empty defaults without one, and the rest is copied from the snapshot.
// The missing assets are passed in, so this part and io() show the same list.
Json engine_specific(const Sources& in, const std::vector<vfs::MissingAsset>& missing) {
  const DiagnosticSnapshot& snapshot = in.snapshot;
  Json party = Json::array();
  Json scene_stack = Json::array();
  Json misses = Json::array();
  bool in_battle = false;
  std::int32_t direction = 0;
  bool flash = false;
  bool shake = false;
  bool weather = false;
  if (in.player) {
    const runtime::GameState& game = in.player->game();
    for (const std::int16_t actor : game.party.party) party.push_back(actor);
    for (const std::uint8_t type : in.player->scenes().scene_types()) scene_stack.push_back(scene_name(type));
    in_battle = game.in_battle;
    direction = game.map.player.facing;
    flash = game.screen.flash_frames > 0;
    // A shake counts as active with frames left to run or when it is set to go on continuously.
    shake = game.screen.shake_frames > 0 || game.screen.shake_continuous;
    weather = game.screen.weather != 0;
  }
  for (const vfs::MissingAsset& asset : missing) misses.push_back({{"kind", origin(asset)}, {"path", asset.name}});
  return Json{{"active_patches", snapshot.active_patches},
              {"in_battle", in_battle},
              {"instrumentation", instrumentation(in.player)},
              {"interpreter", interpreter_object(in.interpreter)},
              {"map_id", snapshot.map_id},
              {"message_active", snapshot.message_active},
              {"party_actor_ids", std::move(party)},
              {"party_size", snapshot.party_size},
              {"player_dir", direction},
              {"player_x", snapshot.player_x},
              {"player_y", snapshot.player_y},
              {"rtp_mounted", snapshot.rtp_mounted},
              {"save_count", snapshot.save_count},
              {"scene_stack", std::move(scene_stack)},
              {"screen", {{"flash_active", flash}, {"shake_active", shake}, {"weather_active", weather}}},
              {"vfs_misses", std::move(misses)}};
}

Json report(const Sources& in) {
  const DiagnosticSnapshot& snapshot = in.snapshot;
  std::vector<vfs::MissingAsset> missing;
  // Fetched once and given to both parts that show it, so they cannot differ within one report.
  if (in.player) missing = in.player->game().file_system.missing_assets();
  // Several values appear both here and inside a part, such as the map id, the save count and the
  // frame count. They come from the same snapshot and so agree, and a change to one place must be
  // made in the other. "last_error" takes the redacted text, not the snapshot's own, which may
  // still contain folder paths.
  return Json{{"abiVersion", 1},
              {"active_patches", snapshot.active_patches},
              {"active_se_voices", snapshot.active_sound_effects},
              {"audio_frames", snapshot.audio_frames},
              {"bgm_name", snapshot.music_name},
              {"bgm_soundfont", snapshot.music_soundfont},
              {"bgm_synth", snapshot.music_synth},
              {"bgm_type", snapshot.music_type},
              {"capture", capture(in)},
              {"data", data(in)},
              {"encoding", snapshot.encoding},
              {"engine", "corvalen"},
              {"engineId", "corvalen"},
              {"engineSpecific", engine_specific(in, missing)},
              {"engineVariant", snapshot.engine_kind},
              {"engineVersion", "1.0.0"},
              {"errors", snapshot.errors},
              {"execution", execution(in)},
              {"fast_forward_active", snapshot.fast_forward_active},
              {"fast_forward_speed", snapshot.fast_forward_speed},
              {"faultContext", fault_context(in)},
              {"fps_limit", snapshot.fps_limit},
              {"frames", snapshot.game_frames},
              {"io", io(in, missing)},
              {"last_error", in.fault_text},
              {"line_serial", snapshot.visible_text_serial},
              {"logical_height", snapshot.frame_height},
              {"logical_width", snapshot.frame_width},
              {"map_id", snapshot.map_id},
              {"media", media(in)},
              {"message_active", snapshot.message_active},
              {"party_size", snapshot.party_size},
              {"player_x", snapshot.player_x},
              {"player_y", snapshot.player_y},
              {"rpg_version", snapshot.engine_kind},
              {"rtp_mounted", snapshot.rtp_mounted},
              {"save_count", snapshot.save_count},
              {"saves", snapshot.save_files},
              {"scaling_mode", snapshot.scaling_mode},
              {"scene_name", snapshot.scene_name},
              {"schema", "quillmere.engine_state.v1"},
              {"show_fps", snapshot.fps_display},
              {"warnings", snapshot.warnings}};
}

// Compact, with invalid UTF-8 replaced rather than thrown on.
std::string written(const Json& document) { return document.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The three largest parts emptied and the document marked as cut.
void reduce(Json& document) {
  // Indexing an object with an absent key adds a null entry, so the type is tested before anything
  // is written into the part.
  if (Json& part = document["capture"]; part.is_object()) part["truncated"] = true;
  if (Json& part = document["execution"]; part.is_object()) part["recentOps"] = Json::array();
  // Only the samples go. The digests and counts remain, so a cut report can still be compared with
  // others.
  if (Json& part = document["data"]; part.is_object()) {
    part["sampleSwitches"] = Json::object();
    part["sampleNumbers"] = Json::object();
  }
}

}  // namespace

std::string build_engine_state_report(HostRuntime& runtime) {
  try {
    // Must be declared before the Sources record, which refers to it until the text is written.
    const DiagnosticSnapshot snapshot = runtime.diagnostic_snapshot();
    Sources in(runtime, snapshot);
    // Both are required: a player alone does not make its game readable here, and the null player
    // tells the parts to keep their defaults.
    if (runtime.started() && runtime.player()) {
      in.player = runtime.player();
      const player::SceneStack& stack = in.player->scenes();
      in.interpreter = stack.interpreter_snapshot();
      if (const scenes::Scene* top = stack.top()) in.choice_count = top->choice_count();
    }
    in.fault = !snapshot.last_error.empty();
    // Redacted before report() runs, because "last_error" and "lastErrorMessage" are both copied
    // from this field.
    if (in.fault) in.fault_text = redact_paths(runtime, snapshot.last_error);

    Json document = report(in);
    std::string text = written(document);
    // The size in bytes is known only after writing, so the full document is written first and
    // reduced only when it exceeds the limit.
    if (text.size() <= kEngineStateReportLimit) return text;
    reduce(document);
    return written(document);
  } catch (...) {
    // Stops every exception from reaching the host, which receives a valid, empty JSON object.
    return "{}";
  }
}

}  // namespace corvalen::ios
