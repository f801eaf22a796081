#pragma once

// Line-crossing geometry shared by the track markers, the split timing, the replay, the curves,
// the reports and the laps-file generation. Positions in metres, speeds in km/h.
//
// coupe_segments and instant_passage replace a zero horizontal extent of a segment by 0.00001 m
// and, to keep the segment's line consistent with that run, raise its first X by 0.00001. They
// write that raised value back through x1 and x3: pass a stored value itself when the nudge is
// meant to stay in the store, a copy otherwise.

namespace tarvane {

// Whether segment (x1, y1)-(x2, y2) meets segment (x3, y3)-(x4, y4), ends included.
bool coupe_segments(double& x1, double y1, double x2, double y2, double& x3, double y3, double x4, double y4);

// Where the step from (x1, y1) to (x2, y2) meets the line (x3, y3)-(x4, y4), as a share of the
// step from its first end: the sides of the step's two ends against the line, which coupe_segments
// tests, give it (a side measure s1 at the first end and s2 at the second, the share is
// s1 / (s1 - s2)), with the same widening of a vertical step or line. It therefore lies in 0..1
// for every step that coupe_segments says meets the line; it is clamped there otherwise, and 0
// for a step that lies along the line. The arguments are read only.
double part_du_pas(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);

// Where the step from point 1 (x1, y1) to point 2 (x2, y2) crosses the line (x3, y3)-(x4, y4),
// as a share of the step measured from point 1, for a car whose speed changes uniformly from
// speed1Kmh to speed2Kmh across the step. The crossing is not checked: the caller picks a step
// that crosses. The result is not clamped to 0..1.
double instant_passage(double& x1, double y1, double x2, double y2, double& x3, double y3, double x4,
                       double y4, double speed1Kmh, double speed2Kmh);

// Radius in metres of the circle through A, B and C. The bisector slopes, intercepts and the
// centre's Y go through fixed point (ten-thousandths in a signed 64-bit count, halves to even),
// so the result can differ from the exact circumradius in its sixth digit. Collinear points give
// a very large finite radius; a value that leaves the fixed-point range gives +infinity (a
// straight line: no lateral acceleration).
double rayon_courbure(double ax, double ay, double bx, double by, double cx, double cy);

} // namespace tarvane
