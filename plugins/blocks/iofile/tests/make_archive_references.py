#!/usr/bin/env python3
"""Writes the reference archives of the compressed string block tests: the
text "a\\nb\\n" as gzip (no time or name in the header) and as zlib. Run once;
the files are committed."""
import gzip
import os
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "archives")
TEXT = b"a\nb\n"

os.makedirs(HERE, exist_ok=True)
with open(os.path.join(HERE, "ab.gz"), "wb") as out:
    out.write(gzip.compress(TEXT, mtime=0))
with open(os.path.join(HERE, "ab.zlib"), "wb") as out:
    out.write(zlib.compress(TEXT))
