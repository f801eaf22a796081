#include "store/channeltable.h"

#include <algorithm>
#include <bit>

namespace tarvane {

ChannelRow ChannelTable::row(std::size_t point) const {
    ChannelRow values{};
    for (std::uint32_t keys = carried_; keys != 0; keys &= keys - 1)
        values[std::size_t(std::countr_zero(keys))] = std::as_const(columns_[std::size_t(std::countr_zero(keys))])[point];
    return values;
}

DecimalColumn& ChannelTable::columnOf(int key) {
    DecimalColumn& column = columns_[std::size_t(key)];
    if (!carries(key)) {
        column = DecimalColumn();
        column.reserve(std::max(room_, size_));
        column.resize(size_);
        carried_ |= 1u << key;
        withoutColumn_[std::size_t(key)] = 0;
    }
    return column;
}

void ChannelTable::set(std::size_t point, int key, double value) {
    if (carries(key))
        columns_[std::size_t(key)].set(point, value);
    else if (!isPositiveZero(value))
        columnOf(key).set(point, value);
}

void ChannelTable::setRow(std::size_t point, const ChannelRow& values) {
    for (std::uint32_t keys = carried_; keys != 0; keys &= keys - 1) {
        const auto k = std::size_t(std::countr_zero(keys));
        columns_[k].set(point, values[k]);
    }
    // The keys without a column almost always read +0 again: one pass over their bits tells.
    std::uint64_t fresh = 0;
    for (std::size_t k = 0; k < values.size(); ++k)
        fresh |= std::bit_cast<std::uint64_t>(values[k]) & withoutColumn_[k];
    if (fresh != 0)
        for (std::size_t k = 0; k < values.size(); ++k)
            if (!carries(int(k)) && !isPositiveZero(values[k]))
                columnOf(int(k)).set(point, values[k]);
}

void ChannelTable::resize(std::size_t points) {
    size_ = points;
    for (std::uint32_t keys = carried_; keys != 0; keys &= keys - 1)
        columns_[std::size_t(std::countr_zero(keys))].resize(points);
}

void ChannelTable::reserve(std::size_t points) {
    room_ = points;
    for (std::uint32_t keys = carried_; keys != 0; keys &= keys - 1)
        columns_[std::size_t(std::countr_zero(keys))].reserve(points);
}

void ChannelTable::swap(ChannelTable& other) noexcept {
    std::swap(size_, other.size_);
    std::swap(room_, other.room_);
    std::swap(carried_, other.carried_);
    std::swap(withoutColumn_, other.withoutColumn_);
    columns_.swap(other.columns_);
}

} // namespace tarvane
