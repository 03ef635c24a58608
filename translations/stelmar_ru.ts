<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>BatchCommand</name>
    <message>
        <source>unknown words are not listed: %1</source>
        <translation>незнакомые слова не перечислены: %1</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>the option &apos;%1&apos; takes no value</source>
        <translation>параметр «%1» не принимает значения</translation>
    </message>
    <message>
        <source>the option &apos;--format&apos; needs a value: txt, pdf or odt</source>
        <translation>после параметра «--format» нужен формат: txt, pdf или odt</translation>
    </message>
    <message>
        <source>the option &apos;%1&apos; is given twice</source>
        <translation>параметр «%1» указан дважды</translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos;: it must be txt, pdf or odt</source>
        <translation>неизвестный формат «%1»: нужен txt, pdf или odt</translation>
    </message>
    <message>
        <source>the class file and the output folder are missing</source>
        <translation>не указаны файл класса и папка для характеристик</translation>
    </message>
    <message>
        <source>the output folder is missing after &apos;%1&apos;</source>
        <translation>после «%1» не указана папка для характеристик</translation>
    </message>
    <message>
        <source>one operand too many: &apos;%1&apos;</source>
        <translation>лишний аргумент «%1»</translation>
    </message>
    <message>
        <source>the class file&apos;s name is empty</source>
        <translation>имя файла класса пустое</translation>
    </message>
    <message>
        <source>the output folder&apos;s name is empty</source>
        <translation>имя папки для характеристик пустое</translation>
    </message>
    <message>
        <source>See &apos;%1 --help&apos;.</source>
        <translation>Справка: «%1 --help».</translation>
    </message>
    <message>
        <source>cannot write PDF or OpenDocument: stelmar-batch-documents is not installed beside stelmar-batch</source>
        <translation>не удаётся записать PDF или OpenDocument: рядом с stelmar-batch не установлена программа stelmar-batch-documents</translation>
    </message>
    <message>
        <source>cannot write PDF or OpenDocument: %1</source>
        <translation>не удаётся записать PDF или OpenDocument: %1</translation>
    </message>
    <message>
        <source>the option &apos;--purpose&apos; needs a value: what the characteristic is for</source>
        <translation>после параметра «--purpose» нужно указать, для чего выдана характеристика</translation>
    </message>
    <message>
        <source>usage: stelmar-batch [--finished] [--purpose TEXT] [--places] [--format txt|pdf|odt] [--class-pdf]
                     CLASS.csv OUTDIR
       stelmar-batch --help | --version
Writes the characteristic of every pupil of the class file CLASS.csv into the
folder OUTDIR (created when missing), one file a pupil, named as the program
suggests. With --finished the text is ready to sign: the name in the genitive,
every word agreeing with the pupil&apos;s sex, the answers in the paragraphs of a
school characteristic and a last line saying what it is for: --purpose TEXT,
by default &quot;по месту требования&quot;. --format txt (the default)
writes the plain Windows-1251 text under the suggested &quot;.doc&quot; name; pdf and
odt write a PDF or an OpenDocument text laid out for printing, with &quot;.pdf&quot;
or &quot;.odt&quot; in place of &quot;.doc&quot;. --class-pdf also writes them all into one
PDF named after CLASS.csv, each from a new page, to print the class at once.
--places  then lists what is left to fill or check in each file written, one
          place a line: FILE:LINE:COLUMN: kind: text, the kind one of blank,
          choice, undeclined-name, unsure-name, other-name, unknown-word, check,
          contradiction; a contradiction ends with &quot;&lt;&gt; LINE: &quot; and the
          sentence it contradicts.
--help    shows this text; --version the program&apos;s version.
Options may come before or after CLASS.csv and OUTDIR; after &quot;--&quot; every
argument is a name, also one that starts with &quot;-&quot;.
Exit status: 0 all written, 1 some pupils skipped, 2 nothing written or the
command line is wrong, 3 written but the disk did not confirm that the files
are durable (its sync failed).
</source>
        <translation>использование: stelmar-batch [--finished] [--purpose ТЕКСТ] [--places] [--format txt|pdf|odt] [--class-pdf]
                             КЛАСС.csv ПАПКА
               stelmar-batch --help | --version
Записывает характеристику каждого ученика из файла класса КЛАСС.csv в папку
ПАПКА (создаёт её, если её нет), по файлу на ученика, с именем, которое
предлагает программа. С --finished текст готов к подписи: имя в родительном
падеже, каждое слово согласовано с полом ученика, ответы стоят в абзацах
школьной характеристики, а последняя строка говорит, для чего она выдана:
--purpose ТЕКСТ, по умолчанию «по месту требования». --format txt (по
умолчанию) записывает простой текст в Windows-1251 под предложенным именем
«.doc»; pdf и odt записывают PDF или текст OpenDocument, свёрстанный для
печати, с «.pdf» или «.odt» вместо «.doc». --class-pdf ещё и собирает их все
в один PDF с именем файла класса, каждую с новой страницы, чтобы напечатать
класс сразу.
--places  затем перечисляет, что осталось заполнить или проверить в каждом
          записанном файле, по месту в строке: ФАЙЛ:СТРОКА:ЗНАК: вид: текст,
          вид — один из blank, choice, undeclined-name, unsure-name,
          other-name, unknown-word, check, contradiction; в конце строки
          противоречия — «&lt;&gt; СТРОКА: » и предложение, которому оно
          противоречит.
--help    показывает этот текст; --version — версию программы.
Параметры можно указывать до и после КЛАСС.csv и ПАПКА; после «--» каждый
аргумент — имя, даже если начинается с «-».
Код выхода: 0 — всё записано, 1 — часть учеников пропущена, 2 — ничего не
записано или командная строка неверна, 3 — записано, но система не
подтвердила, что файлы сохранены на диске (не удалась синхронизация).
</translation>
    </message>
    <message>
        <source>stelmar-batch-documents stopped before the end (%1): the %2 files it had put in place are whole, the others are not written</source>
        <translation>программа stelmar-batch-documents остановлена до конца работы (%1): файлы, которые она успела поставить на место (%2), целы, остальные не записаны</translation>
    </message>
    <message>
        <source>%1 written before the stop (%1 not yet confirmed durable), in %2</source>
        <translation>записано до остановки: %1 (сохранение на диске не подтверждено: %1), в папке %2</translation>
    </message>
    <message>
        <source>%1 written before the stop, in %2</source>
        <translation>записано до остановки: %1, в папке %2</translation>
    </message>
</context>
<context>
    <name>BatchRunner</name>
    <message>
        <source>line %1: </source>
        <translation>строка %1: </translation>
    </message>
    <message>
        <source>the text could not be laid out in pages</source>
        <translation>не удалось разложить текст по страницам</translation>
    </message>
    <message>
        <source>this row and %1 more rows below it have errors too, not listed; mend the rows above first</source>
        <translation>в этой строке и ещё в %1 строках ниже тоже есть ошибки, они не перечислены; сначала исправьте строки выше</translation>
    </message>
    <message>
        <source>no characteristic was written, so there is no class PDF</source>
        <translation>ни одна характеристика не записана, поэтому PDF класса нет</translation>
    </message>
    <message>
        <source>not written</source>
        <translation>не записан</translation>
    </message>
    <message>
        <source>the class PDF: %1</source>
        <translation>PDF класса: %1</translation>
    </message>
    <message>
        <source>cannot write into %1: it is not a folder</source>
        <translation>не удаётся записать в %1: это не папка</translation>
    </message>
    <message>
        <source>cannot create the folder %1: %2</source>
        <translation>не удалось создать папку %1: %2</translation>
    </message>
    <message>
        <source>cannot write into the folder %1: %2</source>
        <translation>не удаётся записать в папку %1: %2</translation>
    </message>
    <message>
        <source>%1 is already taken by line %2; written as %3</source>
        <translation>имя %1 уже занято строкой %2; записано как %3</translation>
    </message>
    <message>
        <source>Windows-1251 cannot hold %1; %2 is written in UTF-8 with a byte-order mark</source>
        <translation>в кодировке Windows-1251 нет знаков %1; %2 записан в UTF-8 с меткой порядка байтов</translation>
    </message>
    <message>
        <source>; all of them in %1</source>
        <translation>; все вместе в %1</translation>
    </message>
    <message>
        <source>removed %1 temporary file left by a run that was killed</source>
        <translation>удалён %1 временный файл, оставленный прерванным запуском</translation>
    </message>
    <message>
        <source>removed %1 temporary files left by a run that was killed</source>
        <translation>удалено временных файлов, оставленных прерванным запуском: %1</translation>
    </message>
    <message>
        <source>the disk did not confirm that the files written are durable: %1</source>
        <translation>система не подтвердила, что записанные файлы сохранены на диске: %1</translation>
    </message>
    <message>
        <source>%1 written (%2 not yet confirmed durable)</source>
        <translation>записано: %1 (сохранение на диске не подтверждено: %2)</translation>
    </message>
    <message>
        <source>%1 written</source>
        <translation>записано: %1</translation>
    </message>
    <message>
        <source>%1, %2 skipped, %3 places to check, in %4</source>
        <translation>%1, пропущено: %2, мест для проверки: %3, в папке %4</translation>
    </message>
    <message>
        <source>%1, %2 skipped, in %3</source>
        <translation>%1, пропущено: %2, в папке %3</translation>
    </message>
</context>
<context>
    <name>ClassFile</name>
    <message>
        <source>line %1: </source>
        <translation>строка %1: </translation>
    </message>
    <message>
        <source>line %1, byte %2: 0x%3</source>
        <translation>строка %1, байт %2: 0x%3</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>столбец %1</translation>
    </message>
    <message>
        <source>the header has a quote that is never closed</source>
        <translation>в заголовке есть незакрытая кавычка</translation>
    </message>
    <message>
        <source>the header has text after a closing quote</source>
        <translation>в заголовке после закрывающей кавычки есть текст</translation>
    </message>
    <message>
        <source>the class file is empty: it has no header row</source>
        <translation>файл класса пуст: в нём нет строки заголовка</translation>
    </message>
    <message>
        <source>the header holds a NUL byte</source>
        <translation>в заголовке есть нулевой байт</translation>
    </message>
    <message>
        <source>the header names the column %1 twice</source>
        <translation>в заголовке столбец %1 назван дважды</translation>
    </message>
    <message>
        <source>the header lacks the column %1</source>
        <translation>в заголовке нет столбца %1</translation>
    </message>
    <message>
        <source>the header lacks the columns %1</source>
        <translation>в заголовке нет столбцов %1</translation>
    </message>
    <message>
        <source> (columns are separated by &apos;;&apos; or &apos;,&apos;)</source>
        <translation> (столбцы разделяются знаком «;» или «,»)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
    <message>
        <source>%1: a quote opens here and is never closed</source>
        <translation>%1: здесь открывается кавычка, которая нигде не закрыта</translation>
    </message>
    <message>
        <source>%1: the quote opened here closes only on line %2, and text follows it</source>
        <translation>%1: открытая здесь кавычка закрывается только в строке %2, и после неё есть текст</translation>
    </message>
    <message>
        <source>%1: text follows the closing quote</source>
        <translation>%1: после закрывающей кавычки есть текст</translation>
    </message>
    <message>
        <source>%1: missing; the row has %2 fields, the header %3</source>
        <translation>%1: нет; в строке полей: %2, в заголовке: %3</translation>
    </message>
    <message>
        <source>too many fields: %1, the header has %2; a text that holds &apos;%3&apos; must be in double quotes</source>
        <translation>слишком много полей: %1, в заголовке: %2; текст со знаком «%3» нужно взять в двойные кавычки</translation>
    </message>
    <message>
        <source>%1: holds a NUL byte</source>
        <translation>%1: есть нулевой байт</translation>
    </message>
    <message>
        <source>the class file is in UTF-16; save it as CSV in UTF-8 or Windows-1251</source>
        <translation>файл класса в кодировке UTF-16; сохраните его как CSV в UTF-8 или Windows-1251</translation>
    </message>
    <message>
        <source>the class file starts with a UTF-8 byte-order mark but is not valid UTF-8</source>
        <translation>файл класса начинается с метки UTF-8, но не является правильным UTF-8</translation>
    </message>
    <message>
        <source>%1 is not UTF-8, though the rest of the class file is; save the file as UTF-8 again, or type that character anew</source>
        <translation>%1 — не UTF-8, хотя остальной файл класса в UTF-8; сохраните файл в UTF-8 заново или наберите этот знак снова</translation>
    </message>
    <message>
        <source>cannot read the class file %1: it is a folder</source>
        <translation>не удаётся прочитать файл класса %1: это папка</translation>
    </message>
    <message>
        <source>cannot read the class file %1: %2</source>
        <translation>не удаётся прочитать файл класса %1: %2</translation>
    </message>
    <message>
        <source>cannot read the class file %1: it is larger than 64 MB, far more than any class needs</source>
        <translation>не удаётся прочитать файл класса %1: он больше 64 МБ, намного больше, чем нужно для любого класса</translation>
    </message>
    <message>
        <source>Sex: empty; it must be муж or жен</source>
        <translation>Sex: пусто; нужно муж или жен</translation>
    </message>
    <message>
        <source>Sex: %1 is not муж or жен</source>
        <translation>Sex: %1 — не муж и не жен</translation>
    </message>
    <message>
        <source>%1: %2 is not an option 1–%3</source>
        <translation>%1: %2 — не номер варианта 1–%3</translation>
    </message>
</context>
</TS>
