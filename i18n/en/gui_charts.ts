<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Нарисовать все">
        <location filename="../../gui/charts/ChartForm.cpp" line="286"/>
        <source></source>
        <translation>Draw all</translation>
    </message>
    <message id="Удалить все графики">
        <location filename="../../gui/charts/ChartForm.cpp" line="287"/>
        <source></source>
        <translation>Remove all charts</translation>
    </message>
    <message id="Настройка">
        <location filename="../../gui/charts/ChartForm.cpp" line="288"/>
        <location filename="../../gui/charts/FulGapForm.cpp" line="99"/>
        <location filename="../../gui/charts/OptsFG.cpp" line="23"/>
        <source></source>
        <translation>Settings</translation>
    </message>
    <message id="Обозначения">
        <location filename="../../gui/charts/ChartForm.cpp" line="289"/>
        <source></source>
        <translation>Legend</translation>
    </message>
    <message id="Сохранить">
        <location filename="../../gui/charts/ChartForm.cpp" line="290"/>
        <location filename="../../gui/charts/FulGapForm.cpp" line="100"/>
        <location filename="../../gui/charts/FulGapForm.cpp" line="295"/>
        <location filename="../../gui/charts/FulGapForm.cpp" line="303"/>
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="Сохранить график в виде BMP-файла">
        <location filename="../../gui/charts/ChartForm.cpp" line="636"/>
        <source></source>
        <translation>Save the chart as a BMP file</translation>
    </message>
    <message id="Легенда">
        <location filename="../../gui/charts/LineLegend.cpp" line="48"/>
        <source></source>
        <translation>Legend</translation>
    </message>
    <message id="  График, диаграмма">
        <location filename="../../gui/charts/LineLegend.cpp" line="56"/>
        <source></source>
        <translation>  Chart, diagram</translation>
    </message>
    <message id="Изображение">
        <location filename="../../gui/charts/LineLegend.cpp" line="58"/>
        <source></source>
        <translation>Symbol</translation>
    </message>
    <message id=" Выберите ещё таблицу(ы) для построения графиков, диаграмм  (не более 5-и)">
        <location filename="../../gui/charts/NewTabForm.cpp" line="24"/>
        <source></source>
        <translation> Choose more tables for charts and diagrams  (at most 5)</translation>
    </message>
    <message id=" Список таблиц, подобных основной ">
        <location filename="../../gui/charts/NewTabForm.cpp" line="25"/>
        <source></source>
        <translation> Tables like the main one </translation>
    </message>
    <message id="Цветовая легенда">
        <location filename="../../gui/charts/ColLegend.cpp" line="17"/>
        <source></source>
        <translation>Colour legend</translation>
    </message>
    <message id="Процент отсутствующих данных">
        <location filename="../../gui/charts/ColLegend.cpp" line="20"/>
        <source></source>
        <translation>Percentage of missing data</translation>
    </message>
    <message id="Показать цветовую легенду">
        <location filename="../../gui/charts/FulGapForm.cpp" line="98"/>
        <source></source>
        <translation>Show the colour legend</translation>
    </message>
    <message id="Отобрать станции...">
        <location filename="../../gui/charts/FulGapForm.cpp" line="102"/>
        <source></source>
        <translation>Choose stations...</translation>
    </message>
    <message id="Диаграмма полноты данных">
        <location filename="../../gui/charts/FulGapForm.cpp" line="190"/>
        <source></source>
        <translation>Data completeness diagram</translation>
    </message>
    <message id="24-разрядный рисунок (*.bmp)">
        <location filename="../../gui/charts/FulGapForm.cpp" line="292"/>
        <source></source>
        <translation>24-bit bitmap (*.bmp)</translation>
    </message>
    <message id="Папка:">
        <location filename="../../gui/charts/FulGapForm.cpp" line="300"/>
        <source></source>
        <translation>Look in:</translation>
    </message>
    <message id="Имя файла:">
        <location filename="../../gui/charts/FulGapForm.cpp" line="301"/>
        <source></source>
        <translation>File name:</translation>
    </message>
    <message id="Тип файла:">
        <location filename="../../gui/charts/FulGapForm.cpp" line="302"/>
        <source></source>
        <translation>File type:</translation>
    </message>
    <message id="Отмена">
        <location filename="../../gui/charts/FulGapForm.cpp" line="304"/>
        <location filename="../../gui/charts/FulGapForm.cpp" line="369"/>
        <location filename="../../gui/charts/OptsFG.cpp" line="49"/>
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="Отобрать станции">
        <location filename="../../gui/charts/FulGapForm.cpp" line="351"/>
        <source></source>
        <translation>Choose stations</translation>
    </message>
    <message id="Полнота данных не менее, %">
        <location filename="../../gui/charts/FulGapForm.cpp" line="353"/>
        <source></source>
        <translation>Data completeness at least, %</translation>
    </message>
    <message id="в %1–%2 годах">
        <location filename="../../gui/charts/FulGapForm.cpp" line="363"/>
        <source></source>
        <translation>in the years %1–%2</translation>
    </message>
    <message id="Отобрано станций: %1 (не менее %2%)">
        <location filename="../../gui/charts/FulGapForm.cpp" line="387"/>
        <source></source>
        <translation>Stations chosen: %1 (at least %2%)</translation>
    </message>
    <message id="Число пикселей на месяц">
        <location filename="../../gui/charts/OptsFG.cpp" line="27"/>
        <source></source>
        <translation>Pixels per month</translation>
    </message>
    <message id="Ограничить интервал лет">
        <location filename="../../gui/charts/OptsFG.cpp" line="34"/>
        <source></source>
        <translation>Limit the years</translation>
    </message>
    <message id="Начало ">
        <location filename="../../gui/charts/OptsFG.cpp" line="41"/>
        <source></source>
        <translation>Start </translation>
    </message>
    <message id="Конец">
        <location filename="../../gui/charts/OptsFG.cpp" line="43"/>
        <location filename="../../gui/charts/OptsFG.cpp" line="80"/>
        <source></source>
        <translation>End</translation>
    </message>
    <message id="Начало">
        <location filename="../../gui/charts/OptsFG.cpp" line="80"/>
        <source></source>
        <translation>Start</translation>
    </message>
</context>
</TS>
