// The library's only two exported symbols; everything else stays hidden
// (see engine_corvalen.map).
#include "ios/plugin/android_plugin.hpp"

extern "C" {

// Gives out the address of the static table, so the pointer holds as long as the library stays
// loaded and the host has nothing to free.
__attribute__((visibility("default"))) const corvalen::ios::PluginDescriptor* qm_android_engine_plugin_v1() {
  return &corvalen::ios::plugin_descriptor();
}

// Unmangled so that it can be looked up by name; the null check is left to the function it calls.
__attribute__((visibility("default"))) std::int32_t qm_android_copy_text_layout_v1(corvalen::ios::PluginSession* session,
                                                                                  std::uint64_t* sequence,
                                                                                  char* buffer,
                                                                                  std::size_t capacity) {
  return corvalen::ios::copy_text_layout(session, sequence, buffer, capacity);
}
}
