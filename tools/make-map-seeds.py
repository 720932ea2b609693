#!/usr/bin/env python3
"""Seed inputs of the map fuzz targets, from the committed shapefile fixtures.

fuzz/corpus/shape/*.bin   .shx length, .dbf length (uint32 LE), .shx, .dbf, .shp
(the tile seeds in fuzz/corpus/tile were encoded by cjpeg: baseline, progressive, grayscale)
fuzz/corpus/mapdesc/*.txt map descriptions and tile indexes (below)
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

# fuzz/corpus/mapdesc/*.txt   map description, a zero byte, the tile folder's QMap.ini
# (the target writes the layers lakes and towns and two tiles per level beside them)
out = os.path.join(root, "fuzz", "corpus", "mapdesc")
os.makedirs(out, exist_ok=True)
layers = ("[Layer0]\nFileName=lakes\nName=Lakes\nObjName=NAME\nPenColor=N: 0+, 0, 128#\nBrushColor=S: 0 100 200\n"
          "[Layer1]\nFileName=towns\nName=Towns\nObjName=NAME\nKeyName=KEY\nKeyLen=4\nFilter=(KEY > 10);\n"
          "DrawScale=1\nTextScale=2\nRad=%s\nFontSize=9\nFontStyle=BI\nFontColor=C: 200 0 0\nPrcColOver=0\n")
index = ("[Com]\nEdges=-180,-90,180,90\nPrefix=t\nnLvl=4\nnVert=1,1,1,1\nnHorz=2,2,2,2\n"
         "hCell=16,16,16,16\nwCell=16,16,16,16\ndVert=180,180,180,180\ndHorz=%s\n")
seeds = {
    "both": ("[QMap]\nPathMap=tiles\nColorCnv=1\nHalfTone=0\n[SMap]\nPathMap=layers\nnLayers=2\nVisLays=11\n"
             "[Com]\nEdges=-180,-90,180,90\n" + layers % "3", index % "180;180;180;180"),
    "vanishing-step": ("[QMap]\nPathMap=tiles\n[SMap]\nPathMap=layers\nnLayers=2\n[Com]\nEdges=-180,-90,180,90\n"
                       + layers % "2147483647", index % "1e-30,1e-30,1e-30,1e-30"),
    "vector-only": ("[SMap]\nPathMap=layers\nnLayers=3\nVisLays=0\nPrec=2\n[Com]\nEdges=0;0;10;10\n" + layers % "0"
                    + "[Layer2]\nFileName=none\n", ""),
    "no-folder": ("[SMap]\nPathMap=gone\nnLayers=1\n[QMap]\nPathMap=tiles\n[Com]\nEdges=-10,-10,10,10\n",
                  index % "90,90,90"),
}
for name, (desc, idx) in seeds.items():
    with open(os.path.join(out, name + ".txt"), "wb") as f:
        f.write(desc.encode("ascii") + b"\0" + idx.encode("ascii"))
