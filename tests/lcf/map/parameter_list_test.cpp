#include "lcf/map/parameter_list.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "support/base/allocation_counter.hpp"

namespace corvalen::lcf {
namespace {

using test::AllocationCounter;

std::vector<std::int32_t> iota(std::size_t count) {
  std::vector<std::int32_t> values(count);
  std::iota(values.begin(), values.end(), 1);
  return values;
}

// Lists on both sides of the inline capacity: the empty list, a full
// inline one and one that lives on the heap.
class ParameterListSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(ParameterListSizes, CopiesAndMovesKeepTheValues) {
  const std::vector<std::int32_t> values = iota(GetParam());
  const ParameterList list = values;
  EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()), values);

  ParameterList copy = list;
  copy.push_back(99);
  EXPECT_EQ(list, values) << "a copy owns its values";

  ParameterList moved = std::move(copy);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
  EXPECT_EQ(moved.size(), values.size() + 1);
  EXPECT_EQ(moved[values.size()], 99);

  // Assignment over lists of every size, and onto itself.
  for (const std::size_t other : {std::size_t{0}, ParameterList::kInlineCapacity, std::size_t{40}}) {
    ParameterList target = iota(other);
    target = list;
    EXPECT_EQ(target, values);
    ParameterList source = list;
    target = iota(other);
    target = std::move(source);
    EXPECT_EQ(target, values);
  }
  ParameterList self = list;
  self = static_cast<const ParameterList&>(self);
  EXPECT_EQ(self, values);
}

INSTANTIATE_TEST_SUITE_P(AroundTheInlineCapacity, ParameterListSizes,
                         testing::Values(0, ParameterList::kInlineCapacity, ParameterList::kInlineCapacity + 1, 40));

TEST(ParameterList, GrowsOntoTheHeapOnlyPastTheInlineCapacity) {
  ParameterList list;
  {
    AllocationCounter counter;
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(ParameterList::kInlineCapacity); ++i) list.push_back(i);
    EXPECT_EQ(counter.allocations(), 0u);
  }
  list.push_back(100);
  list.resize(20, -1);
  std::vector<std::int32_t> expected = iota(ParameterList::kInlineCapacity);
  expected.push_back(100);
  expected.resize(20, -1);
  EXPECT_EQ(list, expected);
  EXPECT_EQ(std::span<const std::int32_t>(list).size(), 20u);

  // A heap list cut back to a few values equals the inline list of them.
  list.resize(3);
  EXPECT_EQ(list, (ParameterList{1, 2, 3}));
  EXPECT_NE(list, (ParameterList{1, 2, 4}));
  list.clear();
  EXPECT_EQ(list, ParameterList{});
}

}  // namespace
}  // namespace corvalen::lcf
