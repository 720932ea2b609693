<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Trovik - Просмотр табличных данных">
        <location filename="../../session/VConfig.cpp" line="115"/>
        <source></source>
        <translation>Trovik - Tabular data viewer</translation>
    </message>
    <message id="Без размерности">
        <location filename="../../charts/VChartModel.cpp" line="325"/>
        <source></source>
        <translation>no unit</translation>
    </message>
    <message id="Построение диаграммы">
        <location filename="../../charts/VFulGap.cpp" line="260"/>
        <source></source>
        <translation>Building the diagram</translation>
    </message>
    <message id="Год %1">
        <location filename="../../charts/VFulGap.cpp" line="515"/>
        <source></source>
        <translation>Year %1</translation>
    </message>
    <message id=", Месяц %1">
        <location filename="../../charts/VFulGap.cpp" line="516"/>
        <source></source>
        <translation>, Month %1</translation>
    </message>
    <message id="Данные имеются">
        <location filename="../../charts/VFulGap.cpp" line="517"/>
        <source></source>
        <translation>Data present</translation>
    </message>
    <message id="Данные отсутствуют">
        <location filename="../../charts/VFulGap.cpp" line="518"/>
        <source></source>
        <translation>Data missing</translation>
    </message>
    <message id="Нет отсутствующих %1">
        <location filename="../../charts/VFulGap.cpp" line="519"/>
        <source></source>
        <translation>No missing %1</translation>
    </message>
    <message id="Лишние %1 из-за дублей">
        <location filename="../../charts/VFulGap.cpp" line="520"/>
        <source></source>
        <translation>Surplus %1 from duplicates</translation>
    </message>
    <message id="Отсутствующих %1:">
        <location filename="../../charts/VFulGap.cpp" line="521"/>
        <source></source>
        <translation>Missing %1:</translation>
    </message>
    <message id="годы">
        <location filename="../../charts/VFulGap.cpp" line="522"/>
        <source></source>
        <translation>years</translation>
    </message>
    <message id="месяцы">
        <location filename="../../charts/VFulGap.cpp" line="522"/>
        <source></source>
        <translation>months</translation>
    </message>
    <message id="дни">
        <location filename="../../charts/VFulGap.cpp" line="522"/>
        <source></source>
        <translation>days</translation>
    </message>
    <message id="сроки">
        <location filename="../../charts/VFulGap.cpp" line="523"/>
        <source></source>
        <translation>observation times</translation>
    </message>
    <message id="годов">
        <location filename="../../charts/VFulGap.cpp" line="524"/>
        <source></source>
        <translation>years</translation>
    </message>
    <message id="месяцев">
        <location filename="../../charts/VFulGap.cpp" line="524"/>
        <source></source>
        <translation>months</translation>
    </message>
    <message id="дней">
        <location filename="../../charts/VFulGap.cpp" line="525"/>
        <source></source>
        <translation>days</translation>
    </message>
    <message id="сроков">
        <location filename="../../charts/VFulGap.cpp" line="525"/>
        <source></source>
        <translation>observation times</translation>
    </message>
    <message id="Запись %1">
        <location filename="../../results/SaveRes.h" line="40"/>
        <source></source>
        <translation>Writing %1</translation>
    </message>
    <message id="Подготовка результатов">
        <location filename="../../session/SelectionRun.cpp" line="90"/>
        <source></source>
        <translation>Preparing the results</translation>
    </message>
    <message id="Печать страниц">
        <location filename="../../table/VPrint.cpp" line="402"/>
        <source></source>
        <translation>Printing pages</translation>
    </message>
    <message id="Чтение таблиц">
        <location filename="../../table/VTabScan.cpp" line="179"/>
        <source></source>
        <translation>Reading the tables</translation>
    </message>
</context>
</TS>
