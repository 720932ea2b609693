#!/usr/bin/env python3
"""Writes the demo database sections under demo/ (deterministic: a fixed seed).

demo/Korvat.ini           the main configuration: two database sections
demo/meteo/               list form: stations, monthly precipitation (chart), temperature
                          by month with three key columns, a hidden key and two-level
                          headers, eight-direction wind (radial chart), observation
                          periods and monthly gaps (completeness diagram), and a table
                          whose data file is missing (dropped when the section opens)
demo/hydro/               tree form with group headings: hydrological posts, discharges
                          and water levels
demo/maps/                the maps of both sections (see demo_maps.py)

Every text file is CP1251 with CR LF. The descriptions (.ddl) are compiled by the build.
usage: gen-demo.py [OUT_DIR]   (default: demo/ beside this script's folder)
"""
import math
import os
import random
import sys

import demo_maps

RND = random.Random(20261220)
MONTHS = "I   II  III IV  V   VI  VII VIIIIX  X   XI  XII "
RUMBS = "С   СВ  В   ЮВ  Ю   ЮЗ  З   СЗ  "
REGIONS = [("Россия", ["Московская", "Тверская", "Ярославская", "Вологодская", "Архангельская",
                       "Новгородская", "Псковская", "Смоленская", "Калужская", "Тульская"]),
           ("Беларусь", ["Минская", "Витебская", "Гомельская"]),
           ("Казахстан", ["Акмолинская", "Павлодарская"])]
SYL = ["ко", "ро", "ва", "ни", "ло", "ма", "се", "ре", "да", "го", "то", "ле", "ми", "ка", "зо", "бе"]
SUFFIX = ["во", "но", "ск", "ань", "ино", "ец", "ов", "ово", "ица"]


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1251"))


def name():
    n = "".join(RND.choice(SYL) for _ in range(RND.randint(1, 2))) + RND.choice(SUFFIX)
    n = n.capitalize()
    if RND.random() < 0.2:
        n = RND.choice(["Верхн", "Нижн", "Стар", "Нов"]) + "ее " + n
    return n[:20]


def stations(n, first):
    out = []
    keys = sorted(RND.sample(range(first, first + 9000), n))
    for k in keys:
        country, regions = RND.choices(REGIONS, weights=[8, 2, 1])[0]
        lat = RND.uniform(48.0, 64.0)
        lon = RND.uniform(24.0, 60.0)
        out.append(dict(key="%05d" % k, name=name(), lat=lat, lon=lon, h=RND.randint(20, 350),
                        country=country, region=RND.choice(regions)))
    return out


def cat_lines(st):
    return ["%s %-20s %6.2f %7.2f %5d %-12s %-16s " % (s["key"], s["name"], s["lat"], s["lon"], s["h"],
                                                      s["country"], s["region"]) for s in st]


def value(v, width, dec, missing=0.03, dash=0.02):
    r = RND.random()
    if r < missing:
        return " " * width
    if r < missing + dash:
        return "-".rjust(width)
    return ("%*.*f" % (width, dec, v))[-width:]


CATALOG_DDL = """FAMILY STATIONS F(72);
RECORD CAT;                   // Станции|Каталог станций
  KEY(I) ST FA(5) PA(5);      // Индекс
  MIT NAME FA(20) PA(20);     // Станция
  MIT LAT FA(6) PC(6,2);      // Широта
  MIT LON FA(7) PC(7,2);      // Долгота
  MIT H FA(5) PC(5);          // Высота, м
  MIT CNTR FA(12) PA(12);     // Страна
  MIT OBL FA(16) PA(16);      // Область
END CAT;
"""

OSADKI_DDL = """FAMILY OSADKI F(96);
RECORD MES;                   // Осадки|Месячные суммы осадков
  KEY(I) ST FA(5) PA(5);      // Индекс
  KEY(I) GOD FA(4) PC(4);     // Год
  GRP M;                      // Месяц|Осадки по месяцам, мм
    IND(12) I PF(4);          // %s
    MIT R FA(6) PC(6,1);      // *Сумма
  END M;
END MES;
""" % MONTHS

TEMP_DDL = """FAMILY TEMP F(60);
RECORD T;                     // Температура|Температура воздуха по месяцам, °C
  KEY(I) ST FA(5) PA(5);      // Индекс
  KEY(I) GOD FA(4) PC(4);     // Год
  KEY(I) MES FA(2) PC(2);     // Месяц
  MIT HideKeyS FA(3) PA(3);   // Источник
  GRE SR;                     // Средняя|Средняя
    MIT TS FA(6) PC(6,1);     // Значение
    MIT KS FA(1) PA(1);       // Кач.
  END SR;
  GRE EX;                     // Экстремумы|Экстремумы
    MIT TN FA(6) PC(6,1);     // Мин.
    MIT TX FA(6) PC(6,1);     // Макс.
  END EX;
  MIT PRIM FA(10) PA(10);     // Примечание
END T;
"""

WIND_DDL = """FAMILY WIND F(50);
RECORD W;                     // Ветер|Повторяемость направлений ветра, %%
  KEY(I) ST FA(5) PA(5);      // Индекс
  KEY(I) GOD FA(4) PC(4);     // Год
  GRP R;                      // Румб|Направление
    IND(8) I PF(4);           // %s
    MIT P FA(5) PC(5,1);      // *Повт.
  END R;
END W;
""" % RUMBS

PERIODS_DDL = """FAMILY PERIODS F(24);
RECORD P;                     // Периоды|Периоды наблюдений
  KEY(I) ST FA(5) PA(5);      // Индекс
  MIT GodB FA(4) PF(4);       // Год начала
  MIT MesB FA(2) PF(2);       // Мес.
  MIT GodE FA(4) PF(4);       // Год конца
  MIT MesE FA(2) PF(2);       // Мес.
END P;
"""

GAPS_DDL = """FAMILY GAPS F(60);
RECORD G;                     // Пропуски|Пропуски наблюдений по месяцам
  KEY(I) ST FA(5) PA(5);      // Индекс
  KEY(I) God FA(4) PF(4);     // Год
  GRP M;                      // Месяц|Пропущено сроков
    IND(12) I PF(3);          // I  II III IV V  VI VIIVIIIX  X  XI XII
    MIT N FA(3) PF(3);        // *Пропуски
  END M;
END G;
"""

RASH_DDL = """FAMILY RASH F(96);
RECORD Q;                     // Расходы|Среднемесячные расходы воды, м3/с
  KEY(I) ST FA(5) PA(5);      // Пост
  KEY(I) GOD FA(4) PC(4);     // Год
  GRP M;                      // Месяц|Расход по месяцам
    IND(12) I PF(4);          // %s
    MIT Q FA(7) PC(7,2);      // *Расход
  END M;
END Q;
""" % MONTHS

UROV_DDL = """FAMILY UROV F(30);
RECORD U;                     // Уровни|Уровни воды за год, см
  KEY(I) ST FA(5) PA(5);      // Пост
  KEY(I) GOD FA(4) PC(4);     // Год
  MIT HMIN FA(5) PC(5);       // Наименьший
  MIT HSR FA(5) PC(5);        // Средний
  MIT HMAX FA(5) PC(5);       // Наибольший
END U;
"""


def meteo(out):
    st = stations(300, 20000)
    write(out + "/data/stations.txt", cat_lines(st))
    osadki, temp, wind, periods, gaps = [], [], [], [], []
    for s in st:
        y0 = RND.randint(1936, 1975)
        y1 = min(2020, y0 + RND.randint(15, 60))
        periods.append("%s %04d %02d %04d %02d " % (s["key"], y0, RND.randint(1, 12), y1, RND.randint(1, 12)))
        base_t = 12.0 - 0.55 * (s["lat"] - 48.0)
        amp = 11.0 + 0.25 * (s["lon"] - 24.0) / 3
        wet = RND.uniform(35, 70)
        dirs = [RND.uniform(2, 25) for _ in range(8)]
        for y in range(y0, y1 + 1):
            vals = []
            for m in range(12):
                season = 1.0 + 0.6 * math.sin((m - 3) / 12 * 2 * math.pi)
                vals.append(value(max(0.0, RND.gauss(wet * season, wet * 0.35)), 6, 1) + " ")
            osadki.append("%s %04d %s" % (s["key"], y, "".join(vals)))
            if y % 5 == 0:
                total = sum(dirs)
                shares = [d / total * 100 + RND.uniform(-1.5, 1.5) for d in dirs]
                wind.append("%s %04d %s" % (s["key"], y, "".join(value(max(0.0, p), 5, 1, 0.02, 0.01) + " " for p in shares)))
            if y >= y1 - 4:
                for m in range(1, 13):
                    t = base_t - amp * math.cos((m - 1) / 12 * 2 * math.pi) + RND.gauss(0, 1.6)
                    temp.append("%s %04d %02d %s %s %s %s %s %-10s " % (
                        s["key"], y, m, RND.choice(["ГМС", "АМС", "ПОС"]), value(t, 6, 1, 0.02, 0.02),
                        RND.choice("0012"), value(t - RND.uniform(5, 12), 6, 1, 0.03, 0.0),
                        value(t + RND.uniform(5, 12), 6, 1, 0.03, 0.0),
                        RND.choice(["", "", "", "", "перенос", "ремонт", "оценка"])))
            g = []
            for m in range(12):
                r = RND.random()
                g.append("   " if r < 0.05 else ("%3d" % 0 if r < 0.8 else ("%3d" % RND.randint(1, 30) if r < 0.97 else "%3d" % -RND.randint(1, 3))))
            gaps.append("%s %04d %s" % (s["key"], y, "".join(x + " " for x in g)))
    write(out + "/data/osadki.txt", osadki)
    write(out + "/data/temp.txt", temp)
    write(out + "/data/wind.txt", wind)
    write(out + "/data/periods.txt", periods)
    write(out + "/data/gaps.txt", gaps)
    write(out + "/data/STATIONS.ddl", CATALOG_DDL.splitlines())
    for fam, text in [("STATIONS", CATALOG_DDL), ("OSADKI", OSADKI_DDL), ("TEMP", TEMP_DDL), ("WIND", WIND_DDL),
                      ("PERIODS", PERIODS_DDL), ("GAPS", GAPS_DDL), ("SNOW", OSADKI_DDL.replace("OSADKI", "SNOW"))]:
        write(out + "/tdl/%s.ddl" % fam, text.splitlines())
    write(out + "/DB_Part.ini", [
        "[PATH]", "PATHTDL=tdl", "PATHDDL=tdl",
        "[COM]", "OBJKEYLNG=5", "FAMCAT=STATIONS", "PATHCAT=data\\stations.txt",
        "KEY=ST", "LAT=LAT", "LON=LON", "COUNTRY=CNTR", "OBL=OBL", "OBJKEYFRM=aaaaa",
        "FWNDCOORD=1", "FWNDTIME=1", "Y0=1930", "Y1=2020", "COORDDEC=2",
        "PATHMAPINI=..\\maps\\map.ini", "PATHSHCATINI=..\\maps\\stations.ini", "SHAPECAT=STATIONS",
        "TXT1=станций", "TXT2=станции", "TXT3=станций",
        "[Станции]",
        "[$Осадки]", "FAMILY=OSADKI", "PATHDAT=data\\osadki.txt", "TITLE=Месячные суммы осадков, мм",
        "TSHORT=Осадки по месяцам",
        "DISPLAY=Chart(L \"Месяц\" 1:12 \"Осадки, мм\")",
        "[Температура]", "FAMILY=TEMP", "PATHDAT=data\\temp.txt", "TITLE=Температура воздуха, °C",
        "[Ветер]", "FAMILY=WIND", "PATHDAT=data\\wind.txt", "TITLE=Повторяемость направлений ветра, %",
        "DISPLAY=Chart(R \"Румб\" 1:8 \"Повторяемость, %\")",
        "[$Периоды наблюдений]", "FAMILY=PERIODS", "PATHDAT=data\\periods.txt", "DISPLAY=FullLac(1,0)",
        "TITLE=Периоды наблюдений", "TSHORT=Периоды наблюдений",
        "[-Пропуски]", "FAMILY=GAPS", "PATHDAT=data\\gaps.txt", "TITLE=Пропуски наблюдений",
        "TSHORT=Пропуски наблюдений",
        "[Снежный покров]", "FAMILY=SNOW", "PATHDAT=data\\snow.txt",
    ])
    return st


def hydro(out):
    st = stations(120, 70000)
    write(out + "/data/posts.txt", cat_lines(st))
    rash, urov = [], []
    for s in st:
        y0 = RND.randint(1950, 1985)
        q = RND.uniform(5, 400)
        h = RND.uniform(100, 600)
        for y in range(y0, min(2020, y0 + RND.randint(10, 40)) + 1):
            vals = []
            for m in range(12):
                flood = 2.8 if m in (3, 4) else (1.3 if m in (5, 9, 10) else 0.6)
                vals.append(value(q * flood * RND.uniform(0.7, 1.3), 7, 2) + " ")
            rash.append("%s %04d %s" % (s["key"], y, "".join(vals)))
            lo = h - RND.uniform(20, 80)
            hi = h + RND.uniform(80, 300)
            urov.append("%s %04d %5d %5d %5d " % (s["key"], y, lo, h + RND.uniform(-20, 20), hi))
    write(out + "/data/rash.txt", rash)
    write(out + "/data/urov.txt", urov)
    write(out + "/data/POSTS.ddl", CATALOG_DDL.replace("STATIONS", "POSTS").replace("Станции|Каталог станций", "Посты|Каталог постов").splitlines())
    for fam, text in [("POSTS", CATALOG_DDL.replace("STATIONS", "POSTS")), ("RASH", RASH_DDL), ("UROV", UROV_DDL)]:
        write(out + "/tdl/%s.ddl" % fam, text.splitlines())
    write(out + "/DB_Part.ini", [
        "[PATH]", "PATHTDL=tdl", "PATHDDL=tdl",
        "[COM]", "OBJKEYLNG=5", "FAMCAT=POSTS", "PATHCAT=data\\posts.txt",
        "KEY=ST", "LAT=LAT", "LON=LON", "COUNTRY=CNTR", "OBL=OBL", "OBJKEYFRM=aaaaa",
        "PATHMAPINI=..\\maps\\vector.ini", "COORDTAB=..\\maps\\posts.crd", "COORDDATE=1",
        "TXT1=постов", "TXT2=посты", "TXT3=постов",
        "[#1 Каталог]",
        "[Гидрологические посты]",
        "[#1 Сток]",
        "[#- Расходы воды]", "FAMILY=RASH", "PATHDAT=data\\rash.txt",
        "[#2 Режим]",
        "[#- Уровни воды]", "FAMILY=UROV", "PATHDAT=data\\urov.txt",
    ])
    return st


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo")
    st = meteo(os.path.join(out, "meteo"))
    posts = hydro(os.path.join(out, "hydro"))
    write(os.path.join(out, "Korvat.ini"), [
        "[Метеостанции]", "DBPARTDIR=meteo",
        "[Гидрологические посты]", "DBPARTDIR=hydro",
        "[COM]", "Title=Trovik - Просмотр табличных данных (демонстрация)", "DBPART=Метеостанции",
    ])
    # A station list for the main command: ten stations in no particular order.
    keys = [s["key"] for s in RND.sample(st, 10)]
    write(os.path.join(out, "stations.txt"), keys)
    demo_maps.write_maps(out, st, posts, [name() for _ in range(40)])


if __name__ == "__main__":
    main()
