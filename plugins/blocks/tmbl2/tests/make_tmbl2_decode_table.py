#!/usr/bin/python3
"""Writes tmbl2_decode_table.csv: 16-byte data-frame payloads of a
generation-2 pod packed with struct, and the pin values the Tumblet 2 block
must decode from them. Run it again after changing the cases; commit both."""
import csv
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# name, slot, frame, the six 16-bit words after the frame number, status byte
CASES = [
    ('mixed', 0, 1, [100, 0x0123, 200, 300, 400, 500], 0x06),
    ('unsigned_element_1', 0, 2, [0xFFFF, 0, 0, 0, 0, 0], 0x00),
    ('twelve_bit_element_2', 0, 3, [0, 0xF123, 0, 0, 0, 0], 0x00),
    ('extremes', 0, 4, [0x8000, 0x0FFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF], 0x0F),
    ('status_0f', 0, 5, [1, 2, 3, 4, 5, 6], 0x0F),
    ('status_00', 0, 6, [1, 2, 3, 4, 5, 6], 0x00),
    ('status_upper_bits', 0, 7, [0, 0, 0, 0, 0, 0], 0xF4),
]


def decode(payload):
    u16 = lambda at: struct.unpack('>H', payload[at:at + 2])[0]
    acc = (-u16(7), u16(3), -((payload[5] & 0x0F) * 256 + payload[6]))
    mag = (u16(9), -u16(11), -u16(13))
    status = payload[15]
    return acc, mag, status & 1, (((status >> 1) & 7) + 1) * 12.5


with open(os.path.join(HERE, 'tmbl2_decode_table.csv'), 'w', newline='') as out:
    table = csv.writer(out)
    table.writerow(['name', 'payload', 'acc', 'mag', 'button', 'battery'])
    for name, slot, frame, words, status in CASES:
        payload = struct.pack('>BH6HB', slot, frame, *words, status)
        assert len(payload) == 16
        acc, mag, button, battery = decode(payload)
        join = lambda values: ' '.join(str(v) for v in values)
        table.writerow([name, payload.hex(), join(acc), join(mag), button, battery])
