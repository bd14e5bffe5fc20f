// Where a new session finds its two fonts: slot 0 (the game's text,
// usually a CJK face) and slot 1 (a second, serif or fixed face). The host
// names a fonts folder and may name a font file and a folder of its own;
// the known font names are looked for there, then in the device's system
// folder, and slot 0 falls back to any font of the fonts folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvalen::ios {

// Registers `path` in font slot `slot`; true on success.
using AddFont = std::function<bool(const std::string& path, std::int32_t slot)>;

// The folders searched for the known names, in order, each an existing
// directory and listed once: `own_dir`, the "translation" folder beside
// `fonts_dir`, and `fonts_dir` itself.
std::vector<std::string> font_search_folders(const std::optional<std::string>& own_dir,
                                             const std::optional<std::string>& fonts_dir);

// Fills slots 0 and 1, first success wins in each: the named font file,
// then the known names across `folders`, then the system candidates; slot
// 0 last registers the first font file of `fonts_dir` by name.
void register_session_fonts(const std::optional<std::string>& font_path, const std::vector<std::string>& folders,
                            const std::optional<std::string>& fonts_dir, const AddFont& add);

}  // namespace corvalen::ios
