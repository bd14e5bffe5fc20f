// The string-variable write of event commands, which keeps the JSON cache
// and its marker in step with the texts.
#include "lcf/limits.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/string_json_cache.hpp"

namespace corvalen::runtime {

bool GameStrings::assign(std::int32_t id, std::string text) {
  if (!fits(id, text.size())) return false;
  if (json_cache_) json_cache_->values.erase(id);
  if (text.empty()) {
    if (const auto found = texts_.find(id); found != texts_.end()) {
      stored_bytes_ -= found->second.size();
      texts_.erase(found);
    }
    json_marker = -1;
    return true;
  }
  store(id, std::move(text));
  if (id > json_marker) json_marker = id;
  return true;
}

}  // namespace corvalen::runtime
