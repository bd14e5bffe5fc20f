// The launch extras as JSON: the host's run options for a start, read
// strictly, written back in the same form, and applied to a runtime.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ios/host/host_runtime.hpp"
#include "ios/host/runtime_records.hpp"

namespace corvalen::ios {

// Reads one JSON object into a record. A text that is empty after trimming
// gives none (nothing to change). Keys are matched exactly; unknown keys
// are skipped with their values, and null counts as absent. A known key
// given twice, a value of the wrong type or range (integers only, without
// fraction or exponent, within i32 or u32), bad JSON or anything after the
// object is an error, described in words.
std::expected<std::optional<RuntimeLaunchExtras>, std::string> deserialize_launch_extras(std::string_view text);

// The record as one compact JSON object of its present fields, which
// deserialize_launch_extras reads back into the same record.
std::string serialize_launch_extras(const RuntimeLaunchExtras& extras);

// The fields that act at once (run-time package folder, encoding, test
// play, fast-forward speed, frame-rate display, scaling mode), then the
// whole record replaces the stored one.
void apply_launch_extras(HostRuntime& runtime, RuntimeLaunchExtras extras);

}  // namespace corvalen::ios
