<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="&amp;Да">
        <location filename="../../gui/messages/MsgYNC.cpp" line="31"/>
        <source></source>
        <translation>&amp;Yes</translation>
    </message>
    <message id="Да для &amp;всех">
        <location filename="../../gui/messages/MsgYNC.cpp" line="32"/>
        <source></source>
        <translation>Yes to &amp;all</translation>
    </message>
    <message id="&amp;Нет">
        <location filename="../../gui/messages/MsgYNC.cpp" line="33"/>
        <source></source>
        <translation>&amp;No</translation>
    </message>
    <message id="&amp;Отказ">
        <location filename="../../gui/messages/MsgYNC.cpp" line="34"/>
        <source></source>
        <translation>&amp;Cancel</translation>
    </message>
    <message id="Отмена">
        <location filename="../../gui/messages/ProgressForm.cpp" line="51"/>
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="Подождите, пожалуйста">
        <location filename="../../gui/messages/WaitMsg.cpp" line="13"/>
        <source></source>
        <translation>Please wait</translation>
    </message>
    <message id="Выполняется инициализация каталога">
        <location filename="../../gui/messages/WaitMsg.cpp" line="14"/>
        <source></source>
        <translation>The catalogue is being initialised</translation>
    </message>
</context>
</TS>
