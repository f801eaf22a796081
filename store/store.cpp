#include "store/store.h"

namespace tarvane {

Store::Store()
    : PointField1(capacity::Points + 1), PointField2(capacity::Points + 1), PointField3(capacity::Points + 1),
      PointTime(capacity::Points + 1), PointX(capacity::Points + 1), PointY(capacity::Points + 1),
      PointSpeed(capacity::Points + 1), PointGear(capacity::Points + 1), PointChannel(capacity::Points + 1),
      Point2Time(capacity::Points + 1), Point2X(capacity::Points + 1), Point2Y(capacity::Points + 1),
      Point2Speed(capacity::Points + 1), Point2Channel(capacity::Points + 1), LapNumber(capacity::Laps + 1),
      LapTimeText(capacity::Laps + 1), LapMaxSpeed(capacity::Laps + 1), LapAvgSpeed(capacity::Laps + 1),
      LapStart(capacity::Laps + 1), LapEnd(capacity::Laps + 1), BrakeSpeed(capacity::Markers + 1),
      BrakeX(capacity::Markers + 1), BrakeY(capacity::Markers + 1), BrakeLap(capacity::Markers + 1),
      BrakePlaced(capacity::Markers + 1), BrakeHasLap(capacity::Markers + 1),
      AccelSpeed(capacity::Markers + 1), AccelX(capacity::Markers + 1), AccelY(capacity::Markers + 1),
      AccelLap(capacity::Markers + 1), AccelPlaced(capacity::Markers + 1), AccelHasLap(capacity::Markers + 1),
      GLatValue(capacity::Markers + 1), GLatX(capacity::Markers + 1), GLatY(capacity::Markers + 1),
      GLatLap(capacity::Markers + 1), GLatPlaced(capacity::Markers + 1), GLatHasLap(capacity::Markers + 1),
      SplitX1(capacity::Splits + 1), SplitY1(capacity::Splits + 1), SplitX2(capacity::Splits + 1),
      SplitY2(capacity::Splits + 1) {
    for (auto& row : PointChannel)
        row.fill(0.0);
    for (auto& row : Point2Channel)
        row.fill(0.0);
}

} // namespace tarvane
