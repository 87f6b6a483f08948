// The framework's dynamic arrays: 0-based, bounds-checked, with the operations the game uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/random.h"
#include "framework/base/runtime.h"

namespace fw {

// Whether 0 <= i < n, in one comparison: the bounds checks run on every access of the race's
// arrays, and their failure is built out of line.
namespace detail {
constexpr bool Within(std::int32_t i, std::int32_t n) {
  return static_cast<std::uint32_t>(i) < static_cast<std::uint32_t>(n);
}
}  // namespace detail

// A one-dimensional array whose upper bound is its last index (-1 when empty).
template <class T>
class Array {
 public:
  Array() = default;
  // An array with indices 0..ubound, each element value-initialised.
  explicit Array(std::int32_t ubound) { Redim(ubound); }

  std::int32_t Ubound() const { return static_cast<std::int32_t>(items_.size()) - 1; }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

  T& operator()(std::int32_t i) { return items_[Check(i)]; }
  const T& operator()(std::int32_t i) const { return items_[Check(i)]; }
  T& operator[](std::int32_t i) { return items_[Check(i)]; }
  const T& operator[](std::int32_t i) const { return items_[Check(i)]; }

  // Resizes to upper bound n, keeping elements 0..n; n = -1 empties the array.
  void Redim(std::int32_t n) {
    if (n < -1) throw OutOfBoundsException("Redim below -1");
    items_.resize(static_cast<std::size_t>(n + 1));
  }
  void Append(T value) { items_.push_back(std::move(value)); }
  // Removes element i; the later elements move down by one.
  void Remove(std::int32_t i) { items_.erase(items_.begin() + Check(i)); }
  void Insert(std::int32_t i, T value) {
    if (i < 0 || i > Count()) throw OutOfBoundsException(Message(i));
    items_.insert(items_.begin() + i, std::move(value));
  }
  // A uniform permutation of every element, index 0 included, from the arrays' own source.
  void Shuffle() {
    for (std::int32_t i = Ubound(); i > 0; --i) {
      const auto j =
          static_cast<std::int32_t>(UniformBelow(ShuffleEngine(), static_cast<std::uint32_t>(i + 1)));
      std::swap(items_[i], items_[j]);
    }
  }
  // Sorts ascending, stably: equal elements keep their order.
  void Sort() { std::stable_sort(items_.begin(), items_.end()); }
  // Sorts this array ascending, stably, moving the elements of `carried` along with it.
  template <class U>
  void SortWith(Array<U>& carried) {
    if (carried.Count() != Count()) throw OutOfBoundsException("SortWith: arrays differ in size");
    std::vector<std::int32_t> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](std::int32_t a, std::int32_t b) { return items_[a] < items_[b]; });
    std::vector<T> keys;
    std::vector<U> moved;
    keys.reserve(order.size());
    moved.reserve(order.size());
    for (std::int32_t i : order) {
      keys.push_back(std::move(items_[i]));
      moved.push_back(std::move(carried[i]));
    }
    items_ = std::move(keys);
    for (std::int32_t i = 0; i < Count(); ++i) carried[i] = std::move(moved[i]);
  }

  const std::vector<T>& Items() const { return items_; }

 private:
  std::size_t Check(std::int32_t i) const {
    if (!detail::Within(i, Count())) [[unlikely]]
      Fail(i);
    return static_cast<std::size_t>(i);
  }
  [[noreturn, gnu::noinline, gnu::cold]] void Fail(std::int32_t i) const {
    throw OutOfBoundsException(Message(i));
  }
  std::string Message(std::int32_t i) const {
    return "index " + std::to_string(i) + " outside 0.." + std::to_string(Ubound());
  }
  std::vector<T> items_;
};

// A two-dimensional array with indices 0..ubound1 by 0..ubound2.
template <class T>
class Array2 {
 public:
  Array2() = default;
  Array2(std::int32_t u1, std::int32_t u2) { Redim(u1, u2); }

  std::int32_t Ubound(int dim = 1) const { return dim == 1 ? n1_ - 1 : n2_ - 1; }
  void Redim(std::int32_t u1, std::int32_t u2) {
    if (u1 < -1 || u2 < -1) throw OutOfBoundsException("Redim below -1");
    n1_ = u1 + 1;
    n2_ = u2 + 1;
    items_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), T{});
  }
  T& operator()(std::int32_t i, std::int32_t j) { return items_[Check(i, j)]; }
  const T& operator()(std::int32_t i, std::int32_t j) const { return items_[Check(i, j)]; }

 private:
  std::size_t Check(std::int32_t i, std::int32_t j) const {
    if (!detail::Within(i, n1_) || !detail::Within(j, n2_)) [[unlikely]]
      Fail(i, j);
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(n2_) + static_cast<std::size_t>(j);
  }
  [[noreturn, gnu::noinline, gnu::cold]] static void Fail(std::int32_t i, std::int32_t j) {
    throw OutOfBoundsException("index (" + std::to_string(i) + ", " + std::to_string(j) + ") out of bounds");
  }
  std::int32_t n1_ = 0, n2_ = 0;
  std::vector<T> items_;
};

// A three-dimensional array with indices 0..ubound1 by 0..ubound2 by 0..ubound3.
template <class T>
class Array3 {
 public:
  Array3() = default;
  Array3(std::int32_t u1, std::int32_t u2, std::int32_t u3) { Redim(u1, u2, u3); }

  std::int32_t Ubound(int dim = 1) const { return (dim == 1 ? n1_ : dim == 2 ? n2_ : n3_) - 1; }
  void Redim(std::int32_t u1, std::int32_t u2, std::int32_t u3) {
    if (u1 < -1 || u2 < -1 || u3 < -1) throw OutOfBoundsException("Redim below -1");
    n1_ = u1 + 1;
    n2_ = u2 + 1;
    n3_ = u3 + 1;
    items_.assign(
        static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_) * static_cast<std::size_t>(n3_), T{});
  }
  T& operator()(std::int32_t i, std::int32_t j, std::int32_t k) { return items_[Check(i, j, k)]; }
  const T& operator()(std::int32_t i, std::int32_t j, std::int32_t k) const { return items_[Check(i, j, k)]; }

 private:
  std::size_t Check(std::int32_t i, std::int32_t j, std::int32_t k) const {
    if (!detail::Within(i, n1_) || !detail::Within(j, n2_) || !detail::Within(k, n3_)) [[unlikely]]
      Fail(i, j, k);
    return (static_cast<std::size_t>(i) * static_cast<std::size_t>(n2_) + static_cast<std::size_t>(j)) *
               static_cast<std::size_t>(n3_) +
           static_cast<std::size_t>(k);
  }
  [[noreturn, gnu::noinline, gnu::cold]] static void Fail(std::int32_t i, std::int32_t j, std::int32_t k) {
    throw OutOfBoundsException("index (" + std::to_string(i) + ", " + std::to_string(j) + ", " +
                               std::to_string(k) + ") out of bounds");
  }
  std::int32_t n1_ = 0, n2_ = 0, n3_ = 0;
  std::vector<T> items_;
};

}  // namespace fw
