<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="     Имя колонки">
        <location filename="../../gui/table/CondForm.cpp" line="53"/>
        <source></source>
        <translation>     Column name</translation>
    </message>
    <message id="     Условие">
        <location filename="../../gui/table/CondForm.cpp" line="54"/>
        <source></source>
        <translation>     Condition</translation>
    </message>
    <message id="Установка условий отбора строк">
        <location filename="../../gui/table/CondForm.cpp" line="69"/>
        <source></source>
        <translation>Row selection conditions</translation>
    </message>
    <message id="Полный список колонок">
        <location filename="../../gui/table/CondForm.cpp" line="74"/>
        <location filename="../../gui/table/CondForm.cpp" line="108"/>
        <source></source>
        <translation>All columns</translation>
    </message>
    <message id="Условия на значения колонок">
        <location filename="../../gui/table/CondForm.cpp" line="81"/>
        <location filename="../../gui/table/CondForm.cpp" line="111"/>
        <source></source>
        <translation>Conditions on column values</translation>
    </message>
    <message id="Выделить все">
        <location filename="../../gui/table/CondForm.cpp" line="87"/>
        <source></source>
        <translation>Mark all</translation>
    </message>
    <message id="Отменить выделение">
        <location filename="../../gui/table/CondForm.cpp" line="88"/>
        <source></source>
        <translation>Unmark all</translation>
    </message>
    <message id="Включить в запрос">
        <location filename="../../gui/table/CondForm.cpp" line="89"/>
        <source></source>
        <translation>Include in the query</translation>
    </message>
    <message id="Исключить из выбранных">
        <location filename="../../gui/table/CondForm.cpp" line="90"/>
        <source></source>
        <translation>Remove from the chosen</translation>
    </message>
    <message id="Очистить">
        <location filename="../../gui/table/CondForm.cpp" line="91"/>
        <source></source>
        <translation>Clear</translation>
    </message>
</context>
</TS>
