/*
 * Checks integer helpers at the edges of their types: conversions that clamp, arithmetic that
 * either stops at the bounds or wraps, and a modulo that stays at 0 or above for a positive
 * divisor. Each test calls the helpers directly with constants, so the tests share no state and
 * need no order.
 */
#include "lcf/arith.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvalen::lcf {
namespace {

using I32 = std::numeric_limits<std::int32_t>;
using I64 = std::numeric_limits<std::int64_t>;

// The fraction is dropped before the bound matters: 2147483646.5 still fits and gives 2147483646,
// while 2147483647.9 truncates to the maximum itself. For 64 bits the limit is about 9.22e18, so
// 9.3e18 clamps.
TEST(ArithTest, FloatToIntTruncatesSaturatesAndMapsNanToZero) {
  EXPECT_EQ((saturating_cast<std::int32_t>(2.9)), 2);
  EXPECT_EQ((saturating_cast<std::int32_t>(-2.9)), -2);
  EXPECT_EQ((saturating_cast<std::int32_t>(2147483646.5)), 2147483646);
  EXPECT_EQ((saturating_cast<std::int32_t>(2147483647.9)), I32::max());
  EXPECT_EQ((saturating_cast<std::int32_t>(2147483648.0)), I32::max());
  EXPECT_EQ((saturating_cast<std::int32_t>(-2147483648.9)), I32::min());
  EXPECT_EQ((saturating_cast<std::int32_t>(1e300)), I32::max());
  EXPECT_EQ((saturating_cast<std::int32_t>(-HUGE_VAL)), I32::min());
  EXPECT_EQ((saturating_cast<std::int32_t>(std::nan(""))), 0);
  EXPECT_EQ((saturating_cast<std::int64_t>(9.3e18)), I64::max());
  EXPECT_EQ((saturating_cast<std::int64_t>(-9.3e18)), I64::min());
  EXPECT_EQ((saturating_cast<std::uint8_t>(300.0f)), 255);
  EXPECT_EQ((saturating_cast<std::uint8_t>(-1.0f)), 0);
  EXPECT_EQ((saturating_cast<std::int16_t>(std::nanf(""))), 0);
}

TEST(ArithTest, IntegerNarrowingClampsToTheTargetRange) {
  EXPECT_EQ((saturating_cast<std::int32_t>(std::int64_t{1} << 40)), I32::max());
  EXPECT_EQ((saturating_cast<std::int32_t>(-(std::int64_t{1} << 40))), I32::min());
  EXPECT_EQ((saturating_cast<std::uint8_t>(-5)), 0);
  EXPECT_EQ((saturating_cast<std::int16_t>(std::uint64_t{70000})), 32767);
  EXPECT_EQ((saturating_cast<std::uint32_t>(std::int64_t{123})), 123u);
}

// The exact result decides, not the operands: 46341 squared is 2147488281, just past the 32-bit
// range, so its negative stops at the minimum. Unsigned 3 - 5 stops at 0.
TEST(ArithTest, SaturatingOperationsStopAtTheBounds) {
  EXPECT_EQ(saturating_add(I32::max(), 1), I32::max());
  EXPECT_EQ(saturating_add(I32::min(), -1), I32::min());
  EXPECT_EQ(saturating_add(5, -7), -2);
  EXPECT_EQ(saturating_sub(I32::min(), 1), I32::min());
  EXPECT_EQ(saturating_sub(0, I32::min()), I32::max());
  EXPECT_EQ(saturating_sub(std::uint32_t{3}, std::uint32_t{5}), 0u);
  EXPECT_EQ(saturating_mul(I32::min(), -1), I32::max());
  EXPECT_EQ(saturating_mul(I32::max(), -2), I32::min());
  EXPECT_EQ(saturating_mul(-46341, 46341), I32::min());
  EXPECT_EQ(saturating_mul(-3, 4), -12);
  EXPECT_EQ(saturating_mul(std::uint16_t{300}, std::uint16_t{300}), 65535);
}

// Only the low bits are kept: 65536 * 65536 is 2^32, which leaves 0 in 32 bits, and 32768 comes
// back as -32768 in 16 bits.
TEST(ArithTest, WrappingOperationsWrapLikeTwosComplement) {
  EXPECT_EQ(wrapping_add(I32::max(), 1), I32::min());
  EXPECT_EQ(wrapping_sub(I32::min(), 1), I32::max());
  EXPECT_EQ(wrapping_mul(I32::min(), -1), I32::min());
  EXPECT_EQ(wrapping_mul(65536, 65536), 0);
  EXPECT_EQ(wrapping_mul(std::int16_t{-32768}, std::int16_t{-1}), -32768);
  EXPECT_EQ(wrapping_mul(std::uint16_t{65535}, std::uint16_t{65535}), 1);  // no promotion to signed int overflow
}

// C++'s % would give -8 for the 32-bit minimum and 20; adding the divisor once gives the expected
// 12.
TEST(ArithTest, FloorModLandsOnTheLoopingAxis) {
  EXPECT_EQ(floor_mod(19, 20), 19);
  EXPECT_EQ(floor_mod(-1, 20), 19);
  EXPECT_EQ(floor_mod(-20, 20), 0);
  EXPECT_EQ(floor_mod(I32::min(), 20), 12);
  EXPECT_EQ(floor_mod(std::int64_t{-5121}, std::int64_t{5120}), 5119);
}

}  // namespace
}  // namespace corvalen::lcf
