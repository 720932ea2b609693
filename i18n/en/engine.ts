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
</context>
</TS>
