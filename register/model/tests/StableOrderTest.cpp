// The stable radix sort and the gathering on every core: the order of
// std::stable_sort, and the same result on one core, two and all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "PackedOrder.h"
#include "StableOrder.h"
#include "TaskCrew.h"

namespace {

struct Item {
  std::uint32_t Key;
  std::int32_t Place;
};

// Keys that differ in the lowest byte only, in a few large groups of the
// top byte, over the whole range, all equal, and ascending.
std::vector<std::uint32_t> Keys(int kind, std::size_t n) {
  std::mt19937 random(static_cast<unsigned>(kind) + 3);
  std::vector<std::uint32_t> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    switch (kind) {
      case 0:
        keys[i] = random() % 50;
        break;
      case 1:
        keys[i] = (random() % 3) << 24 | (random() % 70000);
        break;
      case 2:
        keys[i] = static_cast<std::uint32_t>(random());
        break;
      case 3:
        keys[i] = 7;
        break;
      default:
        keys[i] = static_cast<std::uint32_t>(i * 37);
    }
  }
  return keys;
}

TEST(SharedSort, StableOrderWhateverTheCores) {
  constexpr std::size_t n = 300000;
  for (int kind = 0; kind < 5; ++kind) {
    const std::vector<std::uint32_t> keys = Keys(kind, n);
    std::vector<Item> expected(n);
    for (std::size_t i = 0; i < n; ++i) expected[i] = {keys[i], static_cast<std::int32_t>(i)};
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Item& a, const Item& b) { return a.Key < b.Key; });
    for (const unsigned cores : {1u, 2u, TaskCrew::CoreCount()}) {
      SCOPED_TRACE(std::to_string(kind) + ", " + std::to_string(cores) + " cores");
      const TaskCrew::CoresSetTo set(cores);
      std::vector<Item> in(n), out(n);
      for (std::size_t i = 0; i < n; ++i) in[i] = {keys[i], static_cast<std::int32_t>(i)};
      std::int64_t done = 0;
      stable_order::SharedSortInto(
          in.data(), n, out.data(), [](const Item& item) { return item.Key; }, nullptr, done,
          stable_order::Steps(n));
      EXPECT_LE(done, stable_order::Steps(n));
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(out[i].Key, expected[i].Key) << "at " << i;
        ASSERT_EQ(out[i].Place, expected[i].Place) << "at " << i;
      }
      PackedOrder order(n);
      {
        PackedOrder::Writer writer(order);
        for (const Item& item : out) writer.Add(item.Place);
      }
      std::vector<std::uint32_t> gathered(n);
      done = 0;
      stable_order::SharedGather(order, keys.data(), gathered.data(), n, nullptr, done, n);
      EXPECT_EQ(done, static_cast<std::int64_t>(n));
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(gathered[i], expected[i].Key) << "at " << i;
    }
  }
}

}  // namespace
