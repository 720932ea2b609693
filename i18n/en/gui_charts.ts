<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Нарисовать все">
        <location filename="../../gui/charts/ChartForm.cpp" line="286"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Удалить все графики">
        <location filename="../../gui/charts/ChartForm.cpp" line="287"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Настройка">
        <location filename="../../gui/charts/ChartForm.cpp" line="288"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Обозначения">
        <location filename="../../gui/charts/ChartForm.cpp" line="289"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Сохранить">
        <location filename="../../gui/charts/ChartForm.cpp" line="290"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Сохранить график в виде BMP-файла">
        <location filename="../../gui/charts/ChartForm.cpp" line="636"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Легенда">
        <location filename="../../gui/charts/LineLegend.cpp" line="48"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="  График, диаграмма">
        <location filename="../../gui/charts/LineLegend.cpp" line="56"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Изображение">
        <location filename="../../gui/charts/LineLegend.cpp" line="58"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id=" Выберите ещё таблицу(ы) для построения графиков, диаграмм  (не более 5-и)">
        <location filename="../../gui/charts/NewTabForm.cpp" line="24"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id=" Список таблиц, подобных основной ">
        <location filename="../../gui/charts/NewTabForm.cpp" line="25"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
