// The string-variable write of event commands, which keeps the JSON cache
// and its marker in step with the texts.
#include "lcf/limits.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/string_json_cache.hpp"

namespace corvalen::runtime {

void GameStrings::assign(std::int32_t id, std::string text) {
  if (id < 1 || static_cast<std::size_t>(id) > limits::kMaxIndexedStrings) return;
  if (json_cache_) json_cache_->values.erase(id);
  if (text.empty()) {
    texts_.erase(id);
    json_marker = -1;
    return;
  }
  texts_[id] = std::move(text);
  if (id > json_marker) json_marker = id;
}

}  // namespace corvalen::runtime
