// Large arrays move between the heap and mappings of their own as they
// grow; what they hold must survive every move.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <new>
#include <utility>

#include "PageArray.h"

namespace {

TEST(PageArray, KeepsItsValuesAcrossEveryGrowth) {
  PageArray<std::uint64_t> values;
  // From the heap into a mapping at 2 MiB, then grown in place or moved.
  for (std::uint64_t i = 0; i < 3'000'000; ++i) values.push_back(i * 2654435761u);
  ASSERT_EQ(values.size(), 3'000'000u);
  for (std::uint64_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], i * 2654435761u) << i;

  PageArray<std::uint64_t> moved = std::move(values);
  EXPECT_EQ(values.size(), 0u);
  EXPECT_EQ(moved[2'999'999], std::uint64_t{2'999'999} * 2654435761u);
  moved.truncate(5);
  moved.push_back(7);
  EXPECT_EQ(moved.size(), 6u);
  EXPECT_EQ(moved[5], 7u);
  moved.clear();
  EXPECT_TRUE(moved.empty());
}

// Memory handed on to another plain type is the same memory, empty, with
// room for as many bytes; small (heap) and large (mapped) alike, it grows
// and is given back as the new type's.
TEST(PageArray, RecastHandsOnTheSameMemory) {
  for (const std::size_t n : {std::size_t{10}, std::size_t{3'000'000}}) {
    SCOPED_TRACE(n);
    PageArray<std::uint32_t> words;
    std::uint32_t* const memory = words.extend(2 * n);
    PageArray<std::uint64_t> wide = std::move(words).Recast<std::uint64_t>();
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(static_cast<void*>(wide.extend(n)), static_cast<void*>(memory));
    for (std::size_t i = 0; i < 2 * n; ++i) wide.push_back(i);
    EXPECT_EQ(wide.size(), 3 * n);
    EXPECT_EQ(wide[3 * n - 1], 2 * n - 1);
  }
}

TEST(PageArray, FailedGrowthLeavesTheArrayAsItWas) {
  PageArray<char> bytes;
  for (int i = 0; i < 5'000'000; ++i) bytes.push_back(static_cast<char>(i));
  // More than any address space: refused before anything changes.
  EXPECT_THROW(bytes.reserve(std::size_t{1} << 50), std::bad_alloc);
  EXPECT_THROW(bytes.extend(std::size_t{1} << 50), std::bad_alloc);
  ASSERT_EQ(bytes.size(), 5'000'000u);
  for (int i = 0; i < 5'000'000; i += 4999) ASSERT_EQ(bytes[i], static_cast<char>(i)) << i;
}

}  // namespace
