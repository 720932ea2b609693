<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Сохранение результатов">
        <location filename="../../gui/results/SaveForm.cpp" line="53"/>
        <location filename="../../gui/results/SaveForm.cpp" line="323"/>
        <source></source>
        <translation>Save results</translation>
    </message>
    <message id="Сохранить в папке">
        <location filename="../../gui/results/SaveForm.cpp" line="60"/>
        <source></source>
        <translation>Save in folder</translation>
    </message>
    <message id="Обзор">
        <location filename="../../gui/results/SaveForm.cpp" line="65"/>
        <source></source>
        <translation>Browse</translation>
    </message>
    <message id="В текстовом формате">
        <location filename="../../gui/results/SaveForm.cpp" line="70"/>
        <source></source>
        <translation>As text</translation>
    </message>
    <message id="В формате HTML">
        <location filename="../../gui/results/SaveForm.cpp" line="72"/>
        <source></source>
        <translation>As HTML</translation>
    </message>
    <message id="CSV (для Excel)">
        <location filename="../../gui/results/SaveForm.cpp" line="74"/>
        <source></source>
        <translation>CSV (for Excel)</translation>
    </message>
    <message id="GeoPackage (ГИС)">
        <location filename="../../gui/results/SaveForm.cpp" line="76"/>
        <source></source>
        <translation>GeoPackage (GIS)</translation>
    </message>
    <message id="Десятичная запятая">
        <location filename="../../gui/results/SaveForm.cpp" line="78"/>
        <source></source>
        <translation>Decimal comma</translation>
    </message>
    <message id="Выборка из таблицы">
        <location filename="../../gui/results/SaveForm.cpp" line="97"/>
        <source></source>
        <translation>Selection from table</translation>
    </message>
    <message id="Сохранить в файле">
        <location filename="../../gui/results/SaveForm.cpp" line="99"/>
        <source></source>
        <translation>Save to file</translation>
    </message>
    <message id="  Все таблицы">
        <location filename="../../gui/results/SaveForm.cpp" line="104"/>
        <source></source>
        <translation>  All tables</translation>
    </message>
    <message id="Сохранить">
        <location filename="../../gui/results/SaveForm.cpp" line="119"/>
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="Выберите папку для сохранения">
        <location filename="../../gui/results/SaveForm.cpp" line="143"/>
        <source></source>
        <translation>Choose the folder to save in</translation>
    </message>
    <message id="Запрошено %1: %2">
        <location filename="../../gui/results/ViewRes.cpp" line="337"/>
        <source></source>
        <translation>Requested %1: %2</translation>
    </message>
    <message id="Найдено: %1">
        <location filename="../../gui/results/ViewRes.cpp" line="338"/>
        <source></source>
        <translation>Found: %1</translation>
    </message>
</context>
</TS>
