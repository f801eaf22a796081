#pragma once

// The channels of a log's points, read as [point][key] for points 0..size() - 1 and keys 0..17.
// A log carries a couple of channels at most (engine speed, OBD speed): a key holds a column of
// its own only once some point has been given a value other than +0 for it; every other key
// reads 0 at every point. So a long log costs a column per channel it carries, not eighteen,
// and half a column while the channel's values are whole hundredths (DecimalColumn).

#include "store/decimalcolumn.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvane {

namespace capacity {
inline constexpr int ChannelKeys = 18; // keys 0..17
} // namespace capacity

using ChannelRow = std::array<double, capacity::ChannelKeys>;

class ChannelTable {
  public:
    // One value, read and written in place: writing +0 where the key has no column leaves it
    // without one.
    class Cell {
      public:
        Cell(ChannelTable& table, std::size_t point, int key) : table_(table), point_(point), key_(key) {}
        Cell(const Cell&) = default;
        operator double() const { return table_.value(point_, key_); }
        Cell& operator=(double value) {
            table_.set(point_, key_, value);
            return *this;
        }
        Cell& operator=(const Cell& other) { return *this = double(other); }
        Cell& operator+=(double value) { return *this = double(*this) + value; }

      private:
        ChannelTable& table_;
        std::size_t point_;
        int key_;
    };

    // A point's channels, read only.
    class ConstRow {
      public:
        ConstRow(const ChannelTable& table, std::size_t point) : table_(table), point_(point) {}
        double operator[](std::size_t key) const { return table_.value(point_, int(key)); }
        ChannelRow values() const { return table_.row(point_); }
        bool operator==(const ConstRow& other) const { return values() == other.values(); }

      private:
        const ChannelTable& table_;
        std::size_t point_;
    };

    // A point's channels, read and written; assigning a row (or another point's) copies its values.
    class Row {
      public:
        Row(ChannelTable& table, std::size_t point) : table_(table), point_(point) {}
        Row(const Row&) = default;
        Cell operator[](std::size_t key) { return Cell(table_, point_, int(key)); }
        double operator[](std::size_t key) const { return table_.value(point_, int(key)); }
        operator ConstRow() const { return ConstRow(table_, point_); }
        ChannelRow values() const { return table_.row(point_); }
        bool operator==(const ConstRow& other) const { return values() == other.values(); }
        Row& operator=(const ChannelRow& values) {
            table_.setRow(point_, values);
            return *this;
        }
        Row& operator=(const Row& other) { return *this = other.values(); }
        Row& operator=(const ConstRow& other) { return *this = other.values(); }

      private:
        ChannelTable& table_;
        std::size_t point_;
    };

    Row operator[](std::size_t point) { return Row(*this, point); }
    ConstRow operator[](std::size_t point) const { return ConstRow(*this, point); }

    double value(std::size_t point, int key) const {
        return carries(key) ? columns_[std::size_t(key)][point] : 0.0;
    }
    ChannelRow row(std::size_t point) const;
    void set(std::size_t point, int key, double value);
    void setRow(std::size_t point, const ChannelRow& values);
    // Whether some point has a value other than +0 for the key (it then has a column).
    bool carries(int key) const { return (carried_ >> key & 1u) != 0; }

    std::size_t size() const { return size_; }
    // New points read 0 for every key.
    void resize(std::size_t points);
    // Room for that many points in every column, made now or later.
    void reserve(std::size_t points);
    void swap(ChannelTable& other) noexcept;

  private:
    static bool isPositiveZero(double value) { return std::bit_cast<std::uint64_t>(value) == 0; }
    DecimalColumn& columnOf(int key);

    std::size_t size_ = 0, room_ = 0;
    std::array<DecimalColumn, capacity::ChannelKeys> columns_;
    std::uint32_t carried_ = 0; // bit k: key k has a column (of size_ values)
    // Element k: all ones while key k has no column, else 0.
    std::array<std::uint64_t, capacity::ChannelKeys> withoutColumn_ = [] {
        std::array<std::uint64_t, capacity::ChannelKeys> all{};
        all.fill(~std::uint64_t(0));
        return all;
    }();
};

inline void swap(ChannelTable& a, ChannelTable& b) noexcept {
    a.swap(b);
}

} // namespace tarvane
