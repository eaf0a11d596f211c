#!/usr/bin/env python3
"""Writes payload_table.csv: data-frame payloads of the sensor-hub chip packed
with struct, and the event payload a decoder must give for them, as fields
"kind@offset=value" (f: 32-bit float, u8: byte, s32 and u32: 32-bit). The
chip id is the frame's; the accuracy is the frame's 2-bit accuracy. Run it
again after changing the vectors; commit both files."""
import csv
import struct

ROWS = []

def row(chip, accuracy, payload, fields, note):
    text = ' '.join('%s@%d=%r' % field for field in fields)
    ROWS.append([chip, accuracy, payload.hex(), text, note])

def floats(values, start=0):
    return [('f', start + 4 * i, float(v)) for i, v in enumerate(values)]

def vec3(chip, scale, raw, accuracy, with_bias=False, accuracy_at=24):
    payload = struct.pack('<3h', *raw)
    values = [v * scale for v in raw]
    if with_bias:
        values += [0.0, 0.0, 0.0]
    row(chip, accuracy, payload, floats(values) + [('u8', accuracy_at, accuracy)],
        'three s16 scaled then the accuracy byte')

vec3(1, 2.0 ** -11, (2048, 0, -2048), 2)
vec3(9, 2.0 ** -11, (1024, -512, 4096), 1)
vec3(3, 2.0 ** -6, (64, -128, 32), 3, accuracy_at=12)
vec3(2, 1 / 16, (160, -16, 0), 0, with_bias=True)

def vec6(chip, raw, accuracy):
    payload = struct.pack('<6h', *raw)
    row(chip, accuracy, payload, floats([v / 16 for v in raw]) + [('u8', 24, accuracy)],
        'six s16 by 16 then the accuracy byte')

vec6(14, (160, -16, 32, 8, -8, 0), 3)

row(8, 0, struct.pack('<H', 54321), [('u32', 0, 54321)], 'u16 as u32')

def scalar(chip, scale, raw):
    row(chip, 0, struct.pack('<H', raw), floats([raw * scale]), 'u16 scaled')

scalar(7, 2.0 ** -8, 6400)
scalar(12, 2.0 ** -9, 512)
scalar(21, 2.0 ** -7, 300)

def s24(value):
    return struct.pack('<i', value)[:3]

def quaternion(chip, x, y, z, w, heading, accuracy):
    payload = s24(x) + s24(y) + s24(z) + s24(w) + struct.pack('<h', heading)
    scale = 2.0 ** -22
    values = [w * scale, x * scale, y * scale, z * scale, heading * 2.0 ** -6]
    row(chip, accuracy, payload, floats(values) + [('u8', 20, accuracy)],
        'quaternion w x y z then heading and accuracy')

quaternion(11, 0x200000, -0x100000, 0, 0x400000, 64, 2)
quaternion(20, 0, 0, 0x400000, -0x200000, -128, 1)

def activity(raw):
    value = -(raw & 0x7F) if raw & 0x80 else raw & 0x7F
    row(31, 0, bytes([raw]), [('s32', 0, value)], 'signed 7-bit value')

activity(0x85)
activity(0x05)

with open('payload_table.csv', 'w', newline='') as out:
    writer = csv.writer(out, lineterminator='\n')
    writer.writerow(['chip_id', 'accuracy', 'payload_hex', 'values', 'note'])
    writer.writerows(ROWS)
