<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Отбор файлов, установка условий выборки ">
        <location filename="../../gui/selection/SelObj.cpp" line="41"/>
        <source></source>
        <translation>File selection, selection conditions </translation>
    </message>
    <message id="Ваполнить выборку">
        <location filename="../../gui/selection/SelObj.cpp" line="102"/>
        <source></source>
        <translation>Run selection</translation>
    </message>
    <message id="Район">
        <location filename="../../gui/selection/SelObj.cpp" line="235"/>
        <source></source>
        <translation>Region</translation>
    </message>
    <message id="Примеры: -87, 0, пусто,  +67, 67">
        <location filename="../../gui/selection/SelObj.cpp" line="239"/>
        <source></source>
        <translation>Examples: -87, 0, blank,  +67, 67</translation>
    </message>
    <message id="Очистить координаты">
        <location filename="../../gui/selection/SelObj.cpp" line="251"/>
        <source></source>
        <translation>Clear coordinates</translation>
    </message>
    <message id="мин.">
        <location filename="../../gui/selection/SelObj.cpp" line="253"/>
        <source></source>
        <translation>min.</translation>
    </message>
    <message id="макс.">
        <location filename="../../gui/selection/SelObj.cpp" line="254"/>
        <source></source>
        <translation>max.</translation>
    </message>
    <message id="Широта">
        <location filename="../../gui/selection/SelObj.cpp" line="255"/>
        <source></source>
        <translation>Latitude</translation>
    </message>
    <message id="Долгота">
        <location filename="../../gui/selection/SelObj.cpp" line="256"/>
        <source></source>
        <translation>Longitude</translation>
    </message>
    <message id="Период">
        <location filename="../../gui/selection/SelObj.cpp" line="290"/>
        <source></source>
        <translation>Period</translation>
    </message>
    <message id="Время">
        <location filename="../../gui/selection/SelObj.cpp" line="290"/>
        <source></source>
        <translation>Time</translation>
    </message>
    <message id="Начало">
        <location filename="../../gui/selection/SelObj.cpp" line="298"/>
        <source></source>
        <translation>Start</translation>
    </message>
    <message id="Миним-ый">
        <location filename="../../gui/selection/SelObj.cpp" line="298"/>
        <source></source>
        <translation>Minimum</translation>
    </message>
    <message id="Окончание">
        <location filename="../../gui/selection/SelObj.cpp" line="300"/>
        <source></source>
        <translation>End</translation>
    </message>
    <message id="Максим-ый">
        <location filename="../../gui/selection/SelObj.cpp" line="300"/>
        <source></source>
        <translation>Maximum</translation>
    </message>
    <message id="Очистить даты">
        <location filename="../../gui/selection/SelObj.cpp" line="305"/>
        <source></source>
        <translation>Clear dates</translation>
    </message>
    <message id="Год">
        <location filename="../../gui/selection/SelObj.cpp" line="307"/>
        <source></source>
        <translation>Year</translation>
    </message>
    <message id="Мес">
        <location filename="../../gui/selection/SelObj.cpp" line="308"/>
        <source></source>
        <translation>Month</translation>
    </message>
    <message id="День">
        <location filename="../../gui/selection/SelObj.cpp" line="309"/>
        <source></source>
        <translation>Day</translation>
    </message>
    <message id="Отбор по каталогу">
        <location filename="../../gui/selection/SelObjCat.cpp" line="128"/>
        <source></source>
        <translation>Selection from the catalogue</translation>
    </message>
    <message id="Список %1">
        <location filename="../../gui/selection/SelObjCat.cpp" line="132"/>
        <location filename="../../gui/selection/SelObjNav.cpp" line="83"/>
        <source></source>
        <translation>List of %1</translation>
    </message>
    <message id="Выделить все">
        <location filename="../../gui/selection/SelObjCat.cpp" line="148"/>
        <source></source>
        <translation>Mark all</translation>
    </message>
    <message id="Отменить выделение">
        <location filename="../../gui/selection/SelObjCat.cpp" line="149"/>
        <source></source>
        <translation>Unmark all</translation>
    </message>
    <message id="Включить в выбранные ">
        <location filename="../../gui/selection/SelObjCat.cpp" line="150"/>
        <location filename="../../gui/selection/SelObjNav.cpp" line="43"/>
        <source></source>
        <translation>Add to the chosen </translation>
    </message>
    <message id="Исключить из выбранных">
        <location filename="../../gui/selection/SelObjCat.cpp" line="151"/>
        <source></source>
        <translation>Remove from the chosen</translation>
    </message>
    <message id="Очистить выбранное">
        <location filename="../../gui/selection/SelObjCat.cpp" line="152"/>
        <source></source>
        <translation>Clear the chosen</translation>
    </message>
    <message id="Отобранные %1">
        <location filename="../../gui/selection/SelObjCat.cpp" line="167"/>
        <location filename="../../gui/selection/SelObjNav.cpp" line="51"/>
        <source></source>
        <translation>Chosen %1</translation>
    </message>
    <message id="Выделить по значению в текущем поле">
        <location filename="../../gui/selection/SelObjCat.cpp" line="195"/>
        <source></source>
        <translation>Mark by the value in the current field</translation>
    </message>
    <message id="Выделить по списку значений из кармана">
        <location filename="../../gui/selection/SelObjCat.cpp" line="196"/>
        <source></source>
        <translation>Mark by a list of values from the clipboard</translation>
    </message>
    <message id="Выделить по списку значений из файла ...">
        <location filename="../../gui/selection/SelObjCat.cpp" line="197"/>
        <source></source>
        <translation>Mark by a list of values from a file ...</translation>
    </message>
    <message id="Выделить окрестность">
        <location filename="../../gui/selection/SelObjCat.cpp" line="198"/>
        <source></source>
        <translation>Mark the neighbourhood</translation>
    </message>
    <message id="Выделить по условиям ...">
        <location filename="../../gui/selection/SelObjCat.cpp" line="199"/>
        <source></source>
        <translation>Mark by conditions ...</translation>
    </message>
    <message id="Обратить выделение">
        <location filename="../../gui/selection/SelObjCat.cpp" line="200"/>
        <source></source>
        <translation>Invert the marks</translation>
    </message>
    <message id="Сортировать ...">
        <location filename="../../gui/selection/SelObjCat.cpp" line="202"/>
        <source></source>
        <translation>Sort ...</translation>
    </message>
    <message id="Сортировать по возрастанию значений в колонке">
        <location filename="../../gui/selection/SelObjCat.cpp" line="203"/>
        <source></source>
        <translation>Sort by the column&apos;s values, ascending</translation>
    </message>
    <message id="Сортировать по убыванию значений в колонке">
        <location filename="../../gui/selection/SelObjCat.cpp" line="204"/>
        <source></source>
        <translation>Sort by the column&apos;s values, descending</translation>
    </message>
    <message id="Текстовые файлы (*.txt);;Все файлы (*)">
        <location filename="../../gui/selection/SelObjCat.cpp" line="212"/>
        <source></source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message id="Отбор файлов (навигация)">
        <location filename="../../gui/selection/SelObjNav.cpp" line="27"/>
        <source></source>
        <translation>File selection (navigation)</translation>
    </message>
    <message id="Вверх">
        <location filename="../../gui/selection/SelObjNav.cpp" line="42"/>
        <location filename="../../gui/selection/SelObjNav.cpp" line="45"/>
        <source></source>
        <translation>Up</translation>
    </message>
    <message id="Количество %1: %2 / %3">
        <location filename="../../gui/selection/SelObjNav.cpp" line="86"/>
        <source></source>
        <translation>Number of %1: %2 / %3</translation>
    </message>
    <message id="Число %1 в списке: %2">
        <location filename="../../gui/selection/SelObjModule.cpp" line="39"/>
        <source></source>
        <translation>Number of %1 in the list: %2</translation>
    </message>
</context>
</TS>
