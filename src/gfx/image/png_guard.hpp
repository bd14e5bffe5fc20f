// libpng reports errors by longjmp. Every call into libpng that can fail
// runs as a step through `run_png_step`, the one place holding a setjmp:
// a step and the callbacks it reaches keep only trivially destructible
// locals, so the jump skips no destructor, and no exception ever crosses
// libpng's C frames. The error text lands in `PngErrorText`.
#pragma once

#include <png.h>

#include <array>
#include <string>

namespace corvalen::gfx {

// The last libpng error message, truncated to fit.
struct PngErrorText {
  std::array<char, 256> text{};

  std::string str() const { return std::string(text.data()); }
};

// The error and warning handlers to pass when creating a libpng struct
// with a `PngErrorText` as its error pointer. Warnings are dropped.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message);
void on_png_warning(png_structp png, png_const_charp message);

using PngStep = void (*)(png_structp png, png_infop info, void* context);

// Runs the step; false when libpng raised an error inside it.
bool run_png_step(png_structp png, png_infop info, PngStep step, void* context);

enum class PngDirection : bool { Read, Write };

// The libpng structs of one read or one write with their error text, freed
// on every way out. libpng keeps the text's address, so a session stays
// where it was made.
class PngSession {
 public:
  explicit PngSession(PngDirection direction);
  PngSession(const PngSession&) = delete;
  PngSession& operator=(const PngSession&) = delete;
  ~PngSession();

  // False when libpng could not allocate its structs.
  bool ready() const { return info != nullptr; }
  bool run(PngStep step, void* context) { return run_png_step(png, info, step, context); }

  PngErrorText error;
  png_structp png = nullptr;
  png_infop info = nullptr;

 private:
  PngDirection direction_;
};

}  // namespace corvalen::gfx
