#!/usr/bin/python3
"""Writes the data logger recordings that the replay tests load into
data/qrec2/, built with the sensor file layout of
../../sensorfilelib/tests/make_sensor_fixtures.py. Run it again after
changing a fixture and commit data/qrec2/.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', 'sensorfilelib', 'tests'))
from make_sensor_fixtures import DATA, calibration, header, marker, write_fixtures  # noqa: E402

UINT16, INT16, UINT8 = 13, 14, 11
OLDER_USHORT, OLDER_SHORT, OLDER_BOOL = 4, 5, 10
FORMATS = {UINT16: 'H', INT16: 'h', UINT8: 'B', OLDER_USHORT: 'H', OLDER_SHORT: 'h',
           OLDER_BOOL: 'B', 12: 'b'}
SIZES = {'H': 2, 'h': 2, 'B': 1, 'b': 1}
IDENTITY = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0]


def columns(gyro=False, count=UINT16, sensor=INT16, info=UINT8, names=None):
    sensors = ['ACCX', 'ACCY', 'ACCZ', 'MAGX', 'MAGY', 'MAGZ']
    if gyro:
        sensors += ['GYRX', 'GYRY', 'GYRZ']
    result = [('COUNT', count)] + [(name, sensor) for name in sensors] + [('INFO', info)]
    if names:
        result = [(names.get(name, name), code) for name, code in result]
    return result


def recording(cols, records, entries=(), frequency=100.0, calib_version=2, cut=0):
    """records: one list of values per record, in column order; cut drops
    that many bytes from the end."""
    out = header([(name, code, SIZES[FORMATS[code]]) for name, code in cols], frequency)
    out += calibration(list(entries), version=calib_version)
    out += marker(DATA, 0x0100)
    layout = '>' + ''.join(FORMATS[code] for _, code in cols)
    for values in records:
        out += struct.pack(layout, *values)
    return out[:len(out) - cut] if cut else out


def record(count, base=1, gyro=False, info=0):
    sensors = [base + i for i in range(9 if gyro else 6)]
    return [count] + sensors + [info]


def entry(name, rows, cols, first):
    return (name, 'd', rows, cols, [float(first + i) for i in range(rows * cols)])


SENSOR_ENTRIES = [entry('AccGain', 3, 3, 1), entry('AccOffset', 1, 3, 10),
                  entry('MagGain', 3, 3, 13), entry('MagOffset', 1, 3, 22)]
GYRO_ENTRIES = [entry('GyrGain', 3, 3, 25), entry('GyrOffset', 1, 3, 34)]
# The same 24 values in entries of other names and shapes.
RENAMED_ENTRIES = [entry('a', 2, 6, 1), entry('b', 1, 3, 13), entry('c', 3, 2, 16),
                   entry('d', 1, 3, 22)]
# Four entries with 8 values in all: the accelerometer gain is not filled.
SHORT_ENTRIES = [entry('AccGain', 1, 2, 1), entry('AccOffset', 1, 2, 3),
                 entry('MagGain', 1, 2, 5), entry('MagOffset', 1, 2, 7)]

OLDER = dict(count=OLDER_USHORT, sensor=OLDER_SHORT, info=OLDER_BOOL)

FIXTURES = {
    'cols8.qrec': recording(columns(), [record(10, info=3), record(11, base=-5, info=255)]),
    'cols11.qrec': recording(columns(gyro=True), [record(7, gyro=True, info=1)],
                             SENSOR_ENTRIES + GYRO_ENTRIES, frequency=200.0),
    'entries4.qrec': recording(columns(), [record(1)], SENSOR_ENTRIES),
    'renamed.qrec': recording(columns(), [record(1)], RENAMED_ENTRIES),
    'short_entries.qrec': recording(columns(), [record(1)], SHORT_ENTRIES),
    'gyro_entries4.qrec': recording(columns(gyro=True), [record(1, gyro=True)], SENSOR_ENTRIES),
    'entries5.qrec': recording(columns(), [record(1)],
                               SENSOR_ENTRIES + [entry('Extra', 1, 1, 0)]),
    'count_lower.qrec': recording(columns(names={'COUNT': 'count'}), [record(1)]),
    'info_int8.qrec': recording(columns(info=12), [record(1)]),
    'older_v1.qrec': recording(columns(**OLDER), [record(4, info=1)], calib_version=1),
    'older_v2.qrec': recording(columns(**OLDER), [record(4, info=1)], calib_version=2),
    'frequency0.qrec': recording(columns(), [record(5), record(6)], frequency=0.0),
    'cut.qrec': recording(columns(), [record(1), record(2), record(3)], cut=5),
}


if __name__ == '__main__':
    write_fixtures(FIXTURES, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data',
                                          'qrec2'))
