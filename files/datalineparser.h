#pragma once

// One data line of a log: fields 1 to 3, time of day, X, Y, GPS speed, then channel pairs.

#include "store/store.h"

#include <QString>

#include <string_view>

namespace tarvane {

struct DataLine {
    double field1 = 0, field2 = 0, field3 = 0;
    double time = 0;     // s since midnight
    double x = 0, y = 0; // m
    double speed = 0;    // km/h
    ChannelRow channels{};
    bool hasEngineSpeed = false; // carried key 12
    bool hasObdSpeed = false;    // carried key 13
};

// Parses `line` into `out`; fields 1 to 3 are numbers in both logs, though only the first log
// keeps them. `separator` is the user's decimal separator.
// Returns an empty text on success, else a French description of what is wrong.
QString parseDataLine(std::string_view line, char separator, DataLine& out);

// A French quotation of a field for error messages.
QString quoteField(std::string_view field);

} // namespace tarvane
