#pragma once
// A 1-based list, the shape of the game's mirrored tables: entry k is the row whose ID is k.

#include <cstddef>
#include <vector>

template <class T> class Mirror {
  public:
    // Entry k, growing the list with default values when k lies past its end.
    T& operator[](int k) {
        if (k >= static_cast<int>(entries_.size())) entries_.resize(k + 1);
        return entries_[k];
    }
    const T& at(int k) const { return entries_.at(k); }
    bool has(int k) const { return k >= 1 && k < static_cast<int>(entries_.size()); }
    // The highest index held, 0 when empty.
    int size() const { return entries_.empty() ? 0 : static_cast<int>(entries_.size()) - 1; }
    void clear() { entries_.clear(); }

  private:
    std::vector<T> entries_; // entries_[0] is unused
};
