#!/usr/bin/env python3
"""Writes a deterministic monthly table, a station catalogue and a station list for the
benchmarks, in the same layout as the selection peers use:

  catalog.txt   3000 stations: key(5) name(20, CP1251) lat(6) lon(7) height(5)
  data.txt      N lines: key(5) year(4) 12 x value(6, one decimal, "     -" when missing)
  userlist.txt  300 keys in the user's order; selected.txt the same keys sorted

Every column is followed by one blank; lines end with LF.
usage: gen-monthly.py N_LINES OUT_DIR
"""
import os
import random
import sys

def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    n = int(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    rnd = random.Random(42)
    letters = "абвгдежзиклмнопрстуфхцчшщэюя"
    keys = sorted(rnd.sample(range(10000, 99999), 3000))
    with open(os.path.join(out, "catalog.txt"), "wb") as f:
        for k in keys:
            name = "".join(rnd.choice(letters) for _ in range(rnd.randint(4, 9))).capitalize()
            if rnd.random() < 0.3:
                name += " " + "".join(rnd.choice(letters) for _ in range(rnd.randint(3, 6))).capitalize()
            line = "%05d %-20s %6.2f %7.2f %5d \n" % (k, name[:20], rnd.uniform(-80, 80),
                                                     rnd.uniform(-180, 180), rnd.randint(0, 4000))
            f.write(line.encode("cp1251"))
    with open(os.path.join(out, "data.txt"), "wb") as f:
        written = 0
        buf = []
        while written < n:
            k = rnd.choice(keys)
            y0 = rnd.randint(1850, 2000)
            for y in range(y0, y0 + rnd.randint(1, 60)):
                if written >= n:
                    break
                vals = "".join("     - " if rnd.random() < 0.05 else "%6.1f " % rnd.uniform(-40, 40)
                               for _ in range(12))
                buf.append("%05d %04d %s\n" % (k, y, vals))
                written += 1
                if len(buf) >= 100000:
                    f.write("".join(buf).encode("ascii"))
                    buf = []
        f.write("".join(buf).encode("ascii"))
    users = rnd.sample(keys, 300)
    with open(os.path.join(out, "userlist.txt"), "w") as f:
        f.write("".join("%05d\n" % k for k in users))
    with open(os.path.join(out, "selected.txt"), "w") as f:
        f.write("".join("%05d\n" % k for k in sorted(users)))

if __name__ == "__main__":
    main()
