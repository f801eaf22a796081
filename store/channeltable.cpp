#include "store/channeltable.h"

#include <algorithm>

namespace tarvane {

ChannelRow ChannelTable::row(std::size_t point) const {
    ChannelRow values{};
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!columns_[k].empty())
            values[k] = columns_[k][point];
    return values;
}

std::vector<double>& ChannelTable::columnOf(int key) {
    std::vector<double>& column = columns_[std::size_t(key)];
    if (column.empty()) {
        column.reserve(std::max(room_, size_));
        column.resize(size_);
    }
    return column;
}

void ChannelTable::set(std::size_t point, int key, double value) {
    if (isPositiveZero(value) && !carries(key))
        return;
    columnOf(key)[point] = value;
}

void ChannelTable::setRow(std::size_t point, const ChannelRow& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
        set(point, int(k), values[k]);
}

void ChannelTable::resize(std::size_t points) {
    size_ = points;
    for (std::vector<double>& column : columns_)
        if (!column.empty())
            column.resize(points);
}

void ChannelTable::reserve(std::size_t points) {
    room_ = points;
    for (std::vector<double>& column : columns_)
        if (!column.empty())
            column.reserve(points);
}

void ChannelTable::swap(ChannelTable& other) noexcept {
    std::swap(size_, other.size_);
    std::swap(room_, other.room_);
    columns_.swap(other.columns_);
}

} // namespace tarvane
