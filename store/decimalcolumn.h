#pragma once

// A column of doubles that takes half the room while its values are whole hundredths: the numbers
// of a log line are written with two decimals, so most columns hold nothing else. Reading gives
// back the very double written, bit for bit: a value is kept as its number of hundredths only when
// that number, divided by 100, is that double again; the first value that is not turns the column
// into plain doubles for good.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvane {

class DecimalColumn {
  public:
    // One value, read and written in place.
    class Cell {
      public:
        Cell(DecimalColumn& column, std::size_t index) : column_(column), index_(index) {}
        Cell(const Cell&) = default;
        operator double() const { return std::as_const(column_)[index_]; }
        Cell& operator=(double value) {
            column_.set(index_, value);
            return *this;
        }
        Cell& operator=(const Cell& other) { return *this = double(other); }
        Cell& operator+=(double value) { return *this = double(*this) + value; }

      private:
        DecimalColumn& column_;
        std::size_t index_;
    };

    DecimalColumn() = default;
    explicit DecimalColumn(std::size_t size) : hundredths_(size) {}

    double operator[](std::size_t index) const {
        return wide_ ? doubles_[index] : double(hundredths_[index]) / 100.0;
    }
    Cell operator[](std::size_t index) { return Cell(*this, index); }

    void set(std::size_t index, double value) {
        std::int32_t code = 0;
        if (!wide_ && hundredthsOf(value, code))
            hundredths_[index] = code;
        else {
            widen();
            doubles_[index] = value;
        }
    }

    std::size_t size() const { return wide_ ? doubles_.size() : hundredths_.size(); }
    // New values read +0.
    void resize(std::size_t size) { wide_ ? doubles_.resize(size) : hundredths_.resize(size); }
    void reserve(std::size_t size) { wide_ ? doubles_.reserve(size) : hundredths_.reserve(size); }
    // Whether the column holds plain doubles.
    bool wide() const { return wide_; }

    void swap(DecimalColumn& other) noexcept {
        hundredths_.swap(other.hundredths_);
        doubles_.swap(other.doubles_);
        std::swap(wide_, other.wide_);
    }

  private:
    // The number of hundredths that gives `value` back exactly, if there is one.
    static bool hundredthsOf(double value, std::int32_t& code) {
        const double scaled = value * 100.0;
        if (!(std::fabs(scaled) < 2147483647.5)) // also refuses NaN; rounds within int32
            return false;
        code = std::int32_t(scaled + (scaled < 0 ? -0.5 : 0.5));
        return std::bit_cast<std::uint64_t>(double(code) / 100.0) == std::bit_cast<std::uint64_t>(value);
    }

    void widen() {
        if (wide_)
            return;
        std::vector<double> doubles;
        doubles.reserve(hundredths_.capacity());
        for (const std::int32_t code : hundredths_)
            doubles.push_back(double(code) / 100.0);
        doubles_.swap(doubles);
        std::vector<std::int32_t>().swap(hundredths_);
        wide_ = true;
    }

    std::vector<std::int32_t> hundredths_;
    std::vector<double> doubles_;
    bool wide_ = false;
};

inline void swap(DecimalColumn& a, DecimalColumn& b) noexcept {
    a.swap(b);
}

} // namespace tarvane
