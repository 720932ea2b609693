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
