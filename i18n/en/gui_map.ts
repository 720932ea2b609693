<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id=" Настройка слоев карты ">
        <location filename="../../gui/map/LaysForm.cpp" line="18"/>
        <source></source>
        <translation> Map layer settings </translation>
    </message>
    <message id="...">
        <location filename="../../gui/map/LaysForm.cpp" line="25"/>
        <location filename="../../gui/map/ViewShp.cpp" line="27"/>
        <source></source>
        <translation>...</translation>
    </message>
    <message id="....">
        <location filename="../../gui/map/LaysForm.cpp" line="27"/>
        <source></source>
        <translation>....</translation>
    </message>
    <message id="Исходная карта">
        <location filename="../../gui/map/MapFrame.cpp" line="135"/>
        <source></source>
        <translation>Whole map</translation>
    </message>
    <message id="Район">
        <location filename="../../gui/map/MapFrame.cpp" line="136"/>
        <source></source>
        <translation>Region</translation>
    </message>
    <message id="Показать район">
        <location filename="../../gui/map/MapFrame.cpp" line="136"/>
        <source></source>
        <translation>Show the region</translation>
    </message>
    <message id="Повернуть карту на 180">
        <location filename="../../gui/map/MapFrame.cpp" line="137"/>
        <source></source>
        <translation>Turn the map by 180</translation>
    </message>
    <message id="Увеличить">
        <location filename="../../gui/map/MapFrame.cpp" line="138"/>
        <source></source>
        <translation>Zoom in</translation>
    </message>
    <message id="Снять выделение района">
        <location filename="../../gui/map/MapFrame.cpp" line="139"/>
        <source></source>
        <translation>Clear the region</translation>
    </message>
    <message id="Инструменты">
        <location filename="../../gui/map/MapFrame.cpp" line="140"/>
        <source></source>
        <translation>Tools</translation>
    </message>
    <message id="Широта">
        <location filename="../../gui/map/MapFrame.cpp" line="145"/>
        <source></source>
        <translation>Latitude</translation>
    </message>
    <message id="Долгота">
        <location filename="../../gui/map/MapFrame.cpp" line="150"/>
        <source></source>
        <translation>Longitude</translation>
    </message>
    <message id="Просмотр шейпа...">
        <location filename="../../gui/map/MapFrame.cpp" line="167"/>
        <source></source>
        <translation>View a shapefile...</translation>
    </message>
    <message id="Станций">
        <location filename="../../gui/map/MapFrame.cpp" line="160"/>
        <location filename="../../gui/map/MapFrame.cpp" line="201"/>
        <source></source>
        <translation>Stations</translation>
    </message>
    <message id="Точки">
        <location filename="../../gui/map/SetLayer.cpp" line="39"/>
        <source></source>
        <translation>Points</translation>
    </message>
    <message id="Линии">
        <location filename="../../gui/map/SetLayer.cpp" line="41"/>
        <source></source>
        <translation>Lines</translation>
    </message>
    <message id="Контуры">
        <location filename="../../gui/map/SetLayer.cpp" line="43"/>
        <source></source>
        <translation>Areas</translation>
    </message>
    <message id="Настройка слоя %1">
        <location filename="../../gui/map/SetLayer.cpp" line="55"/>
        <source></source>
        <translation>Layer settings %1</translation>
    </message>
    <message id="Текущий масштаб карты ">
        <location filename="../../gui/map/SetLayer.cpp" line="95"/>
        <source></source>
        <translation>Current map scale </translation>
    </message>
    <message id="Имя файлов (.shp, .shx, dbf)">
        <location filename="../../gui/map/SetLayer.cpp" line="96"/>
        <source></source>
        <translation>File name (.shp, .shx, dbf)</translation>
    </message>
    <message id="Dbf-имя ">
        <location filename="../../gui/map/SetLayer.cpp" line="97"/>
        <source></source>
        <translation>Dbf name </translation>
    </message>
    <message id="Тип ">
        <location filename="../../gui/map/SetLayer.cpp" line="98"/>
        <source></source>
        <translation>Type </translation>
    </message>
    <message id="Условие выделения слоя">
        <location filename="../../gui/map/SetLayer.cpp" line="99"/>
        <source></source>
        <translation>Layer filter condition</translation>
    </message>
    <message id="Объекты">
        <location filename="../../gui/map/SetLayer.cpp" line="100"/>
        <source></source>
        <translation>Objects</translation>
    </message>
    <message id="Линия">
        <location filename="../../gui/map/SetLayer.cpp" line="102"/>
        <source></source>
        <translation>Line</translation>
    </message>
    <message id="Заливка">
        <location filename="../../gui/map/SetLayer.cpp" line="103"/>
        <source></source>
        <translation>Fill</translation>
    </message>
    <message id="Подписи">
        <location filename="../../gui/map/SetLayer.cpp" line="104"/>
        <source></source>
        <translation>Labels</translation>
    </message>
    <message id="Радиус точки">
        <location filename="../../gui/map/SetLayer.cpp" line="106"/>
        <location filename="../../gui/map/ViewShp.cpp" line="38"/>
        <source></source>
        <translation>Point radius</translation>
    </message>
    <message id="Ж">
        <location filename="../../gui/map/SetLayer.cpp" line="110"/>
        <source></source>
        <translation>B</translation>
    </message>
    <message id="К">
        <location filename="../../gui/map/SetLayer.cpp" line="111"/>
        <source></source>
        <translation>I</translation>
    </message>
    <message id="Ч">
        <location filename="../../gui/map/SetLayer.cpp" line="112"/>
        <source></source>
        <translation>U</translation>
    </message>
    <message id="Стиль">
        <location filename="../../gui/map/SetLayer.cpp" line="123"/>
        <source></source>
        <translation>Style</translation>
    </message>
    <message id="Размер шрифта">
        <location filename="../../gui/map/SetLayer.cpp" line="124"/>
        <source></source>
        <translation>Font size</translation>
    </message>
    <message id="Шрифт">
        <location filename="../../gui/map/SetLayer.cpp" line="126"/>
        <source></source>
        <translation>Font</translation>
    </message>
    <message id="Точность прорисовки контура">
        <location filename="../../gui/map/SetLayer.cpp" line="127"/>
        <source></source>
        <translation>Outline drawing precision</translation>
    </message>
    <message id="Просмотр шейпа">
        <location filename="../../gui/map/ViewShp.cpp" line="21"/>
        <source></source>
        <translation>Shapefile viewer</translation>
    </message>
    <message id=" Параметры шейп-файлов ">
        <location filename="../../gui/map/ViewShp.cpp" line="22"/>
        <source></source>
        <translation> Shapefile parameters </translation>
    </message>
    <message id="Имя файлов ">
        <location filename="../../gui/map/ViewShp.cpp" line="33"/>
        <source></source>
        <translation>File name </translation>
    </message>
    <message id=" Параметры слоя ">
        <location filename="../../gui/map/ViewShp.cpp" line="35"/>
        <source></source>
        <translation> Layer parameters </translation>
    </message>
    <message id="Шейп-файлы (*.shp);;Все файлы (*)">
        <location filename="../../gui/map/ViewShp.cpp" line="55"/>
        <source></source>
        <translation>Shapefiles (*.shp);;All files (*)</translation>
    </message>
</context>
</TS>
