/*
 * Checks the plugin descriptor as raw memory, reading each field at a fixed byte offset as a host
 * without the C++ type would. Moving, resizing or reordering a field breaks these offsets, which
 * assume 8-byte pointers.
 */
#include "ios/plugin/android_plugin.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "ios/probe.hpp"
#include "ios/save_description.hpp"

namespace corvalen::ios {
namespace {

template <typename T>
T read_at(const PluginDescriptor& descriptor, std::size_t offset) {
  // Copying the bytes into a local reads any field type at any offset without breaking aliasing or
  // alignment rules.
  T value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&descriptor) + offset, sizeof value);
  return value;
}

TEST(PluginDescriptor, LayoutAsTheHostReadsIt) {
  const PluginDescriptor& descriptor = plugin_descriptor();
  // Repeated calls must return the same object, so its address stays stable for the host.
  EXPECT_EQ(&descriptor, &plugin_descriptor());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&descriptor) % 8, 0u);
  EXPECT_EQ(read_at<std::uint64_t>(descriptor, 0), 2u);
  EXPECT_EQ(std::string_view(read_at<const char*>(descriptor, 8)), "corvalen");
  EXPECT_EQ(std::string_view(read_at<const char*>(descriptor, 16)), "corvalen-android-2");
  EXPECT_EQ(read_at<std::uint32_t>(descriptor, 24), 1u);
  EXPECT_EQ(read_at<std::uint32_t>(descriptor, 28), 1u);
  EXPECT_EQ(read_at<ProbeGameSlot>(descriptor, 32), &probe_game);
  EXPECT_EQ(read_at<DescribeSaveSlot>(descriptor, 40), &describe_save);
}

TEST(PluginDescriptor, TextLayoutWithoutSessionFails) {
  EXPECT_EQ(copy_text_layout(nullptr, nullptr, nullptr, 0), -1);
}

}  // namespace
}  // namespace corvalen::ios
