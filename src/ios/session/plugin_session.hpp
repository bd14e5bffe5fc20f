// A plug-in session: what the host's descriptor slots drive between
// create_session and destroy_session. It owns one runtime handle and adds
// the host's own view of it: the callbacks, the held input, the mute flags
// and what it has already announced. The records here are the host's,
// fixed little-endian layouts.
//
// Every slot returns at once for a null session: -1 from those that
// return an i32 (0 from get_session_frame), "" from get_session_error,
// nothing from the others. All slots run on the host's game thread except
// render_session_audio, which runs on its audio thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ios/c_api/runtime_api.hpp"
#include "ios/session/session_input.hpp"

namespace corvalen::ios {

extern "C" {

// What the host passes to create_session (96 bytes); read once.
struct HostInitRecord {
  std::uint64_t reserved0;
  const char* game_root;        // required
  const char* save_root;        // required
  const char* cache_root;       // may be null
  const char* fonts_dir;        // may be null
  const char* rtp_search_root;  // may be null
  const char* soundfont;        // may be null
  std::uint64_t reserved1;
  const char* options_json;  // may be null
  std::uint32_t output_sample_rate;  // 0 or less (as i32): 48000
  std::uint32_t filtering;           // 1: bilinear scaling
  std::uint32_t scaling;             // 4: integer scaling, wins over filtering
  std::int32_t frame_rate_limit;     // below 0: no limit
  float text_scale;                  // used when positive and finite
  std::uint32_t start_muted;
};

using HostLogFunction = void (*)(void* user, std::int32_t level, const char* tag, const char* message);
using HostEventFunction = void (*)(void* user, const char* name, const char* json);

// The host's optional callbacks (48 bytes); either may be null.
struct HostCallbacks {
  void* user;
  HostLogFunction log;
  HostEventFunction event;
  std::uint8_t reserved[24];
};

// One frame as get_session_frame hands it out (32 bytes).
struct HostFrameInfo {
  const std::uint8_t* pixels;
  std::int32_t width;
  std::int32_t height;
  std::int32_t stride;
  std::uint32_t format;  // always 1: RGBA, red first
  std::uint64_t generation;
};

// The session's status as get_session_status fills it (40 bytes).
struct SessionStatus {
  std::uint32_t size;  // 40
  std::uint32_t running;
  std::uint32_t paused;
  std::uint32_t flags;  // 8 while running
  std::int32_t width;
  std::int32_t height;
  std::uint32_t reserved;
  std::uint32_t fast_forward;
  std::uint64_t map_frames;
};

}  // extern "C"

static_assert(sizeof(HostInitRecord) == 96);
static_assert(offsetof(HostInitRecord, options_json) == 64);
static_assert(offsetof(HostInitRecord, start_muted) == 92);
static_assert(sizeof(HostCallbacks) == 48);
static_assert(sizeof(HostFrameInfo) == 32);
static_assert(offsetof(HostFrameInfo, generation) == 24);
static_assert(sizeof(SessionStatus) == 40);
static_assert(offsetof(SessionStatus, map_frames) == 32);

// The session's copy of the host's callbacks. Its address is the runtime's
// log user pointer, so it stays put until the runtime is gone.
struct SessionCallbacks {
  HostCallbacks record{};
  bool present = false;
};

struct PluginSession {
  PluginSession() = default;
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  RuntimeHandle* runtime = nullptr;  // owned; released by destroy_session
  SessionInput input;
  std::atomic<std::uint64_t> announced_screenshot{0};
  std::unique_ptr<SessionCallbacks> callbacks;
  std::int32_t frame_rate_limit = 0;  // sent as command 4 after a start
  std::atomic<bool> output_mute{false};
  std::atomic<bool> lifecycle_mute{false};
  std::atomic<bool> tap_fed{false};
  std::atomic<bool> exit_announced{false};
  bool start_muted = false;
};

// Slot 2. Null for a missing record or root, or when the runtime cannot be
// created (its reason in the thread's qmcorvalen_last_error).
PluginSession* create_session(const HostInitRecord* record, const HostCallbacks* callbacks);
// create_session with the player's time read from `clock_factory`'s clocks
// (tests pin time with it). Failures inside are the caller's to catch.
PluginSession* build_session(const HostInitRecord* record, const HostCallbacks* callbacks,
                             HostRuntime::ClockFactory clock_factory);

// Slots 3 to 9, 13, 17 and 24 to 27.
std::int32_t start_session(PluginSession* session);
// 1 running, 0 the game ended, -1 failure (also an end nobody can be told
// of: a session without an event callback).
std::int32_t tick_session(PluginSession* session, double elapsed_seconds);
void handle_lifecycle_event(PluginSession* session, std::uint32_t code);
std::int32_t flush_session(PluginSession* session);
void stop_session(PluginSession* session);
// Does nothing when called from a callback of this session's runtime.
void destroy_session(PluginSession* session);
std::int32_t get_session_frame(PluginSession* session, HostFrameInfo* info);
void render_session_audio(PluginSession* session, std::int16_t* buffer, std::uint32_t unused, std::int32_t frames);
std::int32_t run_session_command(PluginSession* session, std::int32_t code, std::int32_t value);
void get_session_status(PluginSession* session, SessionStatus* status);
std::int32_t copy_session_engine_state(PluginSession* session, char* buffer, std::size_t capacity);
std::int32_t copy_session_frame(PluginSession* session, std::uint8_t* buffer, std::size_t capacity,
                                std::int32_t* width, std::int32_t* height);
// Valid until the next call on this thread that replaces the text.
const char* get_session_error(PluginSession* session);
// The session's output mute and the mixer's, set together.
void set_output_mute(PluginSession& session, bool muted);

// Slots 14, 15, 16, 18 and 23: the session's input and visible text.
void push_session_input_event(PluginSession* session, const HostInputEvent* event);
void push_session_text_input(PluginSession* session, const char* text);
void clear_session_input_slot(PluginSession* session);
std::int32_t set_session_display_metrics(PluginSession* session, std::uint32_t unused1, std::uint32_t unused2,
                                         std::int32_t frame_rate_limit, float text_scale);
std::int32_t get_session_visible_text(PluginSession* session, std::uint64_t* serial, char* source,
                                      std::size_t source_capacity, char* text, std::size_t text_capacity);

// Slot 28: one setting by key and value; -1 for an unknown key or a value
// its parser rejects, else the result of the runtime call it makes.
std::int32_t set_session_option(PluginSession* session, const char* key, const char* value);

}  // namespace corvalen::ios
