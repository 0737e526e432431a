/*
 * Sizes a bit-packed order for its count of values, and fills one from a list through Writer.
 */
#include "PackedOrder.h"

PackedOrder::PackedOrder(std::size_t n) : size_(n) {
  if (n == 0) return;
  // Five values need 3 bits each, mask 7, and 2 + 8 bytes.
  bits_ = 1;
  while ((std::uint64_t{1} << bits_) < n) ++bits_;
  mask_ = (std::uint64_t{1} << bits_) - 1;
  bytes_.extend((n * bits_ + 7) / 8 + sizeof(std::uint64_t));
}

PackedOrder::PackedOrder(std::initializer_list<std::int32_t> values) : PackedOrder(values.size()) {
  Writer writer(*this);
  for (const std::int32_t value : values) writer.Add(value);
}
