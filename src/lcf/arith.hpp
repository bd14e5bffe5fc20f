// The arithmetic that game code does, in one place: conversions from
// floating point that saturate instead of invoking undefined behaviour,
// integer operations that saturate, and integer operations that wrap
// explicitly through unsigned types. Game data can push any of these to
// their limits, and signed overflow must never happen.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace corvalen::lcf {

// A floating-point value turned into an integer by truncation toward zero;
// values beyond the integer's range give its nearest bound and NaN gives 0.
template <std::integral T, std::floating_point F>
constexpr T saturating_cast(F value) {
  if (value != value) return 0;
  // The bounds are powers of two (or one less), so the lower bound is exact
  // in F and the upper one rounds up to the first value outside the range.
  constexpr F low = static_cast<F>(std::numeric_limits<T>::min());
  constexpr F high = static_cast<F>(std::numeric_limits<T>::max());
  if (value <= low) return std::numeric_limits<T>::min();
  if (value >= high) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// An integer value clamped into the range of another integer type.
template <std::integral T, std::integral U>
constexpr T saturating_cast(U value) {
  if (std::cmp_less(value, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (std::cmp_greater(value, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

template <std::integral T>
constexpr T saturating_add(T a, T b) {
  T result{};
  if (!__builtin_add_overflow(a, b, &result)) return result;
  if constexpr (std::is_signed_v<T>) {
    return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  } else {
    return std::numeric_limits<T>::max();
  }
}

template <std::integral T>
constexpr T saturating_sub(T a, T b) {
  T result{};
  if (!__builtin_sub_overflow(a, b, &result)) return result;
  if constexpr (std::is_signed_v<T>) {
    return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  } else {
    return std::numeric_limits<T>::min();
  }
}

template <std::integral T>
constexpr T saturating_mul(T a, T b) {
  T result{};
  if (!__builtin_mul_overflow(a, b, &result)) return result;
  if constexpr (std::is_signed_v<T>) {
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  } else {
    return std::numeric_limits<T>::max();
  }
}

// The quotient truncated toward zero; the one quotient that overflows (the
// lowest value divided by -1) gives the highest value. `b` must not be 0.
template <std::integral T>
constexpr T saturating_div(T a, T b) {
  if constexpr (std::is_signed_v<T>) {
    if (b == -1 && a == std::numeric_limits<T>::min()) return std::numeric_limits<T>::max();
  }
  return static_cast<T>(a / b);
}

// Two's-complement wrapping, computed on the unsigned type of the same width.
template <std::integral T>
constexpr T wrapping_add(T a, T b) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}

template <std::integral T>
constexpr T wrapping_sub(T a, T b) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}

template <std::integral T>
constexpr T wrapping_mul(T a, T b) {
  using U = std::make_unsigned_t<T>;
  // Unsigned types narrower than int promote to (signed) int: widen first.
  using Wide = std::conditional_t<(sizeof(U) < sizeof(unsigned)), unsigned, U>;
  return static_cast<T>(static_cast<U>(static_cast<Wide>(a) * static_cast<Wide>(b)));
}

template <std::integral T>
constexpr T wrapping_neg(T a) {
  return wrapping_sub(T{0}, a);
}

// The quotient truncated toward zero; the one quotient that overflows (the
// lowest value divided by -1) wraps to the lowest value. `b` must not be 0.
template <std::integral T>
constexpr T wrapping_div(T a, T b) {
  if constexpr (std::is_signed_v<T>) {
    if (b == -1) return wrapping_neg(a);
  }
  return static_cast<T>(a / b);
}

// The remainder with the sign of `a`; by -1 it is 0 (the lowest value
// divided by -1 would overflow). `b` must not be 0.
template <std::integral T>
constexpr T wrapping_rem(T a, T b) {
  if constexpr (std::is_signed_v<T>) {
    if (b == -1) return 0;
  }
  return static_cast<T>(a % b);
}

// `a` shifted right by `shift` bits (below the width) with zeros filled in
// from the top, whatever its sign.
template <std::integral T>
constexpr T logical_shr(T a, unsigned shift) {
  using U = std::make_unsigned_t<T>;
  using Wide = std::conditional_t<(sizeof(U) < sizeof(unsigned)), unsigned, U>;
  return static_cast<T>(static_cast<U>(static_cast<Wide>(static_cast<U>(a)) >> shift));
}

// `a` shifted left by `shift` bits (below the width); bits shifted out are
// lost, as on the unsigned type of the same width.
template <std::integral T>
constexpr T wrapping_shl(T a, unsigned shift) {
  using U = std::make_unsigned_t<T>;
  using Wide = std::conditional_t<(sizeof(U) < sizeof(unsigned)), unsigned, U>;
  return static_cast<T>(static_cast<U>(static_cast<Wide>(static_cast<U>(a)) << shift));
}

// The remainder of `value` by a positive `divisor`, in [0, divisor): the
// position on a looping axis whatever the sign of `value`.
template <std::integral T>
constexpr T floor_mod(T value, T divisor) {
  const T rest = value % divisor;
  return rest < 0 ? static_cast<T>(rest + divisor) : rest;
}

}  // namespace corvalen::lcf
