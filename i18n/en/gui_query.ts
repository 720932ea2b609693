<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Включение элементов в запрос">
        <location filename="../../gui/query/Items.cpp" line="43"/>
        <source></source>
        <translation>Elements in the query</translation>
    </message>
    <message id="Полный список элементов">
        <location filename="../../gui/query/Items.cpp" line="46"/>
        <location filename="../../gui/query/Items.cpp" line="59"/>
        <source></source>
        <translation>Full list of elements</translation>
    </message>
    <message id="Элементы, включенные в запрос">
        <location filename="../../gui/query/Items.cpp" line="47"/>
        <location filename="../../gui/query/Items.cpp" line="60"/>
        <source></source>
        <translation>Elements included in the query</translation>
    </message>
    <message id="Выделить все">
        <location filename="../../gui/query/Items.cpp" line="48"/>
        <source></source>
        <translation>Mark all</translation>
    </message>
    <message id="Отменить выделение">
        <location filename="../../gui/query/Items.cpp" line="49"/>
        <source></source>
        <translation>Unmark all</translation>
    </message>
    <message id="Включить в запрос">
        <location filename="../../gui/query/Items.cpp" line="50"/>
        <source></source>
        <translation>Include in the query</translation>
    </message>
    <message id="Исключить из выбранных">
        <location filename="../../gui/query/Items.cpp" line="51"/>
        <source></source>
        <translation>Remove from the chosen</translation>
    </message>
    <message id="Очистить">
        <location filename="../../gui/query/Items.cpp" line="52"/>
        <source></source>
        <translation>Clear</translation>
    </message>
    <message id="Подготовка запроса">
        <location filename="../../gui/query/NablForm.cpp" line="37"/>
        <source></source>
        <translation>Prepare query</translation>
    </message>
    <message id="Нестандартный набор признаков">
        <location filename="../../gui/query/NablForm.cpp" line="40"/>
        <location filename="../../gui/query/TreeTablesForm.cpp" line="99"/>
        <source></source>
        <translation>Non-standard set of attributes</translation>
    </message>
    <message id="Уточнить набор признаков">
        <location filename="../../gui/query/NablForm.cpp" line="44"/>
        <location filename="../../gui/query/TreeTablesForm.cpp" line="102"/>
        <source></source>
        <translation>Refine the set of attributes</translation>
    </message>
    <message id="Все таблицы">
        <location filename="../../gui/query/NablForm.cpp" line="83"/>
        <source></source>
        <translation>All tables</translation>
    </message>
    <message id="Ваполнить выборку">
        <location filename="../../gui/query/NablForm.cpp" line="88"/>
        <location filename="../../gui/query/TreeTablesForm.cpp" line="115"/>
        <source></source>
        <translation>Run selection</translation>
    </message>
    <message id="Число таблиц в базе данных: %1">
        <location filename="../../gui/query/NablForm.cpp" line="120"/>
        <source></source>
        <translation>Tables in the database: %1</translation>
    </message>
    <message id="Выбор таблиц">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="45"/>
        <source></source>
        <translation>Table selection</translation>
    </message>
    <message id="Дерево таблиц">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="51"/>
        <location filename="../../gui/query/TreeTablesForm.cpp" line="131"/>
        <source></source>
        <translation>Table tree</translation>
    </message>
    <message id="Отобранные таблицы">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="61"/>
        <location filename="../../gui/query/TreeTablesForm.cpp" line="135"/>
        <source></source>
        <translation>Chosen tables</translation>
    </message>
    <message id="Включить в отобранные ">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="104"/>
        <source></source>
        <translation>Add to the chosen </translation>
    </message>
    <message id="Исключить из отобранных">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="105"/>
        <source></source>
        <translation>Remove from the chosen</translation>
    </message>
    <message id="Очистить отобранное">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="106"/>
        <source></source>
        <translation>Clear the chosen</translation>
    </message>
    <message id="Выбрать колонки">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="107"/>
        <source></source>
        <translation>Choose columns</translation>
    </message>
    <message id="Задать условия отбора строк">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="108"/>
        <source></source>
        <translation>Set row conditions</translation>
    </message>
    <message id="Выделено">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="123"/>
        <source></source>
        <translation>Marked</translation>
    </message>
    <message id="Отобрано">
        <location filename="../../gui/query/TreeTablesForm.cpp" line="126"/>
        <source></source>
        <translation>Chosen</translation>
    </message>
</context>
</TS>
