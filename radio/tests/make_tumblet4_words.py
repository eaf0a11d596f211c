#!/usr/bin/python3
"""Writes tumblet4_words.csv: doubles packed with struct as IEEE 754 binary64
and the four 16-bit EEPROM words, most significant first, a generation-4 pod
holds them as. Run it again after changing the values; commit both."""
import csv
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
VALUES = ['1.0', '-2.5', '5.0', '0.0', '-0.0', '1e-300', '3.141592653589793', '-123456.789']

with open(os.path.join(HERE, 'tumblet4_words.csv'), 'w', newline='') as out:
    table = csv.writer(out, lineterminator='\n')
    table.writerow(['value', 'words'])
    for text in VALUES:
        words = struct.unpack('>4H', struct.pack('>d', float(text)))
        table.writerow([text, ' '.join('%04X' % word for word in words)])
