#pragma once
// A growable array of plain values for stores of millions of entries. Large
// arrays live in their own anonymous mappings with transparent huge pages
// requested, so filling them costs one page fault per 2 MiB instead of one
// per 4 KiB, and growing moves page tables instead of copying bytes. Small
// arrays use the ordinary heap. Growth failures throw std::bad_alloc and
// leave the array as it was.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace page_memory {

// Capacity in bytes that Grow hands out for a request of `bytes`.
std::size_t RoundCapacity(std::size_t bytes);
// Memory of `new_capacity` bytes (a value from RoundCapacity) holding the
// first `used` bytes of `old` (of `old_capacity` bytes, which it frees).
// On failure throws std::bad_alloc and `old` stays valid.
void* Grow(void* old, std::size_t old_capacity, std::size_t used, std::size_t new_capacity);
void Free(void* memory, std::size_t capacity) noexcept;

}  // namespace page_memory

template <class T>
class PageArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  PageArray() = default;
  ~PageArray() { Release(); }
  PageArray(const PageArray&) = delete;
  PageArray& operator=(const PageArray&) = delete;
  PageArray(PageArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)),
        bytes_(std::exchange(other.bytes_, 0)) {}
  PageArray& operator=(PageArray&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
      bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

  // Room for n elements in all.
  void reserve(std::size_t n) {
    if (n <= capacity_) return;
    if (n > MaxElements()) throw std::bad_alloc();
    const std::size_t bytes = page_memory::RoundCapacity(n * sizeof(T));
    data_ = static_cast<T*>(page_memory::Grow(data_, bytes_, size_ * sizeof(T), bytes));
    bytes_ = bytes;
    capacity_ = bytes / sizeof(T);
  }
  // Room for n more elements, growing geometrically so that appending
  // stays linear.
  void make_room(std::size_t n) {
    if (n <= capacity_ - size_) return;
    if (n > MaxElements() - size_) throw std::bad_alloc();
    std::size_t want = size_ + n;
    // Above a gibibyte the step is smaller, so a limited address space is
    // not wasted.
    const std::size_t step =
        capacity_ * sizeof(T) < (std::size_t{1} << 30) ? capacity_ : capacity_ / 4;
    if (want < capacity_ + step && capacity_ + step <= MaxElements()) want = capacity_ + step;
    reserve(want < 16 ? 16 : want);
  }
  // n more elements at the end, their values unset; returns the first.
  T* extend(std::size_t n) {
    make_room(n);
    T* first = data_ + size_;
    size_ += n;
    return first;
  }
  void push_back(const T& value) { *extend(1) = value; }
  // Keeps the first n elements (n <= size()); the memory stays.
  void truncate(std::size_t n) {
    if (n < size_) size_ = n;
  }
  // Empty, the memory given back.
  void clear() noexcept { Release(); }
  // The memory handed on, empty, to an array of another plain type: a
  // caller done with its scratch spares another the first touch of fresh
  // pages, which can cost more than the work.
  template <class U>
  PageArray<U> Recast() && {
    PageArray<U> other;
    other.Adopt(std::exchange(data_, nullptr), std::exchange(bytes_, 0));
    size_ = capacity_ = 0;
    return other;
  }

 private:
  template <class U>
  friend class PageArray;
  void Adopt(void* data, std::size_t bytes) {
    Release();
    data_ = static_cast<T*>(data);
    bytes_ = bytes;
    capacity_ = bytes / sizeof(T);
  }
  static constexpr std::size_t MaxElements() { return (std::size_t{1} << 46) / sizeof(T); }
  void Release() noexcept {
    if (data_) page_memory::Free(data_, bytes_);
    data_ = nullptr;
    size_ = capacity_ = bytes_ = 0;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t bytes_ = 0;  // of the memory held
};
