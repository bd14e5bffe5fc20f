/*
 * Fills one constant table with the engine's ids, its two offered functions and empty session
 * slots, and hands it out by reference; the text-layout call beside it ignores its arguments and
 * reports no session.
 */
#include "ios/android_plugin.hpp"

#include "ios/probe.hpp"
#include "ios/save_description.hpp"

namespace corvalen::ios {
namespace {

constexpr std::uint64_t kDescriptorVersion = 2;
// Published for the host; their meaning is the host's.
constexpr std::uint32_t kFirstCapabilities = 1;
constexpr std::uint32_t kSecondCapabilities = 1;
constexpr std::int32_t kNoSession = -1;

// constinit demands compile-time initialization, so the table is ready before any start-up code
// runs. The empty braces set the 29 session slots to null.
constinit const PluginDescriptor kDescriptor{
    .version = kDescriptorVersion,
    .engine_id = "corvalen",
    .build_id = "corvalen-android-2",
    .capabilities = {kFirstCapabilities, kSecondCapabilities},
    .probe_game = &probe_game,
    .describe_save = &describe_save,
    .session_slots = {},
};

}  // namespace

const PluginDescriptor& plugin_descriptor() noexcept { return kDescriptor; }

std::int32_t copy_text_layout(void* /*session*/, std::uint64_t* /*generation*/, char* /*buffer*/,
                              std::size_t /*capacity*/) noexcept {
  return kNoSession;
}

}  // namespace corvalen::ios
