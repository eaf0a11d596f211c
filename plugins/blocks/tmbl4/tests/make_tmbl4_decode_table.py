#!/usr/bin/python3
"""Writes tmbl4_decode_table.csv: 22-byte data-frame payloads of a
generation-4 pod packed with struct, and the pin values the Tumblet 4 block
must decode from them. Run it again after changing the cases; commit both."""
import csv
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# name, acc y x z (signed), mag x y z (raw words), gyro x y z (signed), status
CASES = [
    ('acc_truncation', (-8, 32, -32768), (0, 0, 0), (0, 0, 0), 0x00),
    ('acc_negative_y', (-24, -17, 17), (0, 0, 0), (0, 0, 0), 0x00),
    ('mag_twelve_bits', (0, 0, 0), (0xFABC, 0x0123, 0xF001), (0, 0, 0), 0x00),
    ('gyro_extremes', (0, 0, 0), (0, 0, 0), (-32768, 32767, -32768), 0x0F),
    ('status_0f', (16, 16, 16), (1, 2, 3), (1, 2, 3), 0x0F),
    ('status_upper_bits', (0, 0, 0), (0, 0, 0), (0, 0, 0), 0xF4),
]


def trunc16(value):
    return int(value / 16)


def decode(payload):
    s16 = lambda at: struct.unpack('>h', payload[at:at + 2])[0]
    u12 = lambda at: (payload[at] & 0x0F) * 256 + payload[at + 1]
    acc = (-trunc16(s16(5)), trunc16(s16(3)), -trunc16(s16(7)))
    mag = (u12(9), -u12(11), u12(13))
    gyro = (-s16(15), -s16(17), s16(19))
    status = payload[21]
    return acc, mag, gyro, status & 1, (((status >> 1) & 7) + 1) * 12.5


with open(os.path.join(HERE, 'tmbl4_decode_table.csv'), 'w', newline='') as out:
    table = csv.writer(out, lineterminator='\n')
    table.writerow(['name', 'payload', 'acc', 'mag', 'gyro', 'button', 'battery'])
    for name, acc, mag, gyro, status in CASES:
        payload = struct.pack('>BH3h3H3hB', 0, 1, *acc, *mag, *gyro, status)
        assert len(payload) == 22
        values = decode(payload)
        join = lambda values: ' '.join(str(v) for v in values)
        table.writerow([name, payload.hex()] + [join(v) for v in values[:3]] + list(values[3:]))
