// The parsed JSON values of string variables, by string-variable id, that
// the JSON commands keep beside the texts (see GameStrings).
#pragma once

#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

namespace corvalen::runtime {

struct StringJsonCache {
  std::map<std::int32_t, nlohmann::json> values;
};

}  // namespace corvalen::runtime
