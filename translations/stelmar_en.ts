<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CharacteristicFile</name>
    <message>
        <source> и ещё %1</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1
%2</source>
        <translation>Could not create the file %1
%2</translation>
    </message>
    <message>
        <source>в кодировке Windows-1251 нет знаков %1</source>
        <translation>Windows-1251 has no characters %1</translation>
    </message>
</context>
<context>
    <name>DocumentFile</name>
    <message>
        <source>нет шрифта с русскими буквами, чтобы разложить текст по страницам (нужен Liberation Serif или Times New Roman)</source>
        <translation>no font with Russian letters to lay the text out in pages (Liberation Serif or Times New Roman is needed)</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>диск защищён от записи</source>
        <translation>the disk is write-protected</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>диск недоступен (флешка вынута?)</source>
        <translation>the disk is not available (a USB stick removed?)</translation>
    </message>
    <message>
        <source>файл больше, чем разрешено записывать</source>
        <translation>the file is larger than this user may write</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>часть пути — не папка</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>символические ссылки указывают друг на друга по кругу</source>
        <translation>symbolic links point to each other in a loop</translation>
    </message>
    <message>
        <source>ошибка чтения или записи на диске (диск неисправен или отключён?)</source>
        <translation>an input/output error on the disk (is it faulty or disconnected?)</translation>
    </message>
    <message>
        <source>устройство недоступно (флешка вынута?)</source>
        <translation>the device is not available (a USB stick removed?)</translation>
    </message>
    <message>
        <source>это не обычный файл, а %1</source>
        <translation>it is not a regular file but %1</translation>
    </message>
    <message>
        <source>символическая ссылка</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>именованный канал</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>устройство</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>нет прав</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>новый файл не удалось передать владельцу прежнего, поэтому прежний файл оставлен как был. Причина: %1</source>
        <translation>the new file could not be given to the old one&apos;s owner, so the old file was left as it was. Reason: %1</translation>
    </message>
    <message>
        <source>система не подтвердила, что запись сохранена на диске: %1. Не выключайте компьютер и не вынимайте флешку: сохраните ещё раз, лучше и в другое место</source>
        <translation>the system did not confirm that the write is on the disk: %1. Do not switch the computer off or pull out the USB stick: save again, better in another place too</translation>
    </message>
    <message>
        <source>недопустимое имя файла (нельзя \ / : * ? &quot; &lt; &gt; |)</source>
        <translation>the name is not allowed (no \ / : * ? &quot; &lt; &gt; |)</translation>
    </message>
    <message>
        <source>файл только для чтения</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>сетевая папка недоступна</source>
        <translation>the network folder cannot be reached</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода диска</source>
        <translation>the disk failed to read or write</translation>
    </message>
</context>
<context>
    <name>SpellChecker</name>
    <message>
        <source>Не удалось прочитать словарь %1: %2</source>
        <translation>Could not read the dictionary %1: %2</translation>
    </message>
    <message>
        <source>Русский словарь (ru_RU.aff и ru_RU.dic) не найден ни в одной из папок: %1. Проверка орфографии отключена.</source>
        <translation>The Russian dictionary (ru_RU.aff and ru_RU.dic) is not in any of the folders: %1. Spell checking is off.</translation>
    </message>
</context>
<context>
    <name>WordList</name>
    <message>
        <source>Словарь учителя %1 не является обычным файлом.</source>
        <translation>The teacher&apos;s dictionary %1 is not a regular file.</translation>
    </message>
    <message>
        <source>Словарь учителя %1 слишком велик (больше 4 МБ).</source>
        <translation>The teacher&apos;s dictionary %1 is too large (over 4 MB).</translation>
    </message>
    <message>
        <source>Не удалось прочитать словарь учителя %1: %2</source>
        <translation>Could not read the teacher&apos;s dictionary %1: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать словарь учителя %1 до конца (ошибка чтения на диске).</source>
        <translation>Could not read the teacher&apos;s dictionary %1 to its end (a read error on the disk).</translation>
    </message>
</context>
</TS>
