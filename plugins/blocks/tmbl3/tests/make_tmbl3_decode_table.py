#!/usr/bin/python3
"""Writes tmbl3_decode_table.csv: 22-byte data-frame payloads of a
generation-3 pod packed with struct, the firmware that sends them, and the
samples the Tumblet 3 blocks must decode from them. Firmware 1.x with x below
15 sends the early layout. Run it again after changing the cases; commit
both."""
import csv
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# name, firmware major, minor, nine words w0..w8, status byte
CASES = [
    ('early_acc_words', 1, 14, (-17, 256, 32, 0, 0, 0, 0, 0, 0), 0x00),
    ('early_acc_x_from_w1', 1, 14, (0, -17, 0, 0, 0, 0, 0, 0, 0), 0x00),
    ('early_acc_y_from_w0', 1, 14, (-17, 0, 0, 0, 0, 0, 0, 0, 0), 0x00),
    ('early_mag_gyro', 1, 14, (0, 0, 0, 1, -2, 3, 4, -5, 6), 0x0F),
    ('early_extremes', 1, 0, (-32768, 32767, -32768, -32768, 32767, 32767, -32768, 32767, -1), 0x0F),
    ('current_1_15', 1, 15, (-17, 256, 32, 1, -2, 3, 4, -5, 6), 0x00),
    ('current_2_0', 2, 0, (-17, 256, 32, 1, -2, 3, 4, -5, 6), 0x0F),
    ('current_extremes', 3, 1, (-32768, 32767, 0, -1, 1, -32768, 32767, 0, -2), 0x04),
]


def trunc16(value):
    # Integer division by 16 that truncates toward zero.
    return int(value / 16)


def decode(payload, early):
    w = struct.unpack('>9h', payload[3:21])
    if early:
        acc = (trunc16(w[1]), -trunc16(w[0]), -trunc16(w[2]))
        mag = (-w[4], w[3], w[5])
        gyro = (-w[7], w[6], w[8])
    else:
        acc, mag, gyro = w[0:3], w[3:6], w[6:9]
    status = payload[21]
    return acc, mag, gyro, status & 1, (((status >> 1) & 7) + 1) * 12.5


with open(os.path.join(HERE, 'tmbl3_decode_table.csv'), 'w', newline='') as out:
    table = csv.writer(out, lineterminator='\n')
    table.writerow(['name', 'major', 'minor', 'payload', 'acc', 'mag', 'gyro', 'button',
                    'battery'])
    for name, major, minor, words, status in CASES:
        payload = struct.pack('>BH9hB', 0, 1, *words, status)
        assert len(payload) == 22
        early = major == 1 and minor < 15
        values = decode(payload, early)
        join = lambda values: ' '.join(str(v) for v in values)
        table.writerow([name, major, minor, payload.hex()] + [join(v) for v in values[:3]] +
                       list(values[3:]))
