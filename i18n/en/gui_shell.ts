<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name></name>
    <message id="Открыть раздел БД">
        <location filename="../../gui/shell/SchMainForm.cpp" line="212"/>
        <source></source>
        <translation>Open database section</translation>
    </message>
    <message id="Отбор станций ...">
        <location filename="../../gui/shell/SchMainForm.cpp" line="214"/>
        <source></source>
        <translation>Station selection ...</translation>
    </message>
    <message id="Отбор станций">
        <location filename="../../gui/shell/SchMainForm.cpp" line="214"/>
        <source></source>
        <translation>Station selection</translation>
    </message>
    <message id="Подготовка запроса ...">
        <location filename="../../gui/shell/SchMainForm.cpp" line="216"/>
        <source></source>
        <translation>Prepare query ...</translation>
    </message>
    <message id="Подготовка запроса">
        <location filename="../../gui/shell/SchMainForm.cpp" line="216"/>
        <source></source>
        <translation>Prepare query</translation>
    </message>
    <message id="Выборка из таблиц ...">
        <location filename="../../gui/shell/SchMainForm.cpp" line="218"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="306"/>
        <source></source>
        <translation>Run selection ...</translation>
    </message>
    <message id="Выборка из таблиц">
        <location filename="../../gui/shell/SchMainForm.cpp" line="219"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="306"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="846"/>
        <source></source>
        <translation>Run selection</translation>
    </message>
    <message id="Просмотр результатов">
        <location filename="../../gui/shell/SchMainForm.cpp" line="220"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="221"/>
        <source></source>
        <translation>View results</translation>
    </message>
    <message id="Сохранение результатов ...">
        <location filename="../../gui/shell/SchMainForm.cpp" line="222"/>
        <source></source>
        <translation>Save results ...</translation>
    </message>
    <message id="Сохранение результатов">
        <location filename="../../gui/shell/SchMainForm.cpp" line="223"/>
        <source></source>
        <translation>Save results</translation>
    </message>
    <message id="В&amp;ыход">
        <location filename="../../gui/shell/SchMainForm.cpp" line="224"/>
        <source></source>
        <translation>E&amp;xit</translation>
    </message>
    <message id="Выход">
        <location filename="../../gui/shell/SchMainForm.cpp" line="224"/>
        <source></source>
        <translation>Exit</translation>
    </message>
    <message id="Печать активной таблицы">
        <location filename="../../gui/shell/SchMainForm.cpp" line="226"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="227"/>
        <source></source>
        <translation>Print the active table</translation>
    </message>
    <message id="Печать всех таблиц">
        <location filename="../../gui/shell/SchMainForm.cpp" line="228"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="229"/>
        <source></source>
        <translation>Print all tables</translation>
    </message>
    <message id="Каскад">
        <location filename="../../gui/shell/SchMainForm.cpp" line="230"/>
        <source></source>
        <translation>Cascade</translation>
    </message>
    <message id="Мозаика по горизонтали">
        <location filename="../../gui/shell/SchMainForm.cpp" line="231"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="232"/>
        <source></source>
        <translation>Tile horizontally</translation>
    </message>
    <message id="Мозаика по вертикали">
        <location filename="../../gui/shell/SchMainForm.cpp" line="233"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="234"/>
        <source></source>
        <translation>Tile vertically</translation>
    </message>
    <message id="Удалить все окна">
        <location filename="../../gui/shell/SchMainForm.cpp" line="235"/>
        <source></source>
        <translation>Close all windows</translation>
    </message>
    <message id="Программа выборки">
        <location filename="../../gui/shell/SchMainForm.cpp" line="237"/>
        <source></source>
        <translation>Help on the selection program</translation>
    </message>
    <message id="Визуализировать">
        <location filename="../../gui/shell/SchMainForm.cpp" line="239"/>
        <source></source>
        <translation>Visualise</translation>
    </message>
    <message id="Проверка данных раздела">
        <location filename="../../gui/shell/SchMainForm.cpp" line="241"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="242"/>
        <source></source>
        <translation>Check the section data</translation>
    </message>
    <message id="Автоматическое управление">
        <location filename="../../gui/shell/SchMainForm.cpp" line="243"/>
        <source></source>
        <translation>Automatic control</translation>
    </message>
    <message id="Показывать скрытые ключи">
        <location filename="../../gui/shell/SchMainForm.cpp" line="246"/>
        <source></source>
        <translation>Show hidden keys</translation>
    </message>
    <message id="Не повторять идентичные ключи в HTML-формате">
        <location filename="../../gui/shell/SchMainForm.cpp" line="248"/>
        <source></source>
        <translation>Do not repeat identical keys in HTML</translation>
    </message>
    <message id="Настройка печати">
        <location filename="../../gui/shell/SchMainForm.cpp" line="253"/>
        <source></source>
        <translation>Print settings</translation>
    </message>
    <message id="Предварительный просмотр активной таблицы">
        <location filename="../../gui/shell/SchMainForm.cpp" line="255"/>
        <source></source>
        <translation>Print preview of the active table</translation>
    </message>
    <message id="Предварительный просмотр всех таблиц">
        <location filename="../../gui/shell/SchMainForm.cpp" line="257"/>
        <source></source>
        <translation>Print preview of all tables</translation>
    </message>
    <message id="Печать в PDF...">
        <location filename="../../gui/shell/SchMainForm.cpp" line="259"/>
        <source></source>
        <translation>Print to PDF...</translation>
    </message>
    <message id="Следующее окно">
        <location filename="../../gui/shell/SchMainForm.cpp" line="263"/>
        <source></source>
        <translation>Next window</translation>
    </message>
    <message id="Предыдущее окно">
        <location filename="../../gui/shell/SchMainForm.cpp" line="266"/>
        <source></source>
        <translation>Previous window</translation>
    </message>
    <message id="Раздел">
        <location filename="../../gui/shell/SchMainForm.cpp" line="315"/>
        <source></source>
        <translation>Section</translation>
    </message>
    <message id="Выборка">
        <location filename="../../gui/shell/SchMainForm.cpp" line="318"/>
        <source></source>
        <translation>Selection</translation>
    </message>
    <message id="Печать">
        <location filename="../../gui/shell/SchMainForm.cpp" line="321"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="1095"/>
        <source></source>
        <translation>Print</translation>
    </message>
    <message id="Настройка">
        <location filename="../../gui/shell/SchMainForm.cpp" line="328"/>
        <source></source>
        <translation>Settings</translation>
    </message>
    <message id="Окно">
        <location filename="../../gui/shell/SchMainForm.cpp" line="333"/>
        <source></source>
        <translation>Window</translation>
    </message>
    <message id="Справка">
        <location filename="../../gui/shell/SchMainForm.cpp" line="341"/>
        <source></source>
        <translation>Help</translation>
    </message>
    <message id="Справка  ">
        <location filename="../../gui/shell/SchMainForm.cpp" line="344"/>
        <source></source>
        <translation>Help  </translation>
    </message>
    <message id="Панель инструментов">
        <location filename="../../gui/shell/SchMainForm.cpp" line="355"/>
        <source></source>
        <translation>Toolbar</translation>
    </message>
    <message id="Построение диаграммы отменено">
        <location filename="../../gui/shell/SchMainForm.cpp" line="747"/>
        <source></source>
        <translation>Chart drawing cancelled</translation>
    </message>
    <message id="Выборка отменена">
        <location filename="../../gui/shell/SchMainForm.cpp" line="853"/>
        <source></source>
        <translation>Selection cancelled</translation>
    </message>
    <message id="Сохранено файлов: %1, папка: %2">
        <location filename="../../gui/shell/SchMainForm.cpp" line="910"/>
        <source></source>
        <translation>Files saved: %1, folder: %2</translation>
    </message>
    <message id="Печать отменена">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1114"/>
        <source></source>
        <translation>Printing cancelled</translation>
    </message>
    <message id="Предварительный просмотр">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1151"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="1158"/>
        <source></source>
        <translation>Print preview</translation>
    </message>
    <message id="Предварительный просмотр отменён">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1163"/>
        <source></source>
        <translation>Print preview cancelled</translation>
    </message>
    <message id="Печать в PDF">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1177"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="1188"/>
        <source></source>
        <translation>Print to PDF</translation>
    </message>
    <message id="Документы PDF (*.pdf)">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1177"/>
        <source></source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message id="Печать в PDF отменена">
        <location filename="../../gui/shell/SchMainForm.cpp" line="1191"/>
        <source></source>
        <translation>Printing to PDF cancelled</translation>
    </message>
    <message id="О программе">
        <location filename="../../gui/shell/About.cpp" line="19"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="254"/>
        <source></source>
        <translation>About</translation>
    </message>
    <message id="Версия %1">
        <location filename="../../gui/shell/About.cpp" line="31"/>
        <source></source>
        <translation>Version %1</translation>
    </message>
    <message id="Trovik - Просмотр табличных данных">
        <location filename="../../gui/shell/About.cpp" line="33"/>
        <source></source>
        <translation>Trovik - Tabular data viewer</translation>
    </message>
    <message id="Обычный">
        <location filename="../../gui/shell/FontDialog.cpp" line="20"/>
        <source></source>
        <translation>Regular</translation>
    </message>
    <message id="Курсив">
        <location filename="../../gui/shell/FontDialog.cpp" line="20"/>
        <source></source>
        <translation>Italic</translation>
    </message>
    <message id="Полужирный">
        <location filename="../../gui/shell/FontDialog.cpp" line="21"/>
        <source></source>
        <translation>Bold</translation>
    </message>
    <message id="Полужирный курсив">
        <location filename="../../gui/shell/FontDialog.cpp" line="21"/>
        <source></source>
        <translation>Bold italic</translation>
    </message>
    <message id="Шрифт">
        <location filename="../../gui/shell/FontDialog.cpp" line="41"/>
        <source></source>
        <translation>Font</translation>
    </message>
    <message id="Отмена">
        <location filename="../../gui/shell/FontDialog.cpp" line="59"/>
        <location filename="../../gui/shell/SelPartForm.cpp" line="26"/>
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="Шрифт:">
        <location filename="../../gui/shell/FontDialog.cpp" line="63"/>
        <source></source>
        <translation>Font:</translation>
    </message>
    <message id="Начертание:">
        <location filename="../../gui/shell/FontDialog.cpp" line="63"/>
        <source></source>
        <translation>Style:</translation>
    </message>
    <message id="Размер:">
        <location filename="../../gui/shell/FontDialog.cpp" line="63"/>
        <source></source>
        <translation>Size:</translation>
    </message>
    <message id="Шрифты и интервалы">
        <location filename="../../gui/shell/FontsForm.cpp" line="36"/>
        <location filename="../../gui/shell/SchMainForm.cpp" line="252"/>
        <source></source>
        <translation>Fonts and spacing</translation>
    </message>
    <message id="Шрифт заголовка таблицы">
        <location filename="../../gui/shell/FontsForm.cpp" line="43"/>
        <source></source>
        <translation>Table title font</translation>
    </message>
    <message id="Шрифт шапки таблицы">
        <location filename="../../gui/shell/FontsForm.cpp" line="43"/>
        <source></source>
        <translation>Table header font</translation>
    </message>
    <message id="Шрифт тела таблицы">
        <location filename="../../gui/shell/FontsForm.cpp" line="44"/>
        <source></source>
        <translation>Table body font</translation>
    </message>
    <message id="Изменить">
        <location filename="../../gui/shell/FontsForm.cpp" line="55"/>
        <source></source>
        <translation>Change</translation>
    </message>
    <message id="Изменить: %1">
        <location filename="../../gui/shell/FontsForm.cpp" line="57"/>
        <source></source>
        <translation>Change: %1</translation>
    </message>
    <message id="Интервалы">
        <location filename="../../gui/shell/FontsForm.cpp" line="65"/>
        <source></source>
        <translation>Spacing</translation>
    </message>
    <message id="Между горизонтальными линиями и текстом">
        <location filename="../../gui/shell/FontsForm.cpp" line="68"/>
        <source></source>
        <translation>Between horizontal lines and text</translation>
    </message>
    <message id="Между строками текста (только для принтера)">
        <location filename="../../gui/shell/FontsForm.cpp" line="69"/>
        <source></source>
        <translation>Between lines of text (printer only)</translation>
    </message>
    <message id="Между горизонтальными&#10;линиями и текстом">
        <location filename="../../gui/shell/FontsForm.cpp" line="70"/>
        <source></source>
        <translation>Between horizontal
lines and text</translation>
    </message>
    <message id="Между строками текста&#10;(только для принтера)">
        <location filename="../../gui/shell/FontsForm.cpp" line="71"/>
        <source></source>
        <translation>Between lines of text
(printer only)</translation>
    </message>
    <message id="Установить шрифты по умолчанию">
        <location filename="../../gui/shell/FontsForm.cpp" line="85"/>
        <source></source>
        <translation>Use the default fonts</translation>
    </message>
    <message id="Установить интервалы по умолчанию">
        <location filename="../../gui/shell/FontsForm.cpp" line="87"/>
        <source></source>
        <translation>Use the default spacing</translation>
    </message>
    <message id="Параметры печати">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="64"/>
        <source></source>
        <translation>Print parameters</translation>
    </message>
    <message id="Начинать таблицу с новой страницы">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="68"/>
        <source></source>
        <translation>Start each table on a new page</translation>
    </message>
    <message id="Выравнивать таблицы по центру ">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="70"/>
        <source></source>
        <translation>Centre the tables on the page </translation>
    </message>
    <message id="Печатать номер таблицы">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="71"/>
        <source></source>
        <translation>Print the table number</translation>
    </message>
    <message id="Шапка на следующих страницах">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="77"/>
        <source></source>
        <translation>Header on the following pages</translation>
    </message>
    <message id="Печатать полную шапку">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="83"/>
        <source></source>
        <translation>Print the full header</translation>
    </message>
    <message id="Печатать сокращенную шапку">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="83"/>
        <source></source>
        <translation>Print a shortened header</translation>
    </message>
    <message id="Не печатать шапку">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="84"/>
        <source></source>
        <translation>Do not print the header</translation>
    </message>
    <message id="Ориентация">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="92"/>
        <source></source>
        <translation>Orientation</translation>
    </message>
    <message id="Книжная">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="97"/>
        <source></source>
        <translation>Portrait</translation>
    </message>
    <message id="Альбомная">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="98"/>
        <source></source>
        <translation>Landscape</translation>
    </message>
    <message id="Линии, 0,1 мм">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="107"/>
        <source></source>
        <translation>Lines, 0.1 mm</translation>
    </message>
    <message id="Рамка таблицы">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="110"/>
        <source></source>
        <translation>Table frame</translation>
    </message>
    <message id="Линии шапки">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="111"/>
        <source></source>
        <translation>Header lines</translation>
    </message>
    <message id="Поля страницы, мм">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="118"/>
        <source></source>
        <translation>Page margins, mm</translation>
    </message>
    <message id="Левое">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="121"/>
        <source></source>
        <translation>Left</translation>
    </message>
    <message id="Верхнее">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="121"/>
        <source></source>
        <translation>Top</translation>
    </message>
    <message id="Правое">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="121"/>
        <source></source>
        <translation>Right</translation>
    </message>
    <message id="Нижнее">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="121"/>
        <source></source>
        <translation>Bottom</translation>
    </message>
    <message id="Номер страницы">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="138"/>
        <source></source>
        <translation>Page number</translation>
    </message>
    <message id="Не выводить">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="143"/>
        <source></source>
        <translation>None</translation>
    </message>
    <message id="Слева вверху">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="143"/>
        <source></source>
        <translation>Top left</translation>
    </message>
    <message id="Слева внизу">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="143"/>
        <source></source>
        <translation>Bottom left</translation>
    </message>
    <message id="Справа вверху">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="143"/>
        <source></source>
        <translation>Top right</translation>
    </message>
    <message id="Справа внизу">
        <location filename="../../gui/shell/PrintParmForm.cpp" line="144"/>
        <source></source>
        <translation>Bottom right</translation>
    </message>
    <message id="Открыть раздел">
        <location filename="../../gui/shell/SelPartForm.cpp" line="15"/>
        <source></source>
        <translation>Open section</translation>
    </message>
    <message id="Разделы базы данных">
        <location filename="../../gui/shell/SelPartForm.cpp" line="19"/>
        <source></source>
        <translation>Database sections</translation>
    </message>
    <message id="Korvat: выборка из таблиц">
        <location filename="../../gui/shell/CommandLine.h" line="20"/>
        <source></source>
        <translation>Korvat: selection from tables</translation>
    </message>
    <message id="Папка программы: Korvat.ini, библиотека сообщений, журнал сеанса, справка (по умолчанию папка программы или KORVAT_HOME)">
        <location filename="../../gui/shell/CommandLine.h" line="25"/>
        <source></source>
        <translation>Program folder: Korvat.ini, message library, session log, help (by default the program&apos;s own folder or KORVAT_HOME)</translation>
    </message>
    <message id="Язык интерфейса: ru (по умолчанию) или en">
        <location filename="../../gui/shell/CommandLine.h" line="28"/>
        <source></source>
        <translation>Interface language: ru (the default) or en</translation>
    </message>
    <message id="Папка программы не найдена:&#10;%1">
        <location filename="../../gui/shell/CommandLine.h" line="36"/>
        <source></source>
        <translation>Program folder not found:
%1</translation>
    </message>
    <message id="Непредвиденная ошибка">
        <location filename="../../gui/shell/CommandLine.h" line="40"/>
        <source></source>
        <translation>Unexpected error</translation>
    </message>
    <message id="Рисунок не задан">
        <location filename="../../gui/shell/StartPicture.cpp" line="28"/>
        <source></source>
        <translation>No picture is given</translation>
    </message>
    <message id="Показываются только рисунки .jpg и .bmp: ">
        <location filename="../../gui/shell/StartPicture.cpp" line="32"/>
        <source></source>
        <translation>Only .jpg and .bmp pictures are shown: </translation>
    </message>
    <message id="Не удается прочитать файл рисунка: ">
        <location filename="../../gui/shell/StartPicture.cpp" line="35"/>
        <source></source>
        <translation>Cannot read the picture file: </translation>
    </message>
    <message id="Файл рисунка поврежден: ">
        <location filename="../../gui/shell/StartPicture.cpp" line="40"/>
        <location filename="../../gui/shell/StartPicture.cpp" line="47"/>
        <source></source>
        <translation>The picture file is damaged: </translation>
    </message>
</context>
</TS>
