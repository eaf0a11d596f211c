#!/usr/bin/env python3
"""Writes payload_table.csv: data-frame payloads of the radio pods packed with
struct from the words each pod sends, and the values a pod block must decode
from them. Run it again after changing the vectors; commit both files."""
import csv
import struct

def trunc16(value):
    # Integer division by 16 that truncates toward zero.
    return int(value / 16)

def gen2(slot, frame, words, button, battery):
    acc1, acc2, acc0, mag0, mag1, mag2 = words
    payload = struct.pack('>BHHHHHHHB', slot, frame, acc1 & 0xFFFF, acc2 & 0xFFFF, acc0 & 0xFFFF,
                          mag0 & 0xFFFF, mag1 & 0xFFFF, mag2 & 0xFFFF, button | battery << 1)
    b = payload
    u16 = lambda i: struct.unpack('>H', b[i:i + 2])[0]
    acc = (-u16(7), u16(3), -((b[5] & 0x0F) * 256 + b[6]))
    mag = (u16(9), -u16(11), -u16(13))
    return payload, acc, mag, (0, 0, 0), (battery + 1) * 12.5

def gen4(slot, frame, words, button, battery):
    payload = struct.pack('>BH9hB', slot, frame, *words, button | battery << 1)
    w = struct.unpack('>9h', payload[3:21])
    b = payload
    acc = (-trunc16(w[1]), trunc16(w[0]), -trunc16(w[2]))
    mag = ((b[9] & 0x0F) * 256 + b[10], -((b[11] & 0x0F) * 256 + b[12]), (b[13] & 0x0F) * 256 + b[14])
    gyro = (-w[6], -w[7], w[8])
    return payload, acc, mag, gyro, battery

def gen3(early):
    def encode(slot, frame, words, button, battery):
        payload = struct.pack('>BH9hB', slot, frame, *words, button | battery << 1)
        w = struct.unpack('>9h', payload[3:21])
        if early:
            acc = (trunc16(w[1]), -trunc16(w[0]), -trunc16(w[2]))
            mag = (-w[4], w[3], w[5])
            gyro = (-w[7], w[6], w[8])
        else:
            acc, mag, gyro = w[0:3], w[3:6], w[6:9]
        return payload, acc, mag, gyro, battery
    return encode

CASES = [
    # generation, layout, slot, frame, words, button, battery code
    (2, '', 0, 1, [100, 0x123, 200, 300, 400, 500], 0, 3),
    (2, '', 5, 65535, [0xFFFF, 0xF123, 0, 0x0FFF, 1, 0x8000], 1, 7),
    (4, '', 1, 2, [-8, 32, -32768, 0x0123, 0x0456, 0x0789, 10, -20, 30], 1, 5),
    (4, '', 15, 0, [17, -17, 15, -3841, 0x7FFF, -1, -32768, 32767, 0], 0, 0),
    (3, 'early', 0, 7, [-17, 33, 16, 1, -2, 3, 4, -5, 6], 0, 2),
    (3, 'current', 2, 40000, [-17, 33, 16, 1, -2, 3, 4, -5, 6], 1, 6),
]

ENCODERS = {(2, ''): gen2, (4, ''): gen4, (3, 'early'): gen3(True), (3, 'current'): gen3(False)}

with open('payload_table.csv', 'w', newline='') as out:
    table = csv.writer(out)
    table.writerow(['generation', 'layout', 'slot', 'frame', 'words', 'button', 'battery',
                    'payload', 'acc', 'mag', 'gyro', 'batteryValue'])
    for generation, layout, slot, frame, words, button, battery in CASES:
        payload, acc, mag, gyro, level = ENCODERS[(generation, layout)](slot, frame, words, button,
                                                                         battery)
        join = lambda values: ' '.join(str(v) for v in values)
        table.writerow([generation, layout, slot, frame, join(words), button, battery,
                        payload.hex(), join(acc), join(mag), join(gyro), level])
