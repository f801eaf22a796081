#pragma once

// The lap in which a time lies, among some rows of the lap table: the last row from firstRow to
// lastRow whose start and end enclose the time. Rows may overlap, touch or come in any order;
// the answer is the row a scan of the rows in table order would find last. Built once from the
// rows (at most the table's 500), then each time is found by a binary search over the rows'
// starts and ends, so that finding the laps of a log's markers grows with the markers alone.

#include "store/store.h"

#include <vector>

namespace tarvane {

class LapLookup {
  public:
    LapLookup(const Store& s, int firstRow, int lastRow);

    // The lap number of that row, or 0 when no row holds t.
    int lapAt(double t) const;

  private:
    // The distinct starts and ends, in increasing order; for each, the row that holds a time
    // equal to it and the row that holds the times between it and the next (-1 for none).
    std::vector<double> edges_;
    std::vector<int> rowAt_, rowAfter_;
    std::vector<int> lapOfRow_; // by row
};

} // namespace tarvane
