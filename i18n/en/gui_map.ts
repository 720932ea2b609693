<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id=" Настройка слоев карты ">
        <location filename="../../gui/map/LaysForm.cpp" line="18"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="...">
        <location filename="../../gui/map/LaysForm.cpp" line="25"/>
        <location filename="../../gui/map/ViewShp.cpp" line="27"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="....">
        <location filename="../../gui/map/LaysForm.cpp" line="27"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="OK">
        <location filename="../../gui/map/LaysForm.cpp" line="39"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Отмена">
        <location filename="../../gui/map/LaysForm.cpp" line="41"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Справка">
        <location filename="../../gui/map/LaysForm.cpp" line="43"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Просмотр шейпа...">
        <location filename="../../gui/map/MapFrame.cpp" line="167"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Станций">
        <location filename="../../gui/map/MapFrame.cpp" line="201"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Текущий масштаб карты ">
        <location filename="../../gui/map/SetLayer.cpp" line="79"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Имя файлов (.shp, .shx, dbf)">
        <location filename="../../gui/map/SetLayer.cpp" line="80"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Dbf-имя ">
        <location filename="../../gui/map/SetLayer.cpp" line="81"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Тип ">
        <location filename="../../gui/map/SetLayer.cpp" line="82"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Условие выделения слоя">
        <location filename="../../gui/map/SetLayer.cpp" line="83"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Объекты">
        <location filename="../../gui/map/SetLayer.cpp" line="84"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Линия">
        <location filename="../../gui/map/SetLayer.cpp" line="86"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Заливка">
        <location filename="../../gui/map/SetLayer.cpp" line="87"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Подписи">
        <location filename="../../gui/map/SetLayer.cpp" line="88"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Радиус точки">
        <location filename="../../gui/map/SetLayer.cpp" line="90"/>
        <location filename="../../gui/map/ViewShp.cpp" line="38"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Стиль">
        <location filename="../../gui/map/SetLayer.cpp" line="107"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Размер шрифта">
        <location filename="../../gui/map/SetLayer.cpp" line="108"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Шрифт">
        <location filename="../../gui/map/SetLayer.cpp" line="110"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Точность прорисовки контура">
        <location filename="../../gui/map/SetLayer.cpp" line="111"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Просмотр шейпа">
        <location filename="../../gui/map/ViewShp.cpp" line="21"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id=" Параметры шейп-файлов ">
        <location filename="../../gui/map/ViewShp.cpp" line="22"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Имя файлов ">
        <location filename="../../gui/map/ViewShp.cpp" line="33"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id=" Параметры слоя ">
        <location filename="../../gui/map/ViewShp.cpp" line="35"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Шейп-файлы (*.shp);;Все файлы (*)">
        <location filename="../../gui/map/ViewShp.cpp" line="55"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
