// What is remembered of assets by folder and name between loads: chiefly
// those whose load failed, each with what its failure gave. Asset folders
// do not change while a game runs, so the image cache and the sound front
// end answer a failed name from here instead of searching, reading and
// decoding it again on every frame (the sound front end also keeps where
// it found a name). The host's cache refresh forgets them, and a new game
// starts with none.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace corvalen::vfs {

// The one warning a remembered failure is logged with: it names the folder,
// the name and the reason.
std::string failed_asset_message(std::string_view folder, std::string_view name, std::string_view reason);

template <typename Value>
class AssetMemory {
 public:
  // Past this many names the oldest knowledge goes all at once, so a game
  // that makes up names without end cannot grow the memory without end.
  static constexpr std::size_t kCapacity = 4096;

  // What is remembered of folder/name; null when nothing is.
  const Value* find(std::string_view folder, std::string_view name) const {
    const auto in_folder = folders_.find(folder);
    if (in_folder == folders_.end()) return nullptr;
    const auto found = in_folder->second.find(name);
    return found == in_folder->second.end() ? nullptr : &found->second;
  }

  void remember(std::string_view folder, std::string_view name, Value value) {
    if (size_ >= kCapacity) clear();
    auto& names = folders_[std::string(folder)];
    if (names.insert_or_assign(std::string(name), std::move(value)).second) ++size_;
  }

  void forget(std::string_view folder, std::string_view name) {
    const auto in_folder = folders_.find(folder);
    if (in_folder == folders_.end()) return;
    const auto found = in_folder->second.find(name);
    if (found == in_folder->second.end()) return;
    in_folder->second.erase(found);
    --size_;
  }

  void clear() {
    folders_.clear();
    size_ = 0;
  }

 private:
  std::map<std::string, std::map<std::string, Value, std::less<>>, std::less<>> folders_;
  std::size_t size_ = 0;
};

// The failures of loads, each with what its failure gave.
template <typename Failure>
using FailedAssets = AssetMemory<Failure>;

}  // namespace corvalen::vfs
