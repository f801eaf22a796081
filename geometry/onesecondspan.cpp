/*
 * Works out how many fix-to-fix steps span about one second, from the median time step, and
 * measures the speed lost per second across such a span ending at a fix. Both read the arrays from
 * index 1, so each needs one more entry than the last index it uses.
 */
#include "geometry/onesecondspan.h"

#include "geometry/finite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvane {

int pas_une_seconde(const double* timeSeconds, int count) {
    const int n = count;
    if (n < 3)
        return 1;
    std::vector<double> steps;
    steps.reserve(std::size_t(n - 1));
    // Step i runs from fix i-1 to fix i, which reads time[1..n] and gives n - 1 steps.
    for (int i = 2; i <= n; ++i)
        steps.push_back(timeSeconds[i] - timeSeconds[i - 1]);
    const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    double median = *middle;
    // nth_element leaves every step before `middle` no greater than it, so the largest of them is
    // the lower of the two middle values.
    if (steps.size() % 2 == 0) {
        // The mean of the two middle steps.
        const double lower = *std::max_element(steps.begin(), middle);
        median = (median + lower) / 2;
    }
    if (!(median > 0))
        return 1;
    // Halves to even, whatever rounding mode the process runs in.
    const double ratio = 1.0 / median;
    // A 10 Hz log (median 0.1 s) gives a ratio of 10, so 10 steps.
    double k = std::floor(ratio);
    const double rest = ratio - k;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(k, 2.0) != 0))
        k += 1;
    if (!(k >= 1))
        return 1;
    // A span can never be longer than the log.
    return int(std::min<double>(k, n));
}

bool perte_vitesse_par_seconde(const double* speedKmh, const double* timeSeconds, int j, int span,
                               double& rate) {
    // A span below 1 counts as 1, and the start never goes below fix 1.
    const int i = std::max(1, j - std::max(span, 1));
    const double dt = timeSeconds[j] - timeSeconds[i];
    if (!(dt > 0))
        return false;
    rate = saturated(saturated(speedKmh[i] - speedKmh[j]) / dt);
    return true;
}

} // namespace tarvane
