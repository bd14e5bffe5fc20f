/*
 * Keeps original and translation together for each place; restore must run before replace at the
 * same place, or replace would remember a translation as the original.
 */
#include "vfs/translation/text_originals.hpp"

#include <utility>

namespace corvalen::vfs {

void TextOriginals::restore(std::string_view place, std::string& text) {
  const auto found = by_place_.find(place);
  if (found == by_place_.end()) return;
  if (text == found->second.translated) text = std::move(found->second.original);
  by_place_.erase(found);
}

void TextOriginals::replace(std::string place, std::string& text, const std::string& translated) {
  by_place_.insert_or_assign(std::move(place), Replaced{std::exchange(text, translated), translated});
}

}  // namespace corvalen::vfs
