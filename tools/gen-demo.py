#!/usr/bin/env python3
"""Writes the demo database sections under demo/ (deterministic: a fixed seed).

demo/Korvat.ini           the main configuration: four database sections
demo/meteo/               list form: stations, monthly precipitation (chart), temperature
                          by month with three key columns, a hidden key and two-level
                          headers, eight-direction wind (radial chart), observation
                          periods and monthly gaps in terms (completeness diagram) and a
                          small reference table that cannot be chosen; every table has its
                          data file, so a first start reports nothing
demo/hydro/               tree form with group headings: hydrological posts, discharges
                          and water levels
demo/daily/               navigation over three levels: daily observations of four meteo
                          stations, one file per station and month in data/YEAR/MONTH/,
                          named by a file-name picture, the year and month folders described
                          by level lists; monthly totals of the same data as a table
demo/actino/              no map, opened through DBPARTINI: sunshine duration (chart)
demo/maps/                the maps of meteo, hydro and daily (see demo_maps.py)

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


def name(rnd=RND):
    n = "".join(rnd.choice(SYL) for _ in range(rnd.randint(1, 2))) + rnd.choice(SUFFIX)
    n = n.capitalize()
    if rnd.random() < 0.2:
        n = rnd.choice(["Верхн", "Нижн", "Стар", "Нов"]) + "ее " + n
    return n[:20]


def stations(n, first, rnd=RND):
    out = []
    keys = sorted(rnd.sample(range(first, first + 9000), n))
    for k in keys:
        country, regions = rnd.choices(REGIONS, weights=[8, 2, 1])[0]
        lat = rnd.uniform(48.0, 64.0)
        lon = rnd.uniform(24.0, 60.0)
        out.append(dict(key="%05d" % k, name=name(rnd), lat=lat, lon=lon, h=rnd.randint(20, 350),
                        country=country, region=rnd.choice(regions)))
    return out


def cat_lines(st):
    return ["%s %-20s %6.2f %7.2f %5d %-12s %-16s " % (s["key"], s["name"], s["lat"], s["lon"], s["h"],
                                                      s["country"], s["region"]) for s in st]


def value(v, width, dec, missing=0.03, dash=0.02, rnd=RND):
    r = rnd.random()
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
    IND(12) I PF(3);          // 1  2  3  4  5  6  7  8  9  10 11 12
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

PRIBOR_DDL = """FAMILY PRIBOR F(28);
RECORD P;                     // Приборы|Приборы на станциях
  KEY(I) ST FA(5) PA(5);      // Индекс
  MIT PRIB FA(16) PA(16);     // Прибор
  MIT GODU FA(4) PC(4);       // Год установки
END P;
"""

DAILY_DDL = """FAMILY DAILY F(40);
RECORD D;                     // Сутки|Суточные наблюдения
  KEY(I) ST FA(5) PA(5);      // Индекс
  KEY(I) GOD FA(4) PC(4);     // Год
  KEY(I) MES FA(2) PC(2);     // Месяц
  KEY(I) DEN FA(2) PC(2);     // День
  GRE T;                      // Температура|Температура воздуха, °C
    MIT TS FA(6) PC(6,1);     // Средняя
    MIT TN FA(6) PC(6,1);     // Мин.
    MIT TX FA(6) PC(6,1);     // Макс.
  END T;
  MIT R FA(5) PC(5,1);        // Осадки, мм
END D;
"""

MONTHLY_DDL = """FAMILY MONTHLY F(44);
RECORD M;                     // Итоги|Месячные итоги суточных наблюдений
  KEY(I) ST FA(5) PA(5);      // Индекс
  KEY(I) GOD FA(4) PC(4);     // Год
  KEY(I) MES FA(2) PC(2);     // Месяц
  MIT ND FA(2) PC(2);         // Дней
  GRE T;                      // Температура|Температура воздуха, °C
    MIT TS FA(6) PC(6,1);     // Средняя
    MIT TN FA(6) PC(6,1);     // Мин.
    MIT TX FA(6) PC(6,1);     // Макс.
  END T;
  MIT R FA(6) PC(6,1);        // Осадки, мм
END M;
"""

SUN_DDL = """FAMILY SUN F(72);
RECORD S;                     // Сияние|Продолжительность солнечного сияния, ч
  KEY(I) ST FA(5) PA(5);      // Индекс
  KEY(I) GOD FA(4) PC(4);     // Год
  GRP M;                      // Месяц|Солнечное сияние по месяцам, ч
    IND(12) I PF(4);          // %s
    MIT S FA(4) PC(4);        // *Часы
  END M;
END S;
""" % MONTHS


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
    # A small reference table that is shown but cannot be chosen; its own generator, so the
    # tables above stay as they were.
    rnd = random.Random(20261222)
    pribor = []
    for s in sorted(rnd.sample(st, 12), key=lambda s: s["key"]):
        for _ in range(rnd.randint(1, 2)):
            pribor.append("%s %-16s %04d " % (s["key"], rnd.choice(["Гелиограф", "Осадкомер", "Флюгер",
                                                                    "Психрометр", "Анеморумбометр"]),
                                              rnd.randint(1950, 2015)))
    write(out + "/data/pribor.txt", pribor)
    write(out + "/data/STATIONS.ddl", CATALOG_DDL.splitlines())
    for fam, text in [("STATIONS", CATALOG_DDL), ("OSADKI", OSADKI_DDL), ("TEMP", TEMP_DDL), ("WIND", WIND_DDL),
                      ("PERIODS", PERIODS_DDL), ("GAPS", GAPS_DDL),
                      ("PRIBOR", PRIBOR_DDL)]:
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
        # The completeness diagram: the gap table is the next slot; its cells count missed
        # observation terms, eight a day.
        "[$Периоды наблюдений]", "FAMILY=PERIODS", "PATHDAT=data\\periods.txt", "DISPLAY=FullLac(1,8)",
        "TITLE=Периоды наблюдений", "TSHORT=Периоды наблюдений",
        "[Пропуски]", "FAMILY=GAPS", "PATHDAT=data\\gaps.txt", "TITLE=Пропуски наблюдений",
        "TSHORT=Пропуски наблюдений",
        "[-Приборы]", "FAMILY=PRIBOR", "PATHDAT=data\\pribor.txt", "TITLE=Приборы на станциях (справка)",
        "TSHORT=Приборы (справка)",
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
        # Three groups of one level, each with its tables: a plain name after a heading
        # hangs under it.
        "[#1 Сток]",
        "[Расходы воды]", "FAMILY=RASH", "PATHDAT=data\\rash.txt",
        "[#1 Режим]",
        "[Уровни воды]", "FAMILY=UROV", "PATHDAT=data\\urov.txt",
    ])
    return st


MONTH_NAMES = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь",
               "Октябрь", "Ноябрь", "Декабрь"]
DAILY_YEARS = [2000, 2001]
# Months (0-based over the years above) of each station's data: first, end, months missing.
DAILY_SPANS = [(0, 24, ()), (3, 24, ()), (0, 21, ()), (0, 24, (6, 13))]


def days_in(year, month):
    return [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1]


def fmt(v, width, dec):
    return " " * width if v is None else "%*.*f" % (width, dec, v)


def daily(out, meteo_st):
    """Navigation: data/YEAR/MONTH/Dkkkkk.DAT, one file per station and month, a day a line.

    The tree's root is the catalogue's folder; the level lists describe the year folders and
    the month folders, and the file-name picture gives the file of a station key.
    """
    rnd = random.Random(20261221)
    st = sorted(rnd.sample(meteo_st, len(DAILY_SPANS)), key=lambda s: s["key"])
    write(out + "/data/stations.txt", cat_lines(st))
    monthly = []
    for s, (first, end, missing) in zip(st, DAILY_SPANS):
        base_t = 12.0 - 0.55 * (s["lat"] - 48.0)
        wet = rnd.uniform(0.3, 0.6)
        for i in range(first, end):
            if i in missing:
                continue
            y, m = DAILY_YEARS[i // 12], i % 12 + 1
            lines, ts, tn, tx, rs = [], [], [], [], []
            for d in range(1, days_in(y, m) + 1):
                t = base_t - 13.0 * math.cos((m - 1 + (d - 1) / 31) / 12 * 2 * math.pi) + rnd.gauss(0, 3)
                lo, hi = t - rnd.uniform(2, 8), t + rnd.uniform(2, 8)
                r = rnd.expovariate(0.4) if rnd.random() < wet else 0.0
                if rnd.random() < 0.03:  # a day without observations
                    t = lo = hi = r = None
                else:
                    t, lo, hi, r = round(t, 1), round(lo, 1), round(hi, 1), round(r, 1)
                    ts.append(t)
                    tn.append(lo)
                    tx.append(hi)
                    rs.append(r)
                lines.append("%s %04d %02d %02d %s %s %s %s " % (s["key"], y, m, d, fmt(t, 6, 1), fmt(lo, 6, 1),
                                                                 fmt(hi, 6, 1), fmt(r, 5, 1)))
            write(out + "/data/%04d/%02d/D%s.DAT" % (y, m, s["key"]), lines)
            monthly.append("%s %04d %02d %2d %s %s %s %s " % (
                s["key"], y, m, len(ts), fmt(sum(ts) / len(ts), 6, 1), fmt(min(tn), 6, 1), fmt(max(tx), 6, 1),
                fmt(sum(rs), 6, 1)))
    write(out + "/data/monthly.txt", sorted(monthly))
    # Level lists: folder name, a blank, its description; sorted by name.
    write(out + "/years.txt", ["%04d %04d год" % (y, y) for y in DAILY_YEARS])
    write(out + "/months.txt", ["%02d %02d %s" % (m, m, n) for m, n in enumerate(MONTH_NAMES, 1)])
    write(out + "/data/STATIONS.ddl", CATALOG_DDL.splitlines())
    for fam, text in [("STATIONS", CATALOG_DDL), ("DAILY", DAILY_DDL), ("MONTHLY", MONTHLY_DDL)]:
        write(out + "/tdl/%s.ddl" % fam, text.splitlines())
    write(out + "/DB_Part.ini", [
        "[PATH]", "PATHTDL=tdl", "PATHDDL=tdl",
        "[COM]", "OBJKEYLNG=5", "FAMCAT=STATIONS", "PATHCAT=data\\stations.txt",
        "KEY=ST", "LAT=LAT", "LON=LON", "COUNTRY=CNTR", "OBL=OBL",
        "LEVELS=3", "TIT_1=Год", "LIST_1=years.txt", "TIT_2=Месяц", "LIST_2=months.txt", "TIT_3=Станции",
        "FAMTYPE=0", "OBJKEYFRM=aaaaa", "FNAMEFRM=Daaaaa.DAT", "COORDDEC=2",
        "PATHMAPINI=..\\maps\\map.ini", "PATHSHCATINI=..\\maps\\stations.ini", "SHAPECAT=STATIONS",
        "TXT1=станций", "TXT2=станции", "TXT3=станций",
        "[Станции]",
        "[Месячные итоги]", "FAMILY=MONTHLY", "PATHDAT=data\\monthly.txt",
        "TITLE=Месячные итоги суточных наблюдений", "TSHORT=Месячные итоги",
    ])


def actino(out):
    """A small section without a map: sunshine duration at a dozen stations."""
    rnd = random.Random(20261223)
    st = stations(12, 30000, rnd)
    write(out + "/data/stations.txt", cat_lines(st))
    sun = []
    for s in st:
        y0 = rnd.randint(2005, 2010)
        for y in range(y0, y0 + rnd.randint(4, 8)):
            vals = []
            for m in range(12):
                season = math.sin((m - 2.5) / 12 * 2 * math.pi)
                day = 12.0 + (s["lat"] - 35.0) / 6 * season  # hours of daylight
                clear = 0.35 + 0.15 * season + rnd.uniform(-0.08, 0.08)  # share of them with sun
                vals.append(value(day * 30 * clear, 4, 0, 0.02, 0.0, rnd) + " ")
            sun.append("%s %04d %s" % (s["key"], y, "".join(vals)))
    write(out + "/data/sun.txt", sun)
    write(out + "/data/ACTINO.ddl", CATALOG_DDL.replace("STATIONS", "ACTINO").splitlines())
    for fam, text in [("ACTINO", CATALOG_DDL.replace("STATIONS", "ACTINO")), ("SUN", SUN_DDL)]:
        write(out + "/tdl/%s.ddl" % fam, text.splitlines())
    write(out + "/DB_Part.ini", [
        "[PATH]", "PATHTDL=tdl", "PATHDDL=tdl",
        "[COM]", "OBJKEYLNG=5", "FAMCAT=ACTINO", "PATHCAT=data\\stations.txt",
        "KEY=ST", "LAT=LAT", "LON=LON", "COUNTRY=CNTR", "OBL=OBL", "OBJKEYFRM=aaaaa",
        "FWNDCOORD=1", "COORDDEC=2",
        "TXT1=станций", "TXT2=станции", "TXT3=станций",
        "[Актинометрические станции]",
        "[Солнечное сияние]", "FAMILY=SUN", "PATHDAT=data\\sun.txt",
        "TITLE=Продолжительность солнечного сияния, ч",
        "DISPLAY=Chart(L \"Месяц\" 1:12 \"Сияние, ч\")",
    ])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo")
    st = meteo(os.path.join(out, "meteo"))
    posts = hydro(os.path.join(out, "hydro"))
    daily(os.path.join(out, "daily"), st)
    actino(os.path.join(out, "actino"))
    write(os.path.join(out, "Korvat.ini"), [
        "[Метеостанции]", "DBPARTDIR=meteo",
        "[Гидрологические посты]", "DBPARTDIR=hydro",
        "[Суточные наблюдения]", "DBPARTDIR=daily",
        "[Актинометрические станции]", "DBPARTINI=actino\\DB_Part.ini",
        "[COM]", "Title=Trovik - Просмотр табличных данных (демонстрация)", "DBPART=Метеостанции",
        "HelpFile=Korvat.htm", "Image=maps\\tiles\\dm1_0_0.jpg",
    ])
    # A station list for the main command: ten stations in no particular order.
    keys = [s["key"] for s in RND.sample(st, 10)]
    write(os.path.join(out, "stations.txt"), keys)
    demo_maps.write_maps(out, st, posts, [name() for _ in range(40)])


if __name__ == "__main__":
    main()
