// The table the Quillmere host reads to use this engine: a version, the
// engine's ids, two capability words and 31 function slots. The host reads
// the one static descriptor in place and treats a null slot as a function
// the engine does not offer. Slot 0 probes a game folder, slot 1 describes
// a save file; the session slots (2 to 30) stay null until sessions exist.
//
// Layout (little-endian, 8-byte aligned, 280 bytes): u64 version at 0,
// engine id text at 8, build id text at 16, two u32 capability words at
// 24 and 28, then the 31 slot pointers from 32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace corvalen::ios {

using ProbeGameSlot = std::int32_t (*)(const char* path, const void* unused, char* buffer, std::size_t capacity);
using DescribeSaveSlot = std::int32_t (*)(const std::uint8_t* data, std::size_t length, const char* options,
                                          char* buffer, std::size_t capacity);
// A slot the engine does not offer yet; always null.
using EmptySlot = void (*)();

inline constexpr std::size_t kPluginSlotCount = 31;

struct PluginDescriptor {
  std::uint64_t version;
  const char* engine_id;
  const char* build_id;
  std::array<std::uint32_t, 2> capabilities;
  ProbeGameSlot probe_game;
  DescribeSaveSlot describe_save;
  std::array<EmptySlot, kPluginSlotCount - 2> session_slots;
};

static_assert(sizeof(PluginDescriptor) == 280);
static_assert(offsetof(PluginDescriptor, capabilities) == 24);
static_assert(offsetof(PluginDescriptor, probe_game) == 32);

// The one descriptor; the same address on every call, nothing allocated.
const PluginDescriptor& plugin_descriptor() noexcept;

// The text-layout export. A null session gives -1 without reading the
// other arguments; so does every other pointer until sessions exist, as
// no pointer can name one.
std::int32_t copy_text_layout(void* session, std::uint64_t* generation, char* buffer,
                              std::size_t capacity) noexcept;

}  // namespace corvalen::ios
