<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Отбор файлов, установка условий выборки ">
        <location filename="../../gui/selection/SelObj.cpp" line="41"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="OK">
        <location filename="../../gui/selection/SelObj.cpp" line="93"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Ваполнить выборку">
        <location filename="../../gui/selection/SelObj.cpp" line="95"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Отмена">
        <location filename="../../gui/selection/SelObj.cpp" line="97"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Справка">
        <location filename="../../gui/selection/SelObj.cpp" line="99"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Район">
        <location filename="../../gui/selection/SelObj.cpp" line="238"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Примеры: -87, 0, пусто,  +67, 67">
        <location filename="../../gui/selection/SelObj.cpp" line="242"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="мин.">
        <location filename="../../gui/selection/SelObj.cpp" line="256"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="макс.">
        <location filename="../../gui/selection/SelObj.cpp" line="257"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Широта">
        <location filename="../../gui/selection/SelObj.cpp" line="258"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Долгота">
        <location filename="../../gui/selection/SelObj.cpp" line="259"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Период">
        <location filename="../../gui/selection/SelObj.cpp" line="293"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Время">
        <location filename="../../gui/selection/SelObj.cpp" line="293"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Начало">
        <location filename="../../gui/selection/SelObj.cpp" line="301"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Миним-ый">
        <location filename="../../gui/selection/SelObj.cpp" line="301"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Окончание">
        <location filename="../../gui/selection/SelObj.cpp" line="303"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Максим-ый">
        <location filename="../../gui/selection/SelObj.cpp" line="303"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Год">
        <location filename="../../gui/selection/SelObj.cpp" line="310"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Мес">
        <location filename="../../gui/selection/SelObj.cpp" line="311"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="День">
        <location filename="../../gui/selection/SelObj.cpp" line="312"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Отбор по каталогу">
        <location filename="../../gui/selection/SelObjCat.cpp" line="128"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Текстовые файлы (*.txt);;Все файлы (*)">
        <location filename="../../gui/selection/SelObjCat.cpp" line="212"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
