#!/usr/bin/env python3
"""Writes payload_table.csv: data-frame payloads of the sensor-hub chip packed
with struct, and the event values a decoder must give for them (floats of the
scaled values, the accuracy byte where the event keeps one). The chip id is
the frame's; the accuracy is the frame's 2-bit accuracy. Run it again after
changing the vectors; commit both files."""
import csv
import struct

ROWS = []

def row(chip, accuracy, payload, values, note):
    ROWS.append([chip, accuracy, payload.hex(), ' '.join(repr(v) for v in values), note])

def vec3(chip, scale, raw, accuracy, with_bias=False):
    payload = struct.pack('<3h', *raw)
    values = [v * scale for v in raw]
    if with_bias:
        values += [0.0, 0.0, 0.0]
    row(chip, accuracy, payload, values + [accuracy], 'three s16 scaled then the accuracy byte')

vec3(1, 2.0 ** -11, (2048, 0, -2048), 2)
vec3(9, 2.0 ** -11, (1024, -512, 4096), 1)
vec3(3, 2.0 ** -6, (64, -128, 32), 3)
vec3(2, 1 / 16, (160, -16, 0), 0, with_bias=True)

def scalar(chip, scale, raw):
    row(chip, 0, struct.pack('<H', raw), [raw * scale], 'u16 scaled')

scalar(7, 2.0 ** -8, 6400)
scalar(12, 2.0 ** -9, 512)
scalar(21, 2.0 ** -7, 300)

def s24(value):
    return struct.pack('<i', value)[:3]

def quaternion(chip, x, y, z, w, heading, accuracy):
    payload = s24(x) + s24(y) + s24(z) + s24(w) + struct.pack('<h', heading)
    scale = 2.0 ** -22
    row(chip, accuracy, payload, [w * scale, x * scale, y * scale, z * scale, heading * 2.0 ** -6,
                                  accuracy], 'quaternion w x y z then heading and accuracy')

quaternion(11, 0x200000, -0x100000, 0, 0x400000, 64, 2)
quaternion(20, 0, 0, 0x400000, -0x200000, -128, 1)

def activity(raw):
    value = -(raw & 0x7F) if raw & 0x80 else raw & 0x7F
    row(31, 0, bytes([raw]), [value], 'signed 7-bit value')

activity(0x85)
activity(0x05)

with open('payload_table.csv', 'w', newline='') as out:
    writer = csv.writer(out)
    writer.writerow(['chip_id', 'accuracy', 'payload_hex', 'values', 'note'])
    writer.writerows(ROWS)
