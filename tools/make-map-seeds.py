#!/usr/bin/env python3
"""Seed inputs of the map fuzz targets, from the committed shapefile fixtures.

fuzz/corpus/shape/*.bin   .shx length, .dbf length (uint32 LE), .shx, .dbf, .shp
(the tile seeds in fuzz/corpus/tile were encoded by cjpeg: baseline, progressive, grayscale)
"""
import os
import struct

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
fix = os.path.join(root, "tests", "map", "fixtures")
out = os.path.join(root, "fuzz", "corpus", "shape")
os.makedirs(out, exist_ok=True)
for writer in ["gdal", "pyshp"]:
    for layer in ["towns", "lakes", "rivers"]:
        base = os.path.join(fix, writer, layer)
        shp, shx, dbf = (open(base + ext, "rb").read() for ext in (".shp", ".shx", ".dbf"))
        with open(os.path.join(out, "%s-%s.bin" % (writer, layer)), "wb") as f:
            f.write(struct.pack("<II", len(shx), len(dbf)) + shx + dbf + shp)
