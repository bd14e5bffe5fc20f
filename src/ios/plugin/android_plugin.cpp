/*
 * Fills the host's function table with the addresses of the session functions and the two
 * session-free queries, and hands out a reference to it. The table is initialised at compile time,
 * so it is complete before any code of the library runs. The text-layout call is kept beside the
 * table, not in it, and forwards to the runtime held by the session.
 */
#include "ios/plugin/android_plugin.hpp"

#include "ios/probe.hpp"
#include "ios/save_description.hpp"

namespace corvalen::ios {
namespace {

constexpr std::uint64_t kDescriptorVersion = 2;
// Published for the host; their meaning is the host's.
constexpr std::uint32_t kFirstCapabilities = 1;
constexpr std::uint32_t kSecondCapabilities = 1;

// The initialisers must keep the member order of the struct. Session slot types are taken from the
// functions by decltype, so changing such a function's signature still compiles here while it
// changes what the host has to call. An empty `{}` group becomes null pointers.
constinit const PluginDescriptor kDescriptor{
    .version = kDescriptorVersion,
    .engine_id = "corvalen",
    .build_id = "corvalen-android-2",
    .capabilities = {kFirstCapabilities, kSecondCapabilities},
    .probe_game = &probe_game,
    .describe_save = &describe_save,
    .create_session = &create_session,
    .start_session = &start_session,
    .tick_session = &tick_session,
    .handle_lifecycle_event = &handle_lifecycle_event,
    .flush_session = &flush_session,
    .stop_session = &stop_session,
    .destroy_session = &destroy_session,
    .get_session_frame = &get_session_frame,
    .empty_10_to_12 = {},
    .render_session_audio = &render_session_audio,
    .push_input_event = &push_session_input_event,
    .push_text_input = &push_session_text_input,
    .clear_session_input = &clear_session_input_slot,
    .run_session_command = &run_session_command,
    .set_display_metrics = &set_session_display_metrics,
    .empty_19_to_22 = {},
    .get_visible_text = &get_session_visible_text,
    .get_session_status = &get_session_status,
    .copy_session_engine_state = &copy_session_engine_state,
    .copy_session_frame = &copy_session_frame,
    .get_session_error = &get_session_error,
    .set_session_option = &set_session_option,
    .empty_29_to_30 = {},
};

}  // namespace

const PluginDescriptor& plugin_descriptor() noexcept { return kDescriptor; }

std::int32_t copy_text_layout(PluginSession* session, std::uint64_t* sequence, char* buffer,
                              std::size_t capacity) noexcept {
  // Has to come first, because the call below reads the session's runtime.
  if (session == nullptr) return -1;
  return qmcorvalen_copy_text_layout(session->runtime, sequence, buffer, capacity);
}

}  // namespace corvalen::ios
