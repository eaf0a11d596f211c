#!/usr/bin/python3
"""Writes TriggeredData.table: random data and trigger streams, pass by pass,
with the value FilterTriggeredData must send, interpolated by numpy.interp.

Each line is one pass of a sequence (case "s<k>_p<nn>"):
data value, data time, trigger value, trigger time -> out value, out time.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np
from oracle_table import write_table

rng = np.random.default_rng(20261217)
cases = []
for seq in range(4):
    width = int(rng.integers(1, 4))
    t = float(rng.uniform(0.0, 10.0))
    previous = None  # (time, value) of the pass just before
    for p in range(12):
        has_data = rng.random() > 0.15
        trigger = rng.random() > 0.3
        data = rng.normal(0.0, 100.0, (1, width)) if has_data else None
        if has_data:
            t += float(rng.uniform(0.01, 2.0))
        data_time = t if has_data else None
        trigger_time = None
        out = None
        out_time = None
        if trigger:
            if previous is not None and has_data:
                # Mostly inside [previous time, current time], sometimes outside.
                lo, hi = previous[0] - 0.5, t + 0.5
                if rng.random() < 0.8:
                    lo, hi = previous[0], t
                trigger_time = float(rng.uniform(lo, hi))
            else:
                trigger_time = t + float(rng.uniform(-1.0, 1.0))
            if has_data and previous is not None and previous[0] <= trigger_time <= t:
                out = np.array([[np.interp(trigger_time, [previous[0], t],
                                           [previous[1][0, j], data[0, j]])
                                 for j in range(width)]])
                out_time = trigger_time
        previous = (t, data) if has_data else None
        cases.append(("FilterTriggeredData", "s%d_p%02d" % (seq, p),
                      [data, data_time, np.ones((1, 2)) if trigger else None, trigger_time],
                      [out, out_time]))

write_table(os.path.join(HERE, "TriggeredData.table"), os.path.basename(__file__), cases)
