#include "store/store.h"

namespace tarvane {

Store::Store()
    : PointField1(1), PointField2(1), PointField3(1), PointTime(1), PointX(1), PointY(1), PointSpeed(1),
      PointGear(1), PointChannel(1, ChannelRow{}), Point2Time(1), Point2X(1), Point2Y(1), Point2Speed(1),
      Point2Channel(1, ChannelRow{}), LapNumber(capacity::Laps + 1), LapTimeText(capacity::Laps + 1),
      LapMaxSpeed(capacity::Laps + 1), LapAvgSpeed(capacity::Laps + 1), LapStart(capacity::Laps + 1),
      LapEnd(capacity::Laps + 1), BrakeSpeed(1), BrakeX(1), BrakeY(1), BrakeLap(1), BrakePlaced(1),
      BrakeHasLap(1), AccelSpeed(1), AccelX(1), AccelY(1), AccelLap(1), AccelPlaced(1), AccelHasLap(1),
      GLatValue(1), GLatX(1), GLatY(1), GLatLap(1), GLatPlaced(1), GLatHasLap(1),
      SplitX1(capacity::Splits + 1), SplitY1(capacity::Splits + 1), SplitX2(capacity::Splits + 1),
      SplitY2(capacity::Splits + 1) {}

void Store::sizeLog1Tables(int count) {
    const auto n = std::size_t(std::max(count, 0)) + 1;
    for (auto* table : {&PointField1, &PointField2, &PointField3, &PointTime, &PointX, &PointY, &PointSpeed})
        table->resize(n);
    PointGear.resize(n);
    PointChannel.resize(n, ChannelRow{});
}

void Store::sizeLog2Tables(int count) {
    const auto n = std::size_t(std::max(count, 0)) + 1;
    for (auto* table : {&Point2Time, &Point2X, &Point2Y, &Point2Speed})
        table->resize(n);
    Point2Channel.resize(n, ChannelRow{});
}

void Store::reserveLog1Tables(int count) {
    const auto n = std::size_t(std::max(count, 0)) + 1;
    for (auto* table : {&PointField1, &PointField2, &PointField3, &PointTime, &PointX, &PointY, &PointSpeed})
        table->reserve(n);
    PointGear.reserve(n);
    PointChannel.reserve(n);
}

void Store::reserveLog2Tables(int count) {
    const auto n = std::size_t(std::max(count, 0)) + 1;
    for (auto* table : {&Point2Time, &Point2X, &Point2Y, &Point2Speed})
        table->reserve(n);
    Point2Channel.reserve(n);
}

void Store::sizeMarkerTables() {
    const auto size = [](int count) { return std::size_t(std::max(count, 0)) + 1; };
    for (auto* table : {&BrakeSpeed, &BrakeX, &BrakeY})
        table->resize(size(BrakeCount));
    BrakeLap.resize(size(BrakeCount));
    BrakePlaced.resize(size(BrakeCount));
    BrakeHasLap.resize(size(BrakeCount));
    for (auto* table : {&AccelSpeed, &AccelX, &AccelY})
        table->resize(size(AccelCount));
    AccelLap.resize(size(AccelCount));
    AccelPlaced.resize(size(AccelCount));
    AccelHasLap.resize(size(AccelCount));
    for (auto* table : {&GLatValue, &GLatX, &GLatY})
        table->resize(size(GLatCount));
    GLatLap.resize(size(GLatCount));
    GLatPlaced.resize(size(GLatCount));
    GLatHasLap.resize(size(GLatCount));
}

} // namespace tarvane
