// Maniac_Save and Maniac_Load post a save or load of a slot for the scene
// that owns the interpreter; Maniac_GetSaveInfo reads a slot's title into
// variables and shows its faces as pictures (the handlers are declared
// with the other Maniac commands).
#pragma once

#include <cstdint>

namespace corvalen::interpreter::maniac {

// A save title's calendar fields: YYMMDD and HHMMSS.
struct SaveStamp {
  std::int32_t date = 0;
  std::int32_t time = 0;
};

// A save timestamp (days since 1899-12-30, the fraction the time of day)
// rounded to the nearest second, halves away from zero; NaN is 1970-01-01
// 00:00 and values past the 64-bit second range saturate.
SaveStamp save_stamp(double timestamp);

}  // namespace corvalen::interpreter::maniac
