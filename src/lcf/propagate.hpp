#pragma once
// Error propagation for std::expected results: the tree's one spelling of
// "take the value or return the error".
#include <expected>
#include <utility>

#define CORVALEN_CONCAT_INNER(a, b) a##b
#define CORVALEN_CONCAT(a, b) CORVALEN_CONCAT_INNER(a, b)

// Evaluates `expr` (a std::expected); on failure returns its error from the
// enclosing function, otherwise assigns the value to `lhs`, which may be a
// declaration (`const auto size`) or an existing object.
#define CORVALEN_ASSIGN_OR_RETURN(lhs, expr) \
  CORVALEN_ASSIGN_OR_RETURN_IMPL(CORVALEN_CONCAT(corvalen_result_, __LINE__), lhs, expr)
#define CORVALEN_ASSIGN_OR_RETURN_IMPL(result, lhs, expr) \
  auto result = (expr);                                   \
  if (!result) return std::unexpected(std::move(result).error()); \
  lhs = std::move(*result)

// Evaluates `expr` (a std::expected, its value unused); on failure returns its
// error from the enclosing function.
#define CORVALEN_RETURN_IF_ERROR(expr)                                  \
  do {                                                                  \
    if (auto corvalen_result = (expr); !corvalen_result)                \
      return std::unexpected(std::move(corvalen_result).error());       \
  } while (false)
