#!/usr/bin/env python3
"""Reference marker tables of a log, computed apart from the application's code.

Reads a log (*.log.txt) and its laps file, and writes JSON with the drawing values and, for
braking points, acceleration points and lateral-acceleration peaks, the slot count and the
placed slots (slot number, value, x, y, lap or null). The build runs it on the real recordings
and the tests compare the application's tables with its output. Rules:

- marker speed: GPS speed (or channel 13 with --obd);
- lateral acceleration a(i) = (v/3.6)^2 / R, R the radius through points i-k, i, i+k, k the
  whole number nearest to 1 s over the median time step (at least 1); 0 when R <= 2 m or when
  i-k or i+k is outside the log; the radius goes through fixed point (ten-thousandths,
  halves to even) at the bisectors' slopes and intercepts and the centre's y;
- passes and look-aheads as the track view defines them; times compared with a 1e-6 s margin;
- a braking point whose look-ahead found nothing higher is confirmed only when the speed, from
  that point on, falls 5 km/h below it before passing it (1e-9 km/h margin); after a close, the
  next braking slot takes no speed until the speed has risen 5 km/h above its lowest since the
  close (the close's own point included); the mirror for acceleration points;
- after a lateral slot closes, the next one takes no value until a(i) is 1.0 m/s² or less
  (the close's own point included);
- with --second LOG2.log.txt, the second log's pass after the first log's, as a redraw after
  loading it makes it (its laps numbered plus 100).

Usage: markers_reference.py LOG.log.txt [--obd] [--second LOG2.log.txt] > OUT.json
"""

import json
import math
import statistics
import sys

MARGIN = 1e-6
CAPACITY = 8000
HYSTERESIS = 5.0
SPEED_MARGIN = 1e-9


def time_of_day(text):
    hours, minutes, seconds = int(text[0:2]), int(text[3:5]), int(text[6:8])
    t = hours * 3600.0 + minutes * 60.0 + seconds
    if len(text) > 8 and text[8] == ":":
        t += int(text[9:11]) / 100.0
    return t


def read_log(path):
    points = []
    with open(path, "rb") as f:
        for raw in f.read().decode("cp1252").splitlines():
            fields = raw.split(";")
            if len(fields) < 7 or fields[3] == "ligne depart":
                continue
            channels = {}
            rest = fields[7:]
            for n in range(0, len(rest) - 1, 2):
                channels[int(round(float(rest[n])))] = float(rest[n + 1]) if rest[n + 1] else 0.0
            points.append({
                "f3": float(fields[2]), "t": time_of_day(fields[3]), "x": float(fields[4]),
                "y": float(fields[5]), "gps": float(fields[6]), "obd": channels.get(13, 0.0)})
    return points


def read_laps(path):
    laps = []
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").splitlines()
    for line in lines[1:]:
        if not line.strip():
            continue
        fields = line.split(";")
        laps.append((int(fields[0]), time_of_day(fields[5]), time_of_day(fields[6])))
    return laps


def fixed(value):
    scaled = value * 10000.0
    if not (-9223372036854775808.0 < scaled < 9223372036854775808.0):
        raise OverflowError
    return round(scaled)  # an int; Python rounds halves to even


def radius(ax, ay, bx, by, cx, cy):
    if ax == bx:
        ax -= 0.1
    if bx == cx:
        cx += 0.1
    if ax == cx:
        ax -= 0.1
    if ay == by:
        ay -= 0.1
    if by == cy:
        cy += 0.1
    if ay == cy:
        ay -= 0.1
    try:
        h, g = (ax + bx) / 2, (ay + by) / 2
        m, l = h - (ay - g), g - (h - ax)
        s1 = fixed((g - l) / ((h - 0.1 if h == m else h) - m))
        i1 = fixed(l - m * (s1 / 10000.0))
        v, u = (cx + bx) / 2, (cy + by) / 2
        c2, w = v - (by - u), u - (v - bx)
        s2 = fixed((w - u) / ((c2 + 0.1 if v == c2 else c2) - v))
        i2 = fixed(u - v * (s2 / 10000.0))
        if s1 == s2:
            s1 += 1
        ox = ((i2 - i1) / 10000.0) / ((s1 - s2) / 10000.0)
        oy = (fixed(ox * (s1 / 10000.0)) + i1) / 10000.0
    except OverflowError:
        return math.inf
    return math.sqrt((ax - ox) * (ax - ox) + (ay - oy) * (ay - oy))


def drawing_values(pts):
    min_x = max_x = pts[0]["x"]
    min_y = max_y = pts[0]["y"]
    f3 = [p["f3"] for p in pts]
    for p in pts:
        max_x, max_y = max(max_x, p["x"]), max(max_y, p["y"])
        if p["x"] != 0:
            min_x = min(min_x, p["x"])
        if p["y"] != 0:
            min_y = min(min_y, p["y"])
    width, height = max_x - min_x, max_y - min_y
    scale = min(10000 / width, 8000 / height)
    if width > height:
        off_x, off_y = 0.0, (8000 - scale * height) / 2
    else:
        off_x, off_y = (10000 - scale * width) / 2, 0.0
    return {"minX": min_x, "maxX": max_x, "minY": min_y, "maxY": max_y, "scale": scale,
            "offsetX": off_x, "offsetY": off_y, "field3Min": min(f3), "field3Max": max(f3)}


class Table:
    def __init__(self, start):
        self.start = start
        self.slots = []
        self.full = False

    def open(self, value, where=None):
        if len(self.slots) == CAPACITY:
            self.full = True
            return
        self.slots.append({"value": value, "at": where, "lap": None})

    @property
    def top(self):
        return self.slots[-1]

    def close(self, lap):
        self.top["lap"] = lap
        self.open(self.start)


def lap_of(laps, t):
    found = 0
    for number, start, end in laps:
        if start <= t <= end:
            found = number
    return found


def higher(p, q):
    return p > q


def lower(p, q):
    return p < q


def moved_away(speed, extreme, peak):
    """speed lies 5 km/h or more short of extreme (below a peak, above a low)."""
    return (extreme - speed if peak else speed - extreme) >= HYSTERESIS - SPEED_MARGIN


def falls_away(v, i, last, extreme, peak):
    """From point i on, the speed moves 5 km/h away from extreme before going beyond it."""
    better = higher if peak else lower
    for j in range(i, last + 1):
        if moved_away(v[j], extreme, peak):
            return True
        if better(v[j], extreme):
            return False
    return False


class Rearm:
    """After a close, no extreme is taken until the speed is back 5 km/h from its farthest since."""

    def __init__(self, peak):
        self.peak = peak
        self.farthest = None

    def closed(self, speed):
        self.farthest = speed

    def armed(self, speed):
        if self.farthest is not None:
            self.farthest = min(self.farthest, speed) if self.peak else max(self.farthest, speed)
            if moved_away(self.farthest, speed, self.peak):
                self.farthest = None
        return self.farthest is None


def second_pass(pts, laps, obd, brake, accel):
    n = len(pts)
    u = [0.0] + [p["obd"] if obd else p["gps"] for p in pts]
    t = [0.0] + [p["t"] for p in pts]
    brake.open(u[1], ("2", 1))
    accel.open(u[1], ("2", 1))
    rearm = {True: Rearm(True), False: Rearm(False)}
    for i in range(2, n + 1):
        b_armed = rearm[True].armed(u[i])
        a_armed = rearm[False].armed(u[i])
        if brake.full or accel.full:
            break
        if b_armed and u[i] > u[i - 1] and u[i] > brake.top["value"]:
            brake.top.update(value=u[i], at=("2", i))
        if a_armed and u[i] < u[i - 1] and u[i] < accel.top["value"]:
            accel.top.update(value=u[i], at=("2", i))
        for table, peak in ((brake, True), (accel, False)):
            better = higher if peak else lower
            if not (u[i - 1] == table.top["value"] and better(table.top["value"], u[i])):
                continue
            superseded = False
            j = i + 1
            # A higher speed within the second: the slot takes it and keeps its place.
            while j <= n and t[j] < t[i] + 1.0 - MARGIN and not superseded:
                if better(u[j], table.top["value"]):
                    table.top["value"] = u[j]
                    superseded = True
                j += 1
            if not superseded and falls_away(u, i, n, table.top["value"], peak):
                table.close(lap_of(laps, t[i]))
                rearm[peak].closed(u[i])


def detect(pts, laps, obd, second=None):
    n = len(pts)
    v = [0.0] + [p["obd"] if obd else p["gps"] for p in pts]  # 1-based
    t = [0.0] + [p["t"] for p in pts]
    xy = [None] + [(p["x"], p["y"]) for p in pts]

    k = 1
    if n >= 3:
        median = statistics.median(t[i] - t[i - 1] for i in range(2, n + 1))
        if median > 0:
            k = max(1, min(n, round(1 / median)))
    a = [0.0] * (n + 1)
    for i in range(1 + k, n - k + 1):
        r = radius(*xy[i - k], *xy[i], *xy[i + k])
        if r > 2:
            ms = v[i] * 1000 / 3600
            a[i] = ms * ms / r

    glat, brake, accel = Table(1.0), Table(0.0), Table(1000.0)
    glat.open(0.0, 1)
    brake.open(v[1], 1)
    accel.open(v[1], 1)

    i = 2
    armed = True
    while i <= n - 1 and not glat.full:
        if not armed and a[i] <= 1.0:
            armed = True
        if not armed:
            i += 1
            continue
        if a[i] > glat.top["value"]:
            glat.top.update(value=a[i], at=i)
        elif a[i] < glat.top["value"]:
            superseded = False
            j = i + 1
            while j < n and t[j] <= t[i] + 3 + MARGIN:
                if a[j] > glat.top["value"]:
                    glat.top.update(value=a[j], at=j)
                    i = j
                    superseded = True
                j += 1
            if not superseded:
                glat.close(lap_of(laps, t[i]))
                armed = a[i] <= 1.0
        i += 1

    for table, peak in ((brake, True), (accel, False)):
        better = higher if peak else lower
        rearm = Rearm(peak)
        i = 2
        while i <= n - 1 and not table.full:
            if rearm.armed(v[i]) and better(v[i], v[i - 1]) and better(v[i], table.top["value"]):
                table.top.update(value=v[i], at=i)
            if v[i - 1] == table.top["value"] and better(table.top["value"], v[i]):
                superseded = False
                j = i + 1
                while j <= n and t[j] < t[i] + 0.9 - MARGIN and not superseded:
                    if better(v[j], table.top["value"]):
                        table.top.update(value=v[j], at=j)
                        i = j
                        superseded = True
                    j += 1
                if not superseded and falls_away(v, i, n, table.top["value"], peak):
                    table.close(lap_of(laps, t[i]))
                    rearm.closed(v[i])
            i += 1

    if second is not None:
        pts2, laps2 = second
        second_pass(pts2, laps2, obd, brake, accel)

    xy2 = [None] + [(p["x"], p["y"]) for p in second[0]] if second is not None else None

    def where(at):
        return xy2[at[1]] if isinstance(at, tuple) else xy[at]

    def out(table):
        return {"count": len(table.slots),
                "placed": [{"slot": s + 1, "value": e["value"], "x": where(e["at"])[0], "y": where(e["at"])[1],
                            "lap": e["lap"]} for s, e in enumerate(table.slots) if e["at"] is not None]}

    return {"brake": out(brake), "accel": out(accel), "glat": out(glat), "radiusStep": k}


def main():
    args = sys.argv[1:]
    obd = "--obd" in args
    second = None
    if "--second" in args:
        at = args.index("--second")
        path2 = args[at + 1]
        del args[at:at + 2]
        laps2 = [(number + 100, start, end)
                 for number, start, end in read_laps(path2[:path2.index(".log")] + ".resultat.txt")]
        second = (read_log(path2), laps2)
    path = [x for x in args if not x.startswith("--")][0]
    pts = read_log(path)
    laps = read_laps(path[:path.index(".log")] + ".resultat.txt")
    result = drawing_values(pts)
    result.update(detect(pts, laps, obd, second))
    json.dump(result, sys.stdout, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
