#pragma once

// Braking points (speed peaks before a fall), acceleration points (speed lows before a rise)
// and lateral-acceleration peaks, found along the first log and then, for braking and
// acceleration, along the second log, into the store's marker tables.

#include "store/carpoints.h"
#include "store/store.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvane {

// Start values of a freshly opened slot.
inline constexpr double BrakeStartKmh = 0.0;
inline constexpr double AccelStartKmh = 1000.0;
// A new lateral peak must exceed about 0.1 G; after a peak is confirmed, the next one takes no
// value until the lateral acceleration has come back to this, so that a long corner gives one
// peak and not one every few points.
inline constexpr double GLatStartMs2 = 1.0;

// Look-aheads that confirm a peak: one that is beaten within them is superseded.
inline constexpr double GLatLookAheadSeconds = 3.0;
inline constexpr double SpeedLookAheadSeconds = 0.9;  // first log
inline constexpr double SpeedLookAheadSeconds2 = 1.0; // second log

// A braking point is confirmed only once the speed has fallen this far below it before passing
// it again, and the next one is sought only once the speed has risen this far above its lowest
// since; the mirror for acceleration points. At ten fixes a second and more, every wiggle of the
// GPS speed is a turn of a few tenths of a km/h: without this, each corner would carry a cluster
// of points.
inline constexpr double MarkerHysteresisKmh = 5.0;
// Speeds are written with two decimals: a difference of exactly 5 km/h counts as 5.
inline constexpr double SpeedMarginKmh = 1e-9;

// A radius of this or less (standing still, GPS jitter) gives no lateral acceleration.
inline constexpr double MinimumRadiusM = 2.0;

// Marker speed of a point, km/h: the OBD speed (channel 13) when obdSpeed, else the GPS speed.
// A value that is not a number counts as 0.
double vitesse_marqueur(const Store& s, int point, bool obdSpeed);
double vitesse_marqueur2(const Store& s, int point, bool obdSpeed);

// Spacing, in points, of the three fixes through which the radius at a point is taken: the
// whole number nearest to one second over the median time step of the first log, at least 1,
// so that the three fixes span about a second of travel whatever the logging rate.
int pas_rayon(const Store& s);

// Lateral acceleration at point i of a car's log, m/s²: (speedKmh / 3.6)^2 / R with R the radius
// through points i - k, i and i + k; 0 where R <= 2 m or where i - k or i + k lies outside the log.
double acceleration_laterale(const CarPoints& car, double speedKmh, int i, int k);

// Lateral acceleration a(i) of every point of the first log, m/s² (index 0..PointCount):
// (v / 3.6)^2 / R with R the radius through points i - k, i and i + k (k = pas_rayon); 0 where
// R <= 2 m or where i - k or i + k lies outside the log.
std::vector<double> accelerations_laterales(const Store& s, bool obdSpeed);

// The lap number of the last lap row in firstRow..lastRow whose start and end enclose t, or 0.
int tour_a(const Store& s, double t, int firstRow, int lastRow);

// Rebuilds the three marker tables from scratch for both logs; each holds every slot its pass
// opens.
void detecte_marqueurs(Store& s, bool obdSpeed);

// "Charge2": the braking and acceleration points of the second log appended after the existing
// slots by the simple rule (GPS speed; no look-ahead: a point is closed where the speed turns,
// once it has moved MarkerHysteresisKmh away before coming back past the point, with the lap of
// the second log's rows in which the turning point lies). The next drawing rebuilds them with the
// look-ahead rule.
void ajoute_marqueurs_log2(Store& s);

// The same with the lateral accelerations of the first log given (index 0..PointCount).
void detecte_marqueurs(Store& s, bool obdSpeed, const std::vector<double>& lateral);

} // namespace tarvane
