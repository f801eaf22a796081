#include "track/laplookup.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tarvane {

LapLookup::LapLookup(const Store& s, int firstRow, int lastRow) {
    std::vector<int> rows; // those that can hold a time (start <= end; no row of a non-number)
    for (int k = std::max(firstRow, 1); k <= lastRow; ++k) {
        const auto i = std::size_t(k);
        if (s.LapStart[i] <= s.LapEnd[i]) {
            rows.push_back(k);
            edges_.push_back(s.LapStart[i]);
            edges_.push_back(s.LapEnd[i]);
        }
        if (lapOfRow_.size() <= i)
            lapOfRow_.resize(i + 1);
        lapOfRow_[i] = s.LapNumber[i];
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());

    // One sweep over the edges with the rows open there: a row opens at its start and closes
    // after its end, and the last row of the table among the open ones holds the time.
    std::vector<int> byStart = rows, byEnd = rows;
    std::sort(byStart.begin(), byStart.end(),
              [&](int a, int b) { return s.LapStart[std::size_t(a)] < s.LapStart[std::size_t(b)]; });
    std::sort(byEnd.begin(), byEnd.end(),
              [&](int a, int b) { return s.LapEnd[std::size_t(a)] < s.LapEnd[std::size_t(b)]; });
    std::set<int> open;
    std::size_t opened = 0, closed = 0;
    const auto last = [&] { return open.empty() ? -1 : *open.rbegin(); };
    rowAt_.reserve(edges_.size());
    rowAfter_.reserve(edges_.size());
    for (const double edge : edges_) {
        for (; opened < byStart.size() && s.LapStart[std::size_t(byStart[opened])] == edge; ++opened)
            open.insert(byStart[opened]);
        rowAt_.push_back(last());
        for (; closed < byEnd.size() && s.LapEnd[std::size_t(byEnd[closed])] == edge; ++closed)
            open.erase(byEnd[closed]);
        rowAfter_.push_back(last());
    }
}

int LapLookup::lapAt(double t) const {
    if (std::isnan(t))
        return 0;
    const auto above = std::upper_bound(edges_.begin(), edges_.end(), t);
    if (above == edges_.begin())
        return 0;
    const auto e = std::size_t(above - edges_.begin()) - 1;
    const int row = edges_[e] == t ? rowAt_[e] : rowAfter_[e];
    return row < 0 ? 0 : lapOfRow_[std::size_t(row)];
}

} // namespace tarvane
