#pragma once

// Rates taken over about one second of a recording. Today's lap timers log 10 to 25 fixes a
// second: a rate over one step between fixes divides the GPS noise by a few hundredths of a
// second, so radii and decelerations are taken across the number of steps that spans about a
// second instead. A log of one fix a second spans one step.

namespace tarvane {

// The whole number of steps nearest to one second over the median time step of the fixes
// time[1..count] (halves to even), at least 1 and at most count; 1 when the log has fewer than
// three fixes or its median step is not positive.
int pas_une_seconde(const double* timeSeconds, int count);

// Speed lost per second at fix j over the span of `span` steps before it, km/h per s:
// (V(i) - V(j)) / (T(j) - T(i)) with i = max(1, j - span); positive when braking. False (and
// `rate` unchanged) when T(j) - T(i) is not positive, which includes j = 1.
bool perte_vitesse_par_seconde(const double* speedKmh, const double* timeSeconds, int j, int span,
                               double& rate);

} // namespace tarvane
