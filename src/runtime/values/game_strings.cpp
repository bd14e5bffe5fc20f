/*
 * Keeps the string variables in a map ordered by id, together with a running total of their bytes.
 * A set first asks whether the growth fits under the cap and then stores the text, while loading a
 * save stores directly. The total must change with each stored text, because the cap check relies
 * on it instead of adding up the map.
 */
#include "runtime/values/game_strings.hpp"

#include <algorithm>

#include "lcf/limits.hpp"
#include "runtime/values/string_json_cache.hpp"

namespace corvalen::runtime {

GameStrings::GameStrings() = default;
GameStrings::GameStrings(const GameStrings& other)
    : json_marker(other.json_marker),
      texts_(other.texts_),
      stored_bytes_(other.stored_bytes_),
      json_cache_(other.json_cache_ ? std::make_unique<StringJsonCache>(*other.json_cache_) : nullptr) {}
GameStrings& GameStrings::operator=(const GameStrings& other) {
  // The copy is finished before anything here is replaced, so running out of memory while copying
  // leaves the old contents.
  if (this != &other) *this = GameStrings(other);
  return *this;
}
GameStrings::GameStrings(GameStrings&&) noexcept = default;
GameStrings& GameStrings::operator=(GameStrings&&) noexcept = default;
GameStrings::~GameStrings() = default;

StringJsonCache& GameStrings::json_cache() {
  if (!json_cache_) json_cache_ = std::make_unique<StringJsonCache>();
  return *json_cache_;
}

std::string_view GameStrings::get(std::int32_t id) const {
  const auto found = texts_.find(id);
  return found == texts_.end() ? std::string_view{} : std::string_view(found->second);
}

bool GameStrings::fits(std::int32_t id, std::size_t size) const {
  if (id < 1 || static_cast<std::size_t>(id) > limits::kMaxIndexedStrings) return false;
  const std::size_t old_size = get(id).size();
  // Only the growth counts: with a cap of 100, 90 bytes stored and an old text of 10, the new one
  // may have 20. The min keeps the unsigned subtraction from wrapping when a loaded save exceeds
  // the cap.
  return size <= old_size || size - old_size <= limits::kMaxStoredTextBytes - std::min(stored_bytes_, limits::kMaxStoredTextBytes);
}

void GameStrings::store(std::int32_t id, std::string text) {
  std::string& slot = texts_[id];
  stored_bytes_ = stored_bytes_ - slot.size() + text.size();
  slot = std::move(text);
}

bool GameStrings::set(std::int32_t id, std::string text) {
  if (!fits(id, text.size())) return false;
  store(id, std::move(text));
  return true;
}

void GameStrings::clear() {
  texts_.clear();
  stored_bytes_ = 0;
  json_cache_.reset();
  json_marker = 0;
}

std::vector<std::string> GameStrings::to_save() const {
  if (texts_.empty()) return {};
  // The last key is the highest id: ids 2 and 5 give five entries, three of them empty.
  std::vector<std::string> saved(static_cast<std::size_t>(texts_.rbegin()->first));
  for (const auto& [id, text] : texts_) saved[static_cast<std::size_t>(id - 1)] = text;
  return saved;
}

void GameStrings::load_save(const std::vector<std::string>& saved) {
  clear();
  json_marker = -1;
  const std::size_t count = std::min(saved.size(), limits::kMaxIndexedStrings);
  for (std::size_t index = 0; index < count; ++index) {
    if (!saved[index].empty()) store(static_cast<std::int32_t>(index + 1), saved[index]);
  }
}

}  // namespace corvalen::runtime
