#!/usr/bin/env python3
"""Writes selftest_table.csv: the expected self-test shift of each motion
sensor shift code, floor(2620 * 1.01 ** (code - 1)), 0 for the missing code
0. Run it again after changing the codes; commit both files."""
import csv
import math

CODES = [0, 1, 2, 50, 100, 128, 200, 254, 255]

with open('selftest_table.csv', 'w', newline='') as out:
    writer = csv.writer(out, lineterminator='\n')
    writer.writerow(['code', 'shift'])
    for code in CODES:
        writer.writerow([code, 0 if code == 0 else math.floor(2620 * 1.01 ** (code - 1))])
