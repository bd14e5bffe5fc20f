// The key under which the virtual file system compares file and directory
// names: two names are the same entry exactly when their keys are equal.
#pragma once

#include <string>
#include <string_view>

namespace corvalen::lcf {

// Lowers each character on its own (full lower-case mapping, no context:
// a final capital sigma gives U+03C3, U+0130 gives "i" U+0307), then
// normalises to Form KC. So names that differ only in letter case, in
// precomposed or decomposed accents, in full- or half-width forms or by
// ligatures share a key. The key is not lowered again and may hold
// capitals (U+210C folds to "H"). An empty name gives the empty key.
//
// Folding can turn look-alike characters into path syntax: "‥" (U+2025)
// and "．．" (U+FF0E U+FF0E) become "..", "／" (U+FF0F) becomes "/".
// Callers that build paths from names must validate them after folding.
std::string file_name_key(std::string_view name);

}  // namespace corvalen::lcf
