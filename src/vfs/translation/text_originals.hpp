// The game's own texts that a translation replaced, by the place each was
// found, so that choosing another language (or none) starts again from the
// game's texts instead of translating a translation.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace corvalen::vfs {

class TextOriginals {
 public:
  // Puts the original back into `text` and forgets the place. A text that
  // no longer holds the translation put there (something rewrote it since)
  // is left as it is.
  void restore(std::string_view place, std::string& text);
  // Replaces `text` by `translated`, remembering what it was.
  void replace(std::string place, std::string& text, const std::string& translated);

  bool empty() const { return by_place_.empty(); }
  void clear() { by_place_.clear(); }

 private:
  struct Replaced {
    std::string original;
    std::string translated;
  };
  std::map<std::string, Replaced, std::less<>> by_place_;
};

}  // namespace corvalen::vfs
