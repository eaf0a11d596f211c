#!/usr/bin/python3
"""Writes tmbl2bt_decode_table.csv: 16-byte payloads of a generation-2
Bluetooth pod packed with struct, and the pin values the block must decode
from them (battery as the raw code). Run it again after changing the cases;
commit both."""
import csv
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# name, counter, the six 16-bit words after the counter, status byte
CASES = [
    ('words_and_status_0b', 250, [0x0100, 0x1234, 0x0002, 0x0005, 0x0006, 0x0007], 0x0B),
    ('extremes', 7, [0x8000, 0xAFFF, 0xFFFF, 0xFFFF, 0x0000, 0x8000], 0x0E),
    ('zero', 65535, [0, 0, 0, 0, 0, 0], 0x00),
    ('upper_status_bits', 1, [1, 2, 3, 4, 5, 6], 0xF1),
]


def decode(payload):
    u16 = lambda at: struct.unpack('>H', payload[at:at + 2])[0]
    acc = (-u16(7), u16(3), -((payload[5] & 0x0F) * 256 + payload[6]))
    mag = (u16(9), -u16(11), -u16(13))
    status = payload[15]
    return acc, mag, status & 1, (status >> 1) & 7


with open(os.path.join(HERE, 'tmbl2bt_decode_table.csv'), 'w', newline='') as out:
    table = csv.writer(out)
    table.writerow(['name', 'payload', 'acc', 'mag', 'button', 'battery'])
    for name, counter, words, status in CASES:
        payload = struct.pack('>BH6HB', 0, counter, *words, status)
        assert len(payload) == 16
        acc, mag, button, battery = decode(payload)
        join = lambda values: ' '.join(str(v) for v in values)
        table.writerow([name, payload.hex(), join(acc), join(mag), button, battery])
