// Where the run-time package ("RPG Maker 2000 RTP" / "RPG Maker 2003 RTP")
// lies below a folder the host names, and the font files of a font folder.
// These read host folders through the file-system layer's host backend,
// not through a game's views, and never fail outward: a folder that cannot be read, a status
// query that fails or a name that is not UTF-8 only makes that candidate
// fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::ios {

// The package folder for `base`, given the engine hint ("2000", "2003" or
// none): `base` itself when it holds asset folders, else the first of the
// hint's sub-folder names (exact, else any ASCII case) that is not empty:
// that folder when it holds asset folders, else its sub-folders (or their
// "content" folders) that do, joined with ':' in path order, else the
// folder itself. Without any, the search goes once into "corvalen/rtp" or
// "rtp" below `base`; a base named "rtp" ends it.
std::optional<std::string> locate_rtp(std::string_view base, std::optional<std::string_view> hint);

// The folder holds an entry named like an asset folder ("music",
// "picture", ... in any ASCII case) that is a directory (links followed).
bool looks_like_rtp_folder(std::string_view folder);

// The joined paths of the folder's entries that are directories (links
// followed), in listing order.
std::vector<std::string> scan_rtp_candidates(std::string_view folder);

// The joined paths of the folder's regular files (links followed) whose
// extension, after the last dot, is "otf", "ttf" or "ttc" in any ASCII
// case; a name whose only dot leads it has none. Listing order.
std::vector<std::string> scan_font_folder(std::string_view folder);

}  // namespace corvalen::ios
