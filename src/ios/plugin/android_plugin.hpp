// The table the Quillmere host reads to use this engine: a version, the
// engine's ids, two capability words and 31 function slots. The host reads
// the one static descriptor in place and treats a null slot as a function
// the engine does not offer. Slot 0 probes a game folder, slot 1 describes
// a save file; slot 2 creates a session and the others drive it (see
// session/plugin_session.hpp). Slots 10 to 12, 19 to 22, 29 and 30 are
// empty.
//
// Layout (little-endian, 8-byte aligned, 280 bytes): u64 version at 0,
// engine id text at 8, build id text at 16, two u32 capability words at
// 24 and 28, then the 31 slot pointers from 32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ios/session/plugin_session.hpp"

namespace corvalen::ios {

using ProbeGameSlot = std::int32_t (*)(const char* path, const void* unused, char* buffer, std::size_t capacity);
using DescribeSaveSlot = std::int32_t (*)(const std::uint8_t* data, std::size_t length, const char* options,
                                          char* buffer, std::size_t capacity);
using CreateSessionSlot = decltype(&create_session);
using StartSessionSlot = decltype(&start_session);
using TickSessionSlot = decltype(&tick_session);
using HandleLifecycleEventSlot = decltype(&handle_lifecycle_event);
using FlushSessionSlot = decltype(&flush_session);
using StopSessionSlot = decltype(&stop_session);
using DestroySessionSlot = decltype(&destroy_session);
using GetSessionFrameSlot = decltype(&get_session_frame);
using RenderSessionAudioSlot = decltype(&render_session_audio);
using PushSessionInputEventSlot = decltype(&push_session_input_event);
using PushSessionTextInputSlot = decltype(&push_session_text_input);
using ClearSessionInputSlot = decltype(&clear_session_input_slot);
using RunSessionCommandSlot = decltype(&run_session_command);
using SetSessionDisplayMetricsSlot = decltype(&set_session_display_metrics);
using GetSessionVisibleTextSlot = decltype(&get_session_visible_text);
using GetSessionStatusSlot = decltype(&get_session_status);
using CopySessionEngineStateSlot = decltype(&copy_session_engine_state);
using CopySessionFrameSlot = decltype(&copy_session_frame);
using GetSessionErrorSlot = decltype(&get_session_error);
using SetSessionOptionSlot = decltype(&set_session_option);
// A slot the engine does not offer; always null.
using EmptySlot = void (*)();

inline constexpr std::size_t kPluginSlotCount = 31;

struct PluginDescriptor {
  std::uint64_t version;
  const char* engine_id;
  const char* build_id;
  std::array<std::uint32_t, 2> capabilities;
  ProbeGameSlot probe_game;  // 0
  DescribeSaveSlot describe_save;  // 1
  CreateSessionSlot create_session;  // 2
  StartSessionSlot start_session;  // 3
  TickSessionSlot tick_session;  // 4
  HandleLifecycleEventSlot handle_lifecycle_event;  // 5
  FlushSessionSlot flush_session;  // 6
  StopSessionSlot stop_session;  // 7
  DestroySessionSlot destroy_session;  // 8
  GetSessionFrameSlot get_session_frame;  // 9
  std::array<EmptySlot, 3> empty_10_to_12;  // 10..12
  RenderSessionAudioSlot render_session_audio;  // 13
  PushSessionInputEventSlot push_input_event;  // 14
  PushSessionTextInputSlot push_text_input;  // 15
  ClearSessionInputSlot clear_session_input;  // 16
  RunSessionCommandSlot run_session_command;  // 17
  SetSessionDisplayMetricsSlot set_display_metrics;  // 18
  std::array<EmptySlot, 4> empty_19_to_22;  // 19..22
  GetSessionVisibleTextSlot get_visible_text;  // 23
  GetSessionStatusSlot get_session_status;  // 24
  CopySessionEngineStateSlot copy_session_engine_state;  // 25
  CopySessionFrameSlot copy_session_frame;  // 26
  GetSessionErrorSlot get_session_error;  // 27
  SetSessionOptionSlot set_session_option;  // 28
  std::array<EmptySlot, 2> empty_29_to_30;  // 29, 30
};

static_assert(sizeof(PluginDescriptor) == 280);
static_assert(offsetof(PluginDescriptor, capabilities) == 24);
static_assert(offsetof(PluginDescriptor, probe_game) == 32);
static_assert(offsetof(PluginDescriptor, render_session_audio) == 32 + 8 * 13);
static_assert(offsetof(PluginDescriptor, get_visible_text) == 32 + 8 * 23);
static_assert(offsetof(PluginDescriptor, empty_29_to_30) == 32 + 8 * 29);

// The one descriptor; the same address on every call, nothing allocated.
const PluginDescriptor& plugin_descriptor() noexcept;

// The text-layout export: -1 for a null session without reading the other
// arguments, else qmcorvalen_copy_text_layout on the session's runtime.
std::int32_t copy_text_layout(PluginSession* session, std::uint64_t* sequence, char* buffer,
                              std::size_t capacity) noexcept;

}  // namespace corvalen::ios
