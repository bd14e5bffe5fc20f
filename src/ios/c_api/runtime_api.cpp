/*
 * Carries the core of the C interface: creating and destroying a handle, starting and ticking its
 * runtime, passing input on, and reading status, frames and errors. Calls reach the runtime
 * through with_runtime, which takes the handle's mutex and turns re-entry, poisoning and
 * exceptions into a failure answer. Frames leave either through a copy kept in the handle or
 * straight into the caller's buffer. Pausing and destroying also reach the shared audio part
 * outside that mutex, because the audio thread uses it too.
 */
#include "ios/c_api/runtime_api.hpp"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ios/c_api/runtime_call.hpp"

namespace corvalen::ios {

using namespace call;

namespace {

// Both roots are checked before anything is built. The handle comes first because the runtime is
// constructed from handle->audio. Until release() the unique_ptr owns everything, so an exception
// on the way frees it.
RuntimeHandle* create_handle(const RuntimeConfig* config, HostLogCallback log_callback, void* user,
                             HostRuntime::ClockFactory clock_factory, const audio::DecoderFactory& decoder_factory) {
  constexpr const char* kName = "qmcorvalen_create";
  if (config == nullptr) {
    set_last_error("qmcorvalen_create: config pointer is NULL");
    return nullptr;
  }
  RuntimeSettings settings = convert_config(*config);
  if (settings.game_root.empty()) {
    fail_with(kName, "game_root is NULL or empty");
    return nullptr;
  }
  if (settings.save_root.empty()) {
    fail_with(kName, "save_root is NULL or empty");
    return nullptr;
  }
  // The volumes and the sample rate are read here, before settings is moved into the runtime.
  audio::AudioSettings audio_settings{.soundfont = "",
                                      .music_volume = settings.music_volume,
                                      .sound_volume = settings.sound_volume,
                                      .fluidsynth = true,
                                      .wildmidi = true,
                                      .native_midi = false};
  auto handle = std::make_unique<RuntimeHandle>(
      SharedAudio(std::move(audio_settings), static_cast<std::uint32_t>(settings.output_sample_rate), decoder_factory));
  handle->runtime = std::make_unique<HostRuntime>(std::move(settings), handle->audio, log_callback, user,
                                                  std::move(clock_factory));
  last_error_text.clear();
  return handle.release();
}

}  // namespace

// Creation has no handle for with_runtime to work on, so this is its own exception boundary:
// whatever create_handle throws becomes NULL with "internal error" as the last error.
RuntimeHandle* create_runtime(const RuntimeConfig* config, HostLogCallback log_callback, void* user,
                              HostRuntime::ClockFactory clock_factory, const audio::DecoderFactory& decoder_factory) {
  try {
    return create_handle(config, log_callback, user, std::move(clock_factory), decoder_factory);
  } catch (...) {
    fail_with("qmcorvalen_create", "internal error");
    return nullptr;
  }
}

HostRuntime& runtime_of(RuntimeHandle& handle) { return *handle.runtime; }

SharedAudio* shared_audio_of(RuntimeHandle* handle) noexcept { return handle == nullptr ? nullptr : &handle->audio; }

extern "C" {

RuntimeHandle* qmcorvalen_create(const RuntimeConfig* config, HostLogCallback log_callback, void* user) {
  return create_runtime(config, log_callback, user, {});
}

void qmcorvalen_destroy(RuntimeHandle* handle) {
  // From a host callback on this handle the thread is still inside with_runtime, which would
  // return into a freed runtime and unlock a freed mutex, so the call does nothing.
  if (handle == nullptr || held_handle == handle) return;
  with_runtime_void(handle, [](HostRuntime& runtime) { runtime.halt(); });
  // Also when the runtime mutex is poisoned and halt did not run: from here
  // every render is silence, and none is left inside when the state goes.
  handle->audio.close_and_wait();
  try {
    delete handle;
  } catch (...) {
    // Nothing can be reported from here; the memory is gone either way.
  }
}

// The pointer refers to this thread's last_error_text and holds until that text is next changed. A
// non-empty runtime error replaces the text first. With a NULL handle the thread's own text is
// answered, which is how a failed create can be read.
const char* qmcorvalen_last_error(RuntimeHandle* handle) {
  if (handle != nullptr) {
    with_runtime_void(handle, [](HostRuntime& runtime) {
      if (!runtime.last_error().empty()) set_last_error(runtime.last_error());
    });
  }
  return last_error_text.c_str();
}

std::int32_t qmcorvalen_get_status(RuntimeHandle* handle, RuntimeStatus* out) {
  if (out == nullptr) return -1;
  return with_runtime(handle, nullptr, -1, [out](HostRuntime& runtime) {
    *out = runtime.status();
    return 0;
  });
}

// Copies the frame into the handle so that the host can read pixels after the locks are released.
// A later call may overwrite or reallocate that copy, so the pointer must not be kept across calls
// or past destroy.
const std::uint8_t* qmcorvalen_frame_pointer(RuntimeHandle* handle, std::int32_t* width, std::int32_t* height,
                                             std::int32_t* stride) {
  std::int32_t frame_width = 0;
  std::int32_t frame_height = 0;
  const bool copied = with_runtime(handle, nullptr, false, [&](HostRuntime& runtime) {
    frame_width = runtime.frame().width();
    frame_height = runtime.frame().height();
    // An empty frame counts as success but copies nothing; if no frame was copied before, the
    // answer below is NULL.
    if (runtime.frame().rgba().empty()) return true;
    // Lock order: copy_mutex is taken while the runtime mutex is held, so code holding copy_mutex
    // must not wait for the runtime mutex.
    auto guard = handle->copy_mutex.lock();
    if (handle->copy_mutex.poisoned()) return false;
    handle->frame_copy = runtime.frame().rgba();
    return true;
  });
  if (!copied) return nullptr;
  if (width != nullptr) *width = frame_width;
  if (height != nullptr) *height = frame_height;
  // Four bytes a pixel without padding: a width of 320 gives a stride of 1280.
  if (stride != nullptr) *stride = frame_width * 4;
  try {
    auto guard = handle->copy_mutex.lock();
    if (handle->copy_mutex.poisoned() || handle->frame_copy.empty()) return nullptr;
    return handle->frame_copy.data();
  } catch (...) {
    return nullptr;
  }
}

// Answers 1 for a copied frame, 0 for no frame or a failed call, and -2 when the buffer does not
// suffice. The sizes are written before the buffer is checked, so a call with a NULL buffer can
// ask for them first.
std::int32_t qmcorvalen_copy_frame(RuntimeHandle* handle, std::uint8_t* buffer, std::size_t capacity,
                                   std::int32_t* width, std::int32_t* height) {
  return with_runtime(handle, nullptr, 0, [&](HostRuntime& runtime) {
    const HostFrame& frame = runtime.frame();
    const std::vector<std::uint8_t>& rgba = frame.rgba();
    if (width != nullptr) *width = frame.width();
    if (height != nullptr) *height = frame.height();
    if (rgba.empty() || frame.width() <= 0 || frame.height() <= 0) return 0;
    // Widened before multiplying, so the product is not formed in 32 bits; the check above keeps
    // negative sizes from turning into huge ones. A 320 by 240 frame needs 307200 bytes.
    const std::size_t needed = static_cast<std::size_t>(frame.width()) * static_cast<std::size_t>(frame.height()) * 4;
    if (buffer == nullptr || capacity < needed || rgba.size() < needed) return -2;
    std::copy_n(rgba.data(), needed, buffer);
    return 1;
  });
}

std::int32_t qmcorvalen_start(RuntimeHandle* handle) {
  return with_runtime(handle, "qmcorvalen_start", -1, [](HostRuntime& runtime) {
    auto started = runtime.start();
    if (!started) {
      set_last_error(started.error());
      return -1;
    }
    last_error_text.clear();
    return 0;
  });
}

std::int32_t qmcorvalen_tick(RuntimeHandle* handle, double elapsed_seconds) {
  return with_runtime(handle, "qmcorvalen_tick", -1,
                      [elapsed_seconds](HostRuntime& runtime) { return runtime.tick(elapsed_seconds); });
}

// Any non-zero down means pressed. Like the other input calls it has no answer, so input that
// cannot reach the runtime is dropped silently.
void qmcorvalen_set_key(RuntimeHandle* handle, std::int32_t key, std::int32_t down) {
  with_runtime_void(handle, [&](HostRuntime& runtime) { runtime.latches().set_key(runtime.player(), key, down != 0); });
}

void qmcorvalen_set_button(RuntimeHandle* handle, std::int32_t button, std::int32_t down) {
  with_runtime_void(handle,
                    [&](HostRuntime& runtime) { runtime.latches().set_button(runtime.player(), button, down != 0); });
}

void qmcorvalen_pointer(RuntimeHandle* handle, std::int32_t phase, std::int32_t x, std::int32_t y,
                        std::uint32_t buttons) {
  with_runtime_void(handle,
                    [&](HostRuntime& runtime) { runtime.latches().pointer(runtime.player(), phase, x, y, buttons); });
}

void qmcorvalen_touch(RuntimeHandle* handle, std::uint32_t phase, std::int32_t x, std::int32_t y,
                      std::int32_t fingers) {
  with_runtime_void(handle,
                    [&](HostRuntime& runtime) { runtime.latches().touch(runtime.player(), phase, x, y, fingers); });
}

void qmcorvalen_wheel(RuntimeHandle* handle, std::int32_t delta) {
  with_runtime_void(handle, [delta](HostRuntime& runtime) { runtime.latches().wheel(delta); });
}

void qmcorvalen_clear_input(RuntimeHandle* handle) {
  with_runtime_void(handle, [](HostRuntime& runtime) { runtime.clear_input(); });
}

void qmcorvalen_set_paused(RuntimeHandle* handle, std::int32_t paused) {
  // The audio part is reached directly below, ahead of the NULL check in with_runtime.
  if (handle == nullptr) return;
  // Before the runtime mutex, so the audio thread falls silent at once.
  handle->audio.set_paused(paused != 0);
  with_runtime_void(handle, [paused](HostRuntime& runtime) { runtime.set_paused(paused != 0); });
}

}  // extern "C"

}  // namespace corvalen::ios
