#pragma once
// Places of banks in the register, ascending, in exactly the room they take
// (4 bytes a place): what a filtered view keeps of millions of banks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class PlaceList {
 public:
  PlaceList() = default;
  // n places, their values unset.
  explicit PlaceList(std::size_t n)
      : data_(n ? new std::int32_t[n] : nullptr), size_(n), held_(n) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int32_t* data() { return data_.get(); }
  const std::int32_t* data() const { return data_.get(); }
  std::int32_t& operator[](std::size_t i) { return data_[i]; }
  std::int32_t operator[](std::size_t i) const { return data_[i]; }
  // The memory held.
  std::size_t Bytes() const { return held_ * sizeof(std::int32_t); }

  // Keeps the first n places; when that leaves most of the room unused, the
  // places move into room of their size.
  void Truncate(std::size_t n) {
    if (n >= size_) return;
    size_ = n;
    if (n >= held_ / 2) return;
    PlaceList fewer(n);
    if (n) std::memcpy(fewer.data(), data(), n * sizeof(std::int32_t));
    *this = std::move(fewer);
  }

 private:
  std::unique_ptr<std::int32_t[]> data_;
  std::size_t size_ = 0;
  std::size_t held_ = 0;
};
