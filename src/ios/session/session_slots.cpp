// The slots that run a created session. Each forwards to the runtime
// interface on the session's handle and adds the session's own state: key
// taps, mute flags and the events already announced. Events go out after
// the runtime call has returned, so no engine lock is held while the host
// runs its callback.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ios/c_api/runtime_call.hpp"
#include "ios/session/host_events.hpp"
#include "ios/session/plugin_session.hpp"

namespace corvalen::ios {
namespace {

constexpr const char* kStartFailed = "Failed to start RPG Maker 2000/2003 session";
constexpr std::int32_t kSetFrameRateLimit = 4;
constexpr std::int32_t kRefreshCaches = 13;
constexpr std::int32_t kToggleMute = 3;
constexpr std::int32_t kSetMute = 999;

// The message of the last failed start on this thread.
thread_local std::string session_error;

// The slot's work, with `failure` for anything thrown: nothing crosses
// into the host.
template <typename Body>
std::int32_t guarded(std::int32_t failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// True on a thread inside a callback of this session's runtime (its mutex
// held): whatever enters the runtime from there must give up at once.
bool inside_runtime_callback(const PluginSession& session) { return call::held_handle == session.runtime; }

void feed_key_tap(PluginSession& session) {
  if (session.tap_fed.exchange(false)) return;
  std::optional<std::uint32_t> key;
  {
    auto guard = session.input.tap_mutex.lock();
    if (session.input.tap_mutex.poisoned() || session.input.key_taps.empty()) return;
    key = session.input.key_taps.front();
    session.input.key_taps.pop_front();
  }
  const auto raw = static_cast<std::int32_t>(*key);
  qmcorvalen_set_key(session.runtime, raw, 1);
  qmcorvalen_set_key(session.runtime, raw, 0);
  session.tap_fed.store(true);
}

// The warning and error records logged since the last tick, oldest first;
// none when either mutex is poisoned (they stay in the ring).
std::vector<LogRecord> take_log_records(RuntimeHandle* handle) {
  std::vector<LogRecord> taken;
  call::with_runtime_void(handle, [&](HostRuntime& runtime) {
    LogRing& ring = runtime.log_ring();
    auto guard = ring.mutex.lock();
    if (ring.mutex.poisoned()) return;
    taken.assign(std::make_move_iterator(ring.records.begin()), std::make_move_iterator(ring.records.end()));
    ring.records.clear();
  });
  return taken;
}

std::optional<RuntimeStatus> runtime_status(RuntimeHandle* handle) {
  RuntimeStatus status{};
  if (qmcorvalen_get_status(handle, &status) != 0) return std::nullopt;
  return status;
}

// A tick: a queued key tap, the runtime's steps, then what the host is to
// be told, with no engine lock held.
std::int32_t tick_and_announce(PluginSession& session, double elapsed_seconds) {
  feed_key_tap(session);
  const std::int32_t result = qmcorvalen_tick(session.runtime, elapsed_seconds);

  const SessionCallbacks& callbacks = *session.callbacks;
  for (const LogRecord& record : take_log_records(session.runtime)) {
    emit_coded_event(callbacks, record.kind == 2 ? "error" : "warning", record.code, record.message);
  }
  const std::optional<RuntimeStatus> status = runtime_status(session.runtime);
  const std::uint64_t generation = status ? status->screenshot_generation : 0;
  if (generation != 0 && generation > session.announced_screenshot.exchange(generation)) {
    emit_host_event(callbacks, "screenshot_ready", nlohmann::json{{"generation", generation}});
  }

  if (result != 0) return result > 0 ? 1 : -1;
  // The game ended: a host that cannot be told must see a failure.
  if (!callbacks.present || callbacks.record.event == nullptr) return -1;
  if (!session.exit_announced.exchange(true)) emit_host_event(callbacks, "request_exit", nlohmann::json::object());
  return 0;
}

}  // namespace

void set_output_mute(PluginSession& session, bool muted) {
  session.output_mute.store(muted);
  shared_audio_of(session.runtime)->set_muted(muted);
}

std::int32_t start_session(PluginSession* session) {
  if (session == nullptr || inside_runtime_callback(*session)) return -1;
  if (qmcorvalen_start(session->runtime) == 0) {
    if (session->frame_rate_limit > 0) {
      (void)qmcorvalen_command(session->runtime, kSetFrameRateLimit, session->frame_rate_limit);
    }
    shared_audio_of(session->runtime)->set_muted(session->start_muted);
    return 0;
  }
  return guarded(-1, [&] {
    std::string message = qmcorvalen_last_error(session->runtime);
    if (message.empty()) message = kStartFailed;
    session_error = message;
    emit_coded_event(*session->callbacks, "fatal_error", "start_failed", message);
    return -1;
  });
}

std::int32_t tick_session(PluginSession* session, double elapsed_seconds) {
  if (session == nullptr || inside_runtime_callback(*session)) return -1;
  return guarded(-1, [&] { return tick_and_announce(*session, elapsed_seconds); });
}

void handle_lifecycle_event(PluginSession* session, std::uint32_t code) {
  if (session == nullptr) return;
  switch (code) {
    case 1:
    case 4:
      qmcorvalen_set_paused(session->runtime, 0);
      break;
    case 2:
      (void)qmcorvalen_flush(session->runtime);
      qmcorvalen_set_paused(session->runtime, 1);
      break;
    case 3:
      qmcorvalen_set_paused(session->runtime, 1);
      break;
    case 5:
      (void)qmcorvalen_command(session->runtime, kRefreshCaches, 0);
      break;
    case 6:
      session->lifecycle_mute.store(true);
      break;
    case 7:
      session->lifecycle_mute.store(false);
      break;
    default:
      break;
  }
}

std::int32_t flush_session(PluginSession* session) {
  return session == nullptr ? -1 : qmcorvalen_flush(session->runtime);
}

void stop_session(PluginSession* session) {
  if (session != nullptr) qmcorvalen_stop(session->runtime);
}

void destroy_session(PluginSession* session) {
  if (session == nullptr || inside_runtime_callback(*session)) return;
  // The runtime first: it may still log into the callbacks while it goes,
  // and it waits for a render still inside before it is freed.
  qmcorvalen_destroy(session->runtime);
  delete session;
}

std::int32_t get_session_frame(PluginSession* session, HostFrameInfo* info) {
  if (session == nullptr || info == nullptr) return 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  const std::uint8_t* pixels = qmcorvalen_frame_pointer(session->runtime, &width, &height, &stride);
  if (pixels == nullptr || width <= 0 || height <= 0) return 0;
  const RuntimeStatus status = runtime_status(session->runtime).value_or(RuntimeStatus{});
  *info = HostFrameInfo{
      .pixels = pixels,
      .width = width,
      .height = height,
      .stride = stride > 0 ? stride : width * 4,
      .format = 1,
      .generation = status.frame_generation == 0 ? 1 : status.frame_generation,
  };
  return 1;
}

void render_session_audio(PluginSession* session, std::int16_t* buffer, std::uint32_t /*unused*/,
                          std::int32_t frames) {
  if (session == nullptr || buffer == nullptr || frames <= 0) return;
  SharedAudio& audio = *shared_audio_of(session->runtime);
  // Held across the zeroing too, so destroy_session waits for all of it.
  const SharedAudio::RenderScope scope = audio.render_scope();
  (void)audio.render(buffer, frames);
  if (session->output_mute.load() || session->lifecycle_mute.load()) {
    std::fill_n(buffer, static_cast<std::size_t>(frames) * 2, std::int16_t{0});
  }
}

std::int32_t run_session_command(PluginSession* session, std::int32_t code, std::int32_t value) {
  if (session == nullptr) return -1;
  if (code == kToggleMute) {
    set_output_mute(*session, value < 0 ? !session->output_mute.load() : value != 0);
    return 0;
  }
  if (code == kSetMute) {
    set_output_mute(*session, value != 0);
    return 0;
  }
  return qmcorvalen_command(session->runtime, code, value);
}

void get_session_status(PluginSession* session, SessionStatus* out) {
  if (session == nullptr || out == nullptr) return;
  const std::optional<RuntimeStatus> status = runtime_status(session->runtime);
  if (!status) return;
  *out = SessionStatus{
      .size = sizeof(SessionStatus),
      .running = status->running != 0 ? 1U : 0U,
      .paused = status->paused != 0 ? 1U : 0U,
      .flags = status->running != 0 ? 8U : 0U,
      .width = status->width,
      .height = status->height,
      .reserved = 0,
      .fast_forward = status->fast_forward_mode != 0 ? 1U : 0U,
      .map_frames = status->map_frames,
  };
}

std::int32_t copy_session_engine_state(PluginSession* session, char* buffer, std::size_t capacity) {
  return session == nullptr ? -1 : qmcorvalen_copy_engine_state(session->runtime, buffer, capacity);
}

std::int32_t copy_session_frame(PluginSession* session, std::uint8_t* buffer, std::size_t capacity,
                                std::int32_t* width, std::int32_t* height) {
  return session == nullptr ? -1 : qmcorvalen_copy_frame(session->runtime, buffer, capacity, width, height);
}

const char* get_session_error(PluginSession* session) {
  if (session == nullptr) return "";
  const char* runtime_error = qmcorvalen_last_error(session->runtime);
  return runtime_error[0] != '\0' ? runtime_error : session_error.c_str();
}

void push_session_input_event(PluginSession* session, const HostInputEvent* event) {
  if (session != nullptr && event != nullptr) push_input_event(session->input, session->runtime, *event);
}

void push_session_text_input(PluginSession* session, const char* text) {
  if (session != nullptr) push_text_input(session->input, text);
}

void clear_session_input_slot(PluginSession* session) {
  if (session == nullptr) return;
  session->tap_fed.store(false);
  clear_session_input(session->input, session->runtime);
}

std::int32_t set_session_display_metrics(PluginSession* session, std::uint32_t /*unused1*/,
                                         std::uint32_t /*unused2*/, std::int32_t frame_rate_limit,
                                         float text_scale) {
  return session == nullptr ? -1 : set_display_metrics(session->runtime, frame_rate_limit, text_scale);
}

std::int32_t get_session_visible_text(PluginSession* session, std::uint64_t* serial, char* source,
                                      std::size_t source_capacity, char* text, std::size_t text_capacity) {
  if (session == nullptr) return -1;
  return get_visible_text(session->runtime, serial, source, source_capacity, text, text_capacity);
}

}  // namespace corvalen::ios
