#include <gtest/gtest.h>

#include <cstdint>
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

TEST(PackedOrder, TakesFewerBytesThanFourABank) {
  EXPECT_LE(PackedOrder(10000000).Bytes(), 30000000u + 64u);
  EXPECT_TRUE(PackedOrder{}.empty());
  const PackedOrder listed{2, 0, 1};
  EXPECT_EQ(listed[0], 2);
  EXPECT_EQ(listed[2], 1);
}

}  // namespace
