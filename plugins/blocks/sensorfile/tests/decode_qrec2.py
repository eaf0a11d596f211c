#!/usr/bin/python3
"""Decodes the data logger's recordings and calibration files that the tests
write into the table they compare against (data/qrec2_written.txt).

Run the tests with QREC2_KEEP_WRITTEN=<folder>, then
    decode_qrec2.py <folder>/* > data/qrec2_written.txt
Each file gives a block headed '== <file name>'. The save date of a
calibration file is left out: the tests compare it with the clock.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', 'sensorfilelib', 'tests'))
from decode_sensor_file import MAGIC, TYPES, Cursor, marker, number  # noqa: E402

CALIBRATION_SIZE = 296
CALIBRATION_PINS = (('3aGain', 9), ('3aOff', 3), ('3mGain', 9), ('3mOff', 3), ('3gGain', 9),
                    ('3gOff', 3))


def calibration_file(cursor):
    cursor.take('6B')
    lines = ['calibration version %d' % cursor.take('H')]
    for pin, count in CALIBRATION_PINS:
        values = [cursor.take('d') for _ in range(count)]
        lines.append('%s %s' % (pin, ' '.join(number(v) for v in values)))
    return lines


def recording(cursor):
    marker(cursor, 0x8034)
    cursor.take('Q6B')
    frequency = cursor.take('d')
    columns = []
    for _ in range(cursor.take('H')):
        _, code = cursor.take('BB')
        name = cursor.take('32s').rstrip(b'\0').decode('ascii')
        columns.append((name, code))
    marker(cursor, 0x8036)
    cursor.take('Q6B')
    calib_version, count = cursor.take('HQ')
    lines = ['frequency %s calib %d entries %d' % (number(frequency), calib_version, count)]
    for _ in range(count):
        name = cursor.take('32s').rstrip(b'\0').decode('ascii')
        code, rows, cols = cursor.take('BBB')
        values = [cursor.take(TYPES[code][1]) for _ in range(rows * cols)]
        lines.append('entry %s %dx%d %s' % (name, rows, cols,
                                           ' '.join(number(v) for v in values)))
    lines.append('columns ' + ' '.join('%s:%s' % (name, TYPES[code][0])
                                       for name, code in columns))
    marker(cursor, 0x8035)
    width = struct.calcsize('>' + ''.join(TYPES[code][1] for _, code in columns))
    while cursor.left() >= width:
        lines.append('record ' + ' '.join(number(cursor.take(TYPES[code][1]))
                                          for _, code in columns))
    return lines


def main(paths):
    for path in paths:
        with open(path, 'rb') as source:
            cursor = Cursor(source.read())
        print('== ' + os.path.basename(path))
        magic = struct.unpack_from('>3I', cursor.content, 0) if cursor.left() >= 12 else ()
        if magic != MAGIC and cursor.left() == CALIBRATION_SIZE:
            lines = calibration_file(cursor)
        else:
            lines = recording(cursor)
        print('\n'.join(lines))


if __name__ == '__main__':
    main(sys.argv[1:])
