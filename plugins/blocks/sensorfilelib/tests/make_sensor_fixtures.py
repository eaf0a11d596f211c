#!/usr/bin/python3
"""Writes the binary sensor file fixtures of the format tests into data/.

Built from the layout alone: markers, header, calibration sections (current
and legacy layouts) and the data marker, big-endian unless a fixture says
otherwise. Run it again after changing a fixture and commit data/.
"""
import os
import struct

MAGIC = (0xAF243246, 0x56FE1289, 0x9078BC29)
HEADER, CALIB, DATA = 0x8034, 0x8036, 0x8035
DATE = (15, 3, 2017, 9, 5, 0)


def marker(section, version, order='>'):
    return struct.pack(order + 'IIIHH', *MAGIC, section, version)


def date_bytes(day, month, year, hour, minute, second, order='>'):
    if order == '>':
        return bytes([day, month, year - 2000, hour, minute, second])
    # Little-endian files swap the bytes of each pair.
    return bytes([month, day, hour, year - 2000, second, minute])


def name_field(name):
    return name.encode('ascii')[:32].ljust(32, b'\0')


def header(columns, frequency=200.0, date=DATE, order='>', version=0x0101):
    """columns: (name, type code, size) triples."""
    out = marker(HEADER, version, order)
    out += struct.pack(order + 'Q', 40 + 34 * len(columns))
    out += date_bytes(*date, order=order)
    if version == 0x0100:
        out += struct.pack(order + 'H', int(frequency + 0.5))
    else:
        out += struct.pack(order + 'd', frequency)
    out += struct.pack(order + 'H', len(columns))
    for name, code, size in columns:
        out += struct.pack('BB', size, code) + name_field(name)
    return out


def calibration(entries, date=DATE, version=2, order='>'):
    """Current layout; entries: (name, 'd' or 'i', rows, cols, values row by row)."""
    size = 32
    body = b''
    for name, kind, rows, cols, values in entries:
        element = 8 if kind == 'd' else 4
        size += len(name) + 3 + rows * cols * element
        body += name_field(name)
        body += struct.pack('BBB', 9 if kind == 'd' else 7, rows, cols)
        body += struct.pack(order + kind * len(values), *values)
    return (marker(CALIB, 0x0200, order) + struct.pack(order + 'Q', size)
            + date_bytes(*date, order=order) + struct.pack(order + 'HQ', version, len(entries))
            + body)


def legacy_calibration(values, form=0x0101, date=DATE, version=1):
    """Legacy layout, big-endian: the doubles alone."""
    out = marker(CALIB, form) + struct.pack('>Q', 32 + 8 * len(values))
    out += date_bytes(*date)
    out += struct.pack('>B' if form == 0x0100 else '>H', version)
    return out + struct.pack('>' + 'd' * len(values), *values)


def bcd(value):
    return (value // 10) << 4 | value % 10


def word_swapped(value):
    """Four 16-bit words, most significant first, each little-endian."""
    bits = struct.unpack('>Q', struct.pack('>d', value))[0]
    words = [(bits >> shift) & 0xFFFF for shift in (48, 32, 16, 0)]
    return b''.join(struct.pack('<H', word) for word in words)


def calibration_8101(blocks, date=(15, 3, 2017, 9, 5, 7), version=1):
    """Format 0x8101: little-endian body, BCD date, gains stored by columns."""
    values = []
    for index, block in enumerate(blocks):
        if index % 2 == 0:  # a 3 x 3 gain, given row by row
            values += [block[row * 3 + col] for col in range(3) for row in range(3)]
        else:
            values += block
    day, month, year, hour, minute, second = date
    out = marker(CALIB, 0x8101) + struct.pack('<Q', 32 + 8 * len(values))
    out += bytes(bcd(v) for v in (month, day, hour, year - 2000, second, minute))
    out += struct.pack('<H', version)
    return out + b''.join(word_swapped(v) for v in values)


IDENTITY = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0]
AX_T = [('ax', 8, 4), ('t', 9, 8)]

FIXTURES = {
    'header_empty.bin': header([]),
    'header_ax_t.bin': header(AX_T),
    'header_date_zero.bin': header([], date=(0, 0, 2017, 10, 20, 30)),
    'header_date_impossible.bin': header([], date=(31, 2, 2017, 10, 20, 30)),
    'header_hour_24.bin': header([], date=(1, 2, 2017, 24, 0, 0)),
    'calib_gain_offset.bin': calibration([
        ('Gain1', 'd', 3, 3, IDENTITY),
        ('Offset1', 'i', 1, 3, [-1, 0, 70000])]),
    'little_endian.bin': header(AX_T, frequency=50.0, order='<')
    + calibration([('Gain1', 'd', 1, 2, [0.5, -2.0])], order='<')
    + marker(DATA, 0x0100, '<'),
    'legacy_12.bin': legacy_calibration([float(v) for v in range(1, 13)]),
    'legacy_10.bin': legacy_calibration([float(v) for v in range(1, 11)]),
    'legacy_40.bin': legacy_calibration([float(v) for v in range(1, 41)])
    + marker(DATA, 0x0100),
    'format_0100.bin': header(AX_T, frequency=99.5, version=0x0100)
    + legacy_calibration([float(v) for v in range(1, 13)], form=0x0100, version=3)
    + marker(DATA, 0x0100),
    'legacy_8101.bin': calibration_8101([
        IDENTITY, [1.0, 2.0, 3.0],
        [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0], [4.0, 5.0, 6.0]]),
}


def write_fixtures(fixtures, folder):
    os.makedirs(folder, exist_ok=True)
    for name, content in sorted(fixtures.items()):
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(content)


if __name__ == '__main__':
    write_fixtures(FIXTURES, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'data'))
