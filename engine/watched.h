// A field of a component that the scene shows (a picture, a colour, a text): every assignment
// that changes its value counts as a change of the scene, so that a frame in which nothing
// changed is known as such without looking at the scene, and costs nothing to draw.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// What a watched field is part of: the world's sprites and camera, or the UI. A change of the UI
// alone (a label's text) leaves the world's part of the draw list as it was.
enum WatchedPart { kWorldPart = 0, kUiPart = 1 };

// The count of changes made to watched fields of each part, in this process. Players compare
// them with the counts they last drew at. They are shared by every player in the process, which
// can only make a player draw again for another's change, never miss one of its own.
inline std::atomic<uint64_t> watchedChanges[2];

inline void NoteWatchedChange(int part) {
  watchedChanges[part].fetch_add(1, std::memory_order_relaxed);
}

template <class T, int Part = kUiPart>
class Watched {
 public:
  Watched() = default;
  template <class U>
  requires std::is_constructible_v<T, U&&> Watched(U&& value)
      : value_(std::forward<U>(value)) {}  // NOLINT: reads as the plain field

  Watched& operator=(const T& value) {
    if (!(value_ == value)) {
      value_ = value;
      NoteWatchedChange(Part);
    }
    return *this;
  }
  template <class U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, Watched> &&
           !std::is_same_v<std::decay_t<U>, T>) Watched&
  operator=(U&& value) {
    return *this = T(std::forward<U>(value));
  }
  Watched(const Watched&) = default;
  Watched& operator=(const Watched& other) { return *this = other.value_; }

  operator const T&() const { return value_; }  // NOLINT: reads as the plain field
  operator std::string_view() const             // NOLINT: a text reads as the plain field does
      requires std::is_same_v<T, std::string> {
    return value_;
  }
  const T& get() const { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  // For changing a part of the value in place (a colour's alpha); always counts as a change.
  T& edit() {
    NoteWatchedChange(Part);
    return value_;
  }

  template <class U>
  Watched& operator+=(const U& d) {
    return *this = value_ + d;
  }
  template <class U>
  Watched& operator-=(const U& d) {
    return *this = value_ - d;
  }
  template <class U>
  Watched& operator*=(const U& k) {
    return *this = value_ * k;
  }

  bool operator==(const Watched& other) const { return value_ == other.value_; }
  template <class U>
  requires(!std::is_same_v<std::decay_t<U>, Watched>) bool operator==(const U& other) const {
    return value_ == other;
  }

  template <class Os>
  requires requires(Os& os, const T& v) { os << v; }
  friend Os& operator<<(Os& os, const Watched& w) {
    os << w.value_;
    return os;
  }

 private:
  T value_{};
};

}  // namespace engine
