#include "store/store.h"

#include <algorithm>

namespace tarvane {

Store::Store()
    : PointField1(1), PointField2(1), PointField3(1), PointTime(1), PointX(1), PointY(1), PointSpeed(1),
      PointGear(1), Point2Time(1), Point2X(1), Point2Y(1), Point2Speed(1), LapNumber(capacity::Laps + 1),
      LapTimeText(capacity::Laps + 1), LapMaxSpeed(capacity::Laps + 1), LapAvgSpeed(capacity::Laps + 1),
      LapStart(capacity::Laps + 1), LapEnd(capacity::Laps + 1), BrakeSpeed(1), BrakeX(1), BrakeY(1),
      BrakeLap(1), BrakePlaced(1), BrakeHasLap(1), AccelSpeed(1), AccelX(1), AccelY(1), AccelLap(1),
      AccelPlaced(1), AccelHasLap(1), GLatValue(1), GLatX(1), GLatY(1), GLatLap(1), GLatPlaced(1),
      GLatHasLap(1), SplitX1(capacity::Splits + 1), SplitY1(capacity::Splits + 1),
      SplitX2(capacity::Splits + 1), SplitY2(capacity::Splits + 1) {
    PointChannel.resize(1);
    Point2Channel.resize(1);
}

namespace {

// Elements 0..count of each table; new elements are zero.
template <typename... Table> void sizeTables(int count, Table&... tables) {
    const auto n = std::size_t(std::max(count, 0)) + 1;
    (tables.resize(n), ...);
}

template <typename... Table> void reserveTables(int count, Table&... tables) {
    const auto n = std::size_t(std::max(count, 0)) + 1;
    (tables.reserve(n), ...);
}

} // namespace

void Store::sizeLog1Tables(int count) {
    sizeTables(count, PointField1, PointField2, PointField3, PointTime, PointX, PointY, PointSpeed, PointGear,
               PointChannel);
}

void Store::sizeLog2Tables(int count) {
    sizeTables(count, Point2Time, Point2X, Point2Y, Point2Speed, Point2Channel);
}

void Store::reserveLog1Tables(int count) {
    reserveTables(count, PointField1, PointField2, PointField3, PointTime, PointX, PointY, PointSpeed,
                  PointGear, PointChannel);
}

void Store::reserveLog2Tables(int count) {
    reserveTables(count, Point2Time, Point2X, Point2Y, Point2Speed, Point2Channel);
}

void Store::sizeMarkerTables() {
    sizeTables(BrakeCount, BrakeSpeed, BrakeX, BrakeY, BrakeLap, BrakePlaced, BrakeHasLap);
    sizeTables(AccelCount, AccelSpeed, AccelX, AccelY, AccelLap, AccelPlaced, AccelHasLap);
    sizeTables(GLatCount, GLatValue, GLatX, GLatY, GLatLap, GLatPlaced, GLatHasLap);
}

} // namespace tarvane
