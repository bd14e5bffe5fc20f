/*
 * Keeps libpng's error jumps inside one function: the handler stores the message and jumps, and
 * the step runner turns the jump into false.
 */
#include "gfx/image/png_guard.hpp"

#include <csetjmp>
#include <cstring>

namespace corvalen::gfx {

void on_png_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
  if (error != nullptr) {
    // strncpy writes no terminator when the message fills the space, so the last byte is set by
    // hand.
    std::strncpy(error->text.data(), message != nullptr ? message : "", error->text.size() - 1);
    error->text.back() = '\0';
  }
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

bool run_png_step(png_structp png, png_infop info, PngStep step, void* context) {
  // setjmp gives 0 at first and 1 after a jump. It is renewed for each step, because a jump is
  // valid only while this function is still running.
  if (setjmp(png_jmpbuf(png))) return false;
  step(png, info, context);
  return true;
}

PngSession::PngSession(PngDirection direction) : direction_(direction) {
  png = direction == PngDirection::Read
            ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, on_png_error, on_png_warning)
            : png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_png_error, on_png_warning);
  // `info` stays null if either allocation fails, so ready() need test only that one.
  if (png != nullptr) info = png_create_info_struct(png);
}

// Also runs after a failed creation; libpng's destroy functions accept null structs.
PngSession::~PngSession() {
  if (direction_ == PngDirection::Read) {
    png_destroy_read_struct(&png, &info, nullptr);
  } else {
    png_destroy_write_struct(&png, &info);
  }
}

}  // namespace corvalen::gfx
