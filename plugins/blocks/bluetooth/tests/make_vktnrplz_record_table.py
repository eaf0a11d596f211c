#!/usr/bin/python3
"""Writes vktnrplz_record_table.csv: 29-byte VKTNRPLz payloads packed with
struct and the 51-byte record the block publishes for each, as the second
frame after a start (frame count = its counter, one battery sample).
Run it again after changing the cases; commit both."""
import csv
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# name, frequency, counter, W1..W9, 24-bit value, status byte
CASES = [
    ('count_400_at_200', 200, 400, [1, 2, 3, 4, 5, 6, 7, 8, 9], 0x000001, 0x00),
    ('negative_24_bit', 100, 7, [0x1234, 0xABCD, 0, 0xFFFF, 0x8000, 0x7FFF, 1, 0x0100, 0x00FF],
     0xFFFFFE, 0x0F),
    ('button_and_battery_3', 25, 65535, [0] * 9, 0x7FFFFF, 0x07),
    ('upper_status_bits', 150, 2, [0xFEDC] * 9, 0x800000, 0xF2),
]


def payload(counter, words, wide, status):
    body = struct.pack('>BH9H', 0x5A, counter, *words)
    body += wide.to_bytes(3, 'big') + bytes([0xA1, 0xB2, 0xC3, 0xD4]) + bytes([status])
    assert len(body) == 29
    return body


def record(frequency, count, data):
    words = [struct.unpack('>H', data[3 + 2 * i:5 + 2 * i])[0] for i in range(9)]
    wide = int.from_bytes(data[21:24], 'big', signed=True)
    status = data[28]
    battery = (((status >> 1) & 7) + 1) * 12.5
    out = struct.pack('<BHBI', 0x05, frequency & 0xFFFF, 0x19, count)
    for i, word in enumerate(words):
        out += struct.pack('<BH', 0x25 + 0x10 * i, word)
    out += struct.pack('<BiBBBd', 0xB9, wide, 0xC1, status & 1, 0xDD, battery)
    assert len(out) == 51
    return out


with open(os.path.join(HERE, 'vktnrplz_record_table.csv'), 'w', newline='') as out:
    table = csv.writer(out)
    table.writerow(['name', 'frequency', 'payload', 'record', 'time'])
    for name, frequency, counter, words, wide, status in CASES:
        data = payload(counter, words, wide, status)
        table.writerow([name, frequency, data.hex(), record(frequency, counter, data).hex(),
                        repr(counter / frequency)])
