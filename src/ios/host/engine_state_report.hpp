// The engine-state report: one compact JSON document (schema
// "quillmere.engine_state.v1") that describes the runtime for the host's
// diagnostics: whether it runs, what the game's scene and script are doing,
// digests and samples of switches and variables, media and file-system
// counters, the last fault and recent log lines. Nothing reads it back.
#pragma once

#include <cstddef>
#include <string>

namespace corvalen::ios {

class HostRuntime;

// Above this many bytes the report drops its samples and recent commands.
inline constexpr std::size_t kEngineStateReportLimit = 262'144;

// Builds the report with the runtime mutex held by the caller. Never fails:
// a document that cannot be written is "{}". Every object's keys come out
// in ascending byte order; texts with invalid UTF-8 are written with the
// replacement character; the fault text and log lines are path-redacted.
std::string build_engine_state_report(HostRuntime& runtime);

}  // namespace corvalen::ios
