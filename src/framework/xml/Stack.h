// A list with a count, used by the markup parser both as its stack of open tags and as its output.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

/// An ordered list read by 1-based position, pushed and popped at its top (its end).
template <class T> class Stack {
  public:
    /// Adds an element on top.
    void push(T value) { items_.push_back(std::move(value)); }
    /// Removes and returns the top element; nothing when empty.
    std::optional<T> pop() {
        if (items_.empty()) return std::nullopt;
        T top = std::move(items_.back());
        items_.pop_back();
        return top;
    }
    /// The top element, or null when empty.
    T* getStacktop() { return items_.empty() ? nullptr : &items_.back(); }
    const T* getStacktop() const { return items_.empty() ? nullptr : &items_.back(); }
    /// The element at a 1-based position, or null outside 1..count.
    T* getStackIndex(size_t index) {
        return index >= 1 && index <= items_.size() ? &items_[index - 1] : nullptr;
    }
    const T* getStackIndex(size_t index) const {
        return index >= 1 && index <= items_.size() ? &items_[index - 1] : nullptr;
    }
    /// Inserts an element so that it takes the 1-based position (count + 1 appends).
    void insert(size_t index, T value) {
        if (index < 1) index = 1;
        if (index > items_.size() + 1) index = items_.size() + 1;
        items_.insert(items_.begin() + std::ptrdiff_t(index - 1), std::move(value));
    }
    /// The number of elements.
    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// The elements, bottom first.
    const std::vector<T>& items() const { return items_; }

  private:
    std::vector<T> items_;
};
