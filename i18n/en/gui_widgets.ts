<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="OK">
        <location filename="../../gui/widgets/Controls.h" line="39"/>
        <source></source>
        <translation>OK</translation>
    </message>
    <message id="Отмена">
        <location filename="../../gui/widgets/Controls.cpp" line="38"/>
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="Справка">
        <location filename="../../gui/widgets/Controls.cpp" line="39"/>
        <source></source>
        <translation>Help</translation>
    </message>
</context>
</TS>
