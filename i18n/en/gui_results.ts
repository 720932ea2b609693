<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Сохранение результатов">
        <location filename="../../gui/results/SaveForm.cpp" line="53"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Сохранить в папке">
        <location filename="../../gui/results/SaveForm.cpp" line="60"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Обзор">
        <location filename="../../gui/results/SaveForm.cpp" line="65"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="В текстовом формате">
        <location filename="../../gui/results/SaveForm.cpp" line="70"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="В формате HTML">
        <location filename="../../gui/results/SaveForm.cpp" line="72"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="CSV (для Excel)">
        <location filename="../../gui/results/SaveForm.cpp" line="74"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="GeoPackage (ГИС)">
        <location filename="../../gui/results/SaveForm.cpp" line="76"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Десятичная запятая">
        <location filename="../../gui/results/SaveForm.cpp" line="78"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Выборка из таблицы">
        <location filename="../../gui/results/SaveForm.cpp" line="97"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Сохранить в файле">
        <location filename="../../gui/results/SaveForm.cpp" line="99"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="  Все таблицы">
        <location filename="../../gui/results/SaveForm.cpp" line="104"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Сохранить">
        <location filename="../../gui/results/SaveForm.cpp" line="118"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Отмена">
        <location filename="../../gui/results/SaveForm.cpp" line="121"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Справка">
        <location filename="../../gui/results/SaveForm.cpp" line="123"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Выберите папку для сохранения">
        <location filename="../../gui/results/SaveForm.cpp" line="151"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Запрошено ">
        <location filename="../../gui/results/ViewRes.cpp" line="337"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Найдено: ">
        <location filename="../../gui/results/ViewRes.cpp" line="339"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
