<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Выборка из таблиц ...">
        <location filename="../../gui/shell/SchMainForm.cpp" line="290"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Выборка из таблиц">
        <location filename="../../gui/shell/SchMainForm.cpp" line="290"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="830"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Раздел">
        <location filename="../../gui/shell/SchMainForm.cpp" line="299"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Выборка">
        <location filename="../../gui/shell/SchMainForm.cpp" line="302"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Печать">
        <location filename="../../gui/shell/SchMainForm.cpp" line="305"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="1079"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Настройка">
        <location filename="../../gui/shell/SchMainForm.cpp" line="312"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Окно">
        <location filename="../../gui/shell/SchMainForm.cpp" line="317"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Справка">
        <location filename="../../gui/shell/SchMainForm.cpp" line="325"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Справка  ">
        <location filename="../../gui/shell/SchMainForm.cpp" line="328"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Панель инструментов">
        <location filename="../../gui/shell/SchMainForm.cpp" line="339"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Построение диаграммы отменено">
        <location filename="../../gui/shell/SchMainForm.cpp" line="731"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Выборка отменена">
        <location filename="../../gui/shell/SchMainForm.cpp" line="837"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Сохранено файлов: %1, папка: %2">
        <location filename="../../gui/shell/SchMainForm.cpp" line="894"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Печать отменена">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1098"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Предварительный просмотр">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1135"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="1142"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Предварительный просмотр отменён">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1147"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Печать в PDF">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1161"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="1172"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Документы PDF (*.pdf)">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1161"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="Печать в PDF отменена">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1175"/>
        <source></source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
