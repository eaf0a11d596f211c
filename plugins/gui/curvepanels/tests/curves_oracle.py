#!/usr/bin/python3
"""Writes data/curves_oracle.txt, the expected layout of the curves scene.

Run by hand after changing a case; the table is committed and the tests read
it without Python. Each line: case, key, then blank-separated values.

The plot area is 200 x 100 scene units. A window shows sample indices
x_min .. x_min + x_range and values lo .. hi. A value v at index x is drawn at
scene (x * sx, -v * sy), sx = 200 / x_range, sy = 100 / (hi - lo). The y axis
stands at the scene x of index 0 when 0 is inside the window, else at the
nearer edge; the x axis at the scene y of value 0 when 0 is inside the
window, else along the nearer (bottom or top) edge.
"""

import os

LX, LY = 200.0, 100.0


def labels(lo, hi, count):
    return ["%.4g" % (lo + (hi - lo) * k / (count - 1)) for k in range(count)]


def window(name, x_min, x_range, lo, hi, x_ticks=5, y_ticks=9, probes=()):
    rows = []
    sx = LX / x_range
    sy = LY / (hi - lo) if hi > lo else None
    left = x_min * sx
    if x_min < 0 < x_min + x_range:
        y_axis_x = 0.0
    elif x_min >= 0:
        y_axis_x = left
    else:
        y_axis_x = left + LX
    rows.append((name, "xaxis.x", [left]))
    rows.append((name, "yaxis.x", [y_axis_x]))
    rows.append((name, "grid.x", [left]))
    rows.append((name, "xlabels", labels(x_min, x_min + x_range, x_ticks)))
    if sy is None:
        rows.append((name, "ylayout", ["skipped"]))
        return rows
    bottom = -lo * sy  # scene y of the lowest value shown
    top = -hi * sy
    if lo < 0 < hi:
        x_axis_y = 0.0
    elif lo >= 0:
        x_axis_y = bottom
    else:
        x_axis_y = top
    rows.append((name, "yaxis.y", [bottom]))
    rows.append((name, "xaxis.y", [x_axis_y]))
    rows.append((name, "grid.y", [top]))
    rows.append((name, "scene", [left - 15, top - 15, LX + 30, LY + 30]))
    rows.append((name, "scale", [sx, sy]))
    rows.append((name, "ylabels", labels(lo, hi, y_ticks)))
    for i, (px, py) in enumerate(probes):
        rows.append((name, "probe%d" % i, [px, py, x_min + px / sx - left / sx, -py / sy]))
    return rows


def main():
    rows = []
    # Autoscaled, one curve of capacity 100 holding -2 .. 3.
    rows += window("autoscaled", 0, 100, -2, 3,
                   probes=[(0, 40), (100, 0), (200, -60), (50, 10)])
    # Autoscaled, constant data: the vertical window stays empty.
    rows += window("constant", 0, 100, 0, 0)
    # Fixed window, Min equal to Max.
    rows += window("flat", 0, 100, 2, 2)
    # Fixed windows around, above and below 0.
    rows += window("around", 0, 100, -1, 1, probes=[(100, -25), (0, 50)])
    rows += window("above", 0, 100, 2, 5, probes=[(0, -100)])
    rows += window("below", 0, 100, -5, -2, probes=[(200, 100)])
    # Tick labels after lowering the y ticks from 9 to 5.
    rows.append(("ticks", "ylabels", labels(-2, 3, 5)))

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "curves_oracle.txt")
    with open(path, "w") as out:
        out.write("# written by curves_oracle.py; case key values...\n")
        for name, key, values in rows:
            text = " ".join(v if isinstance(v, str) else repr(float(v)) for v in values)
            out.write("%s %s %s\n" % (name, key, text))


if __name__ == "__main__":
    main()
