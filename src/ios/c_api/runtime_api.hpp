// The C interface that drives one runtime through an opaque handle. Every
// function catches failures at its boundary; a function that fails leaves
// its text in the calling thread's last error. Calls on one handle are
// serialised by its runtime mutex; a call from inside a host callback on
// the handle whose mutex the thread holds fails at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/decoder/decoder_factory.hpp"
#include "ios/host/host_runtime.hpp"
#include "ios/host/log_ring.hpp"
#include "ios/host/runtime_records.hpp"

namespace corvalen::ios {

struct RuntimeHandle;

extern "C" {

RuntimeHandle* qmcorvalen_create(const RuntimeConfig* config, HostLogCallback log_callback, void* user);
void qmcorvalen_destroy(RuntimeHandle* handle);
const char* qmcorvalen_last_error(RuntimeHandle* handle);
std::int32_t qmcorvalen_get_status(RuntimeHandle* handle, RuntimeStatus* out);
const std::uint8_t* qmcorvalen_frame_pointer(RuntimeHandle* handle, std::int32_t* width, std::int32_t* height,
                                             std::int32_t* stride);
std::int32_t qmcorvalen_copy_frame(RuntimeHandle* handle, std::uint8_t* buffer, std::size_t capacity,
                                   std::int32_t* width, std::int32_t* height);
std::int32_t qmcorvalen_start(RuntimeHandle* handle);
std::int32_t qmcorvalen_tick(RuntimeHandle* handle, double elapsed_seconds);
void qmcorvalen_set_key(RuntimeHandle* handle, std::int32_t key, std::int32_t down);
void qmcorvalen_set_button(RuntimeHandle* handle, std::int32_t button, std::int32_t down);
void qmcorvalen_pointer(RuntimeHandle* handle, std::int32_t phase, std::int32_t x, std::int32_t y,
                        std::uint32_t buttons);
void qmcorvalen_touch(RuntimeHandle* handle, std::uint32_t phase, std::int32_t x, std::int32_t y,
                      std::int32_t fingers);
void qmcorvalen_wheel(RuntimeHandle* handle, std::int32_t delta);
void qmcorvalen_clear_input(RuntimeHandle* handle);
void qmcorvalen_set_paused(RuntimeHandle* handle, std::int32_t paused);

// Numbered commands, flush and stop.
std::int32_t qmcorvalen_command(RuntimeHandle* handle, std::int32_t code, std::int32_t value);
std::int32_t qmcorvalen_flush(RuntimeHandle* handle);
void qmcorvalen_stop(RuntimeHandle* handle);

// Fonts and text scale.
std::int32_t qmcorvalen_add_font(RuntimeHandle* handle, const char* path, std::int32_t slot);
std::int32_t qmcorvalen_set_custom_font(RuntimeHandle* handle, const char* path);
std::int32_t qmcorvalen_set_custom_font_policy(RuntimeHandle* handle, const char* policy);
std::int32_t qmcorvalen_set_text_scale(RuntimeHandle* handle, float scale);

// The SoundFont MIDI music plays through from the next song on; NULL or
// blank clears it. 0, or -1 with the reason as the last error.
std::int32_t qmcorvalen_set_soundfont(RuntimeHandle* handle, const char* path);

// Run options handed over as one JSON object.
std::int32_t qmcorvalen_set_launch_extra(RuntimeHandle* handle, const char* json);

// The engine-state report as JSON: its length, -2 when the buffer is too
// small, 0 on failure.
std::int32_t qmcorvalen_copy_engine_state(RuntimeHandle* handle, char* buffer, std::size_t capacity);

// The top scene's text layout as JSON, with its sequence number.
std::int32_t qmcorvalen_copy_text_layout(RuntimeHandle* handle, std::uint64_t* sequence, char* buffer,
                                         std::size_t capacity);

}  // extern "C"

// qmcorvalen_create with the player's time read from `clock_factory`'s
// clocks and the mixer's decoders built by `decoder_factory`, which must
// outlive the handle (tests pin time and play their own sources with them).
RuntimeHandle* create_runtime(const RuntimeConfig* config, HostLogCallback log_callback, void* user,
                              HostRuntime::ClockFactory clock_factory,
                              const audio::DecoderFactory& decoder_factory = audio::DecoderFactory::built_in());

// The runtime behind a handle, for the library's own callers and tests;
// use it only under the rules of the interface (no call in flight).
HostRuntime& runtime_of(RuntimeHandle& handle);

// The handle's shared audio part, what the host's audio thread passes to
// qmcorvalen_render_audio; NULL for NULL. Takes no lock, and the address
// stays the same for the handle's whole life.
SharedAudio* shared_audio_of(RuntimeHandle* handle) noexcept;

// The visible text and its source with their change serial, what the
// session's visible-text slot answers: 1 copied, 0 nothing shown, -1
// failure.
std::int32_t get_visible_text(RuntimeHandle* handle, std::uint64_t* serial, char* source, std::size_t source_capacity,
                              char* text, std::size_t text_capacity);

}  // namespace corvalen::ios
