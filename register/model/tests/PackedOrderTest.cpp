#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "PackedOrder.h"

namespace {

// Every value read back as set, at counts either side of a power of two
// (where the width a value takes changes) and with the largest value next
// to the smallest, so that neighbours spilling into each other show.
TEST(PackedOrder, KeepsEveryValueAtEveryWidth) {
  for (const std::size_t n : {1u, 2u, 3u, 255u, 256u, 257u, 65536u, 65537u, 1000003u}) {
    SCOPED_TRACE(n);
    std::vector<std::int32_t> values(n);
    for (std::size_t i = 0; i < n; ++i)
      values[i] = static_cast<std::int32_t>(i % 2 == 0 ? n - 1 - i / 2 : i / 2);
    PackedOrder order(n);
    {
      PackedOrder::Writer writer(order);
      for (const std::int32_t value : values) writer.Add(value);
    }
    ASSERT_EQ(order.size(), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(order[i], values[i]) << "at " << i;
  }
}

// Writers of stretches that start at multiples of 32 values, run at once
// and in any order, leave every value as one writer would.
TEST(PackedOrder, WritersOfSeparateStretchesRunAtOnce) {
  for (const std::size_t n : {std::size_t{33}, std::size_t{1000}, std::size_t{70001}}) {
    SCOPED_TRACE(n);
    PackedOrder order(n);
    const std::size_t cuts[] = {0, 32 * (n / 96), 32 * (n / 48), n};
    std::vector<std::thread> writers;
    for (int k = 2; k >= 0; --k) {
      writers.emplace_back([&, k] {
        PackedOrder::Writer writer(order, cuts[k]);
        for (std::size_t i = cuts[k]; i < cuts[k + 1]; ++i)
          writer.Add(static_cast<std::int32_t>(n - 1 - i));
      });
    }
    for (std::thread& writer : writers) writer.join();
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_EQ(order[i], static_cast<std::int32_t>(n - 1 - i)) << "at " << i;
  }
}

TEST(PackedOrder, TakesFewerBytesThanFourABank) {
  EXPECT_LE(PackedOrder(10000000).Bytes(), 30000000u + 64u);
  EXPECT_TRUE(PackedOrder{}.empty());
  const PackedOrder listed{2, 0, 1};
  EXPECT_EQ(listed[0], 2);
  EXPECT_EQ(listed[2], 1);
}

}  // namespace
