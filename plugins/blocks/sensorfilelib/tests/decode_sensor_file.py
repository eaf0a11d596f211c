#!/usr/bin/python3
"""Decodes a big-endian binary sensor file into the table the reader tests
compare against.

The table of data/written_recording.txt came from the file the writer test
writes: run the tests with SENSOR_KEEP_WRITTEN=<folder>, then
    decode_sensor_file.py <folder>/written_recording.bin > data/written_recording.txt
Calibration files (no header section, no data) are decoded too; only the
current calibration layout is.
"""
import struct
import sys

MAGIC = (0xAF243246, 0x56FE1289, 0x9078BC29)
TYPES = {  # code: (name, struct format)
    2: ('unsigned char', 'B'), 3: ('signed char', 'b'), 4: ('unsigned short', 'H'),
    5: ('short', 'h'), 6: ('uint32', 'I'), 7: ('int32', 'i'), 8: ('float', 'f'),
    9: ('double', 'd'), 10: ('bool', 'B'), 11: ('uint8', 'B'), 12: ('int8', 'b'),
    13: ('uint16', 'H'), 14: ('int16', 'h'), 15: ('uint64', 'Q'), 16: ('int64', 'q'),
    17: ('uint32', 'I'), 18: ('int32', 'i'),
}


class Cursor:
    def __init__(self, content):
        self.content = content
        self.at = 0

    def take(self, fmt):
        values = struct.unpack_from('>' + fmt, self.content, self.at)
        self.at += struct.calcsize('>' + fmt)
        return values if len(values) > 1 else values[0]

    def left(self):
        return len(self.content) - self.at


def number(value):
    return '%.15g' % value


def date(cursor):
    day, month, year, hour, minute, second = cursor.take('6B')
    return '%04d-%02d-%02d %02d:%02d:%02d' % (year + 2000, month, day, hour, minute, second)


def marker(cursor, expected):
    *magic, section, version = cursor.take('3IHH')
    assert tuple(magic) == MAGIC and section == expected, 'not the expected marker'
    return version


def main(path):
    with open(path, 'rb') as source:
        cursor = Cursor(source.read())
    lines = []
    columns = []
    *_, first, _ = struct.unpack_from('>3IHH', cursor.content, 0)
    # A calibration file starts with its calibration section.
    if first == 0x8034:
        version = marker(cursor, 0x8034)
        size = cursor.take('Q')
        when = date(cursor)
        frequency = cursor.take('d')
        lines.append('header %04x size %d date %s frequency %s' % (version, size, when,
                                                                    number(frequency)))
        for _ in range(cursor.take('H')):
            width, code = cursor.take('BB')
            name = cursor.take('32s').rstrip(b'\0').decode('ascii')
            columns.append(code)
            lines.append('column %s %s %d' % (name, TYPES[code][0], width))

    version = marker(cursor, 0x8036)
    size = cursor.take('Q')
    when = date(cursor)
    calib_version, count = cursor.take('HQ')
    lines.append('calib %04x size %d date %s version %d entries %d' % (
        version, size, when, calib_version, count))
    for _ in range(count):
        name = cursor.take('32s').rstrip(b'\0').decode('ascii')
        code, rows, cols = cursor.take('BBB')
        values = [cursor.take('d' if code == 9 else 'i') for _ in range(rows * cols)]
        lines.append('entry %s %s %dx%d %s' % (name, TYPES[code][0], rows, cols,
                                              ' '.join(number(v) for v in values)))

    if cursor.left() == 0:
        print('\n'.join(lines))
        return
    lines.append('data %04x' % marker(cursor, 0x8035))
    while cursor.left() > 0:
        row = []
        for code in columns:
            value = cursor.take(TYPES[code][1])
            row.append(number(value & 1 if code == 10 else value))
        lines.append('row ' + ' '.join(row))
    print('\n'.join(lines))


if __name__ == '__main__':
    main(sys.argv[1])
