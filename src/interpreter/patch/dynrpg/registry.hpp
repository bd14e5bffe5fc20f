// The plug-in registry of one interpreter: filled once by its first
// DynRPG call with the built-in plug-ins the settings of that moment
// allow (the extension functions first, then DynText), and the dispatch
// of a call to the first plug-in that takes it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "interpreter/patch/patch_states.hpp"

namespace corvalen::interpreter {

class DynRpgHost;

// Nothing when the registry is already registered; later changes of the
// settings add or remove nothing.
void register_dynrpg_plugins(DynRpgRegistry& registry, DynRpgHost& host);

// The special function "call" names the function in its first argument.
// A function no plug-in takes is logged as unsupported. True: the command
// is finished.
bool dispatch_dynrpg_call(DynRpgRegistry& registry, std::string_view function, std::span<const std::string> args,
                          DynRpgHost& host);

}  // namespace corvalen::interpreter
