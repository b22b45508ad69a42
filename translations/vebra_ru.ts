<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>DisplayFailure</name>
    <message>
        <source>cannot open an X11 display: DISPLAY is not set</source>
        <translation>не удаётся открыть дисплей X11: переменная DISPLAY не задана</translation>
    </message>
    <message>
        <source>cannot open the X11 display &quot;%1&quot;</source>
        <translation>не удаётся открыть дисплей X11 «%1»</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display &quot;%1&quot;</source>
        <translation>не удаётся подключиться к дисплею Wayland «%1»</translation>
    </message>
    <message>
        <source>cannot connect to a Wayland display: XDG_RUNTIME_DIR is not set</source>
        <translation>не удаётся подключиться к дисплею Wayland: переменная XDG_RUNTIME_DIR не задана</translation>
    </message>
    <message>
        <source>the Qt platform plugin &quot;%1&quot; is not installed; the Debian package %2 provides it</source>
        <translation>модуль платформы Qt «%1» не установлен; он есть в пакете Debian %2</translation>
    </message>
    <message>
        <source>there is no Qt platform &quot;%1&quot;; the installed ones are: %2</source>
        <translation>платформы Qt «%1» нет; установлены: %2</translation>
    </message>
    <message>
        <source>the Qt platform &quot;%1&quot; could not be started</source>
        <translation>не удалось запустить платформу Qt «%1»</translation>
    </message>
    <message>
        <source>cannot open a display; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display server</source>
        <translation>не удаётся открыть дисплей; укажите в DISPLAY (X11) или WAYLAND_DISPLAY (Wayland) работающий дисплейный сервер</translation>
    </message>
</context>
<context>
    <name>Installer</name>
    <message>
        <source>Vebra: Animated 8255 PPI handshake teaching aid</source>
        <translation>Vebra: учебная анимация обмена с квитированием через ППИ 8255</translation>
    </message>
    <message>
        <source>Vebra is running from $INSTDIR. Close it, then choose Retry.</source>
        <translation>Vebra запущена из $INSTDIR. Закройте её и нажмите «Повтор».</translation>
    </message>
    <message>
        <source>Installing Vebra for all users needs administrator rights.</source>
        <translation>Для установки Vebra для всех пользователей нужны права администратора.</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>Ready: the object tells the PPI on PC(7) that it is ready to exchange data.</source>
        <translation>Ready: объект сообщает ППИ по линии PC(7), что готов к обмену данными.</translation>
    </message>
    <message>
        <source>DB, the data bus: carries each unit between the CPU and the PPI&apos;s data pins D.</source>
        <translation>DB, шина данных: передаёт каждую единицу между процессором и выводами данных D ППИ.</translation>
    </message>
    <message>
        <source>CB, the control bus: the CPU&apos;s write (WR) and read (RD) strobes to the PPI.</source>
        <translation>CB, шина управления: стробы записи (WR) и чтения (RD) от процессора к ППИ.</translation>
    </message>
    <message>
        <source>AB, the address bus: A0 and A1 choose the PPI&apos;s port, A2 to A7 go to the decoder DC 1.</source>
        <translation>AB, шина адреса: A0 и A1 выбирают порт ППИ, A2–A7 идут на дешифратор DC 1.</translation>
    </message>
    <message>
        <source>CS: the decoder DC 1 selects the PPI when the CPU puts the PPI&apos;s address on the bus.</source>
        <translation>CS: дешифратор DC 1 выбирает ППИ, когда процессор выставляет на шину адрес ППИ.</translation>
    </message>
    <message>
        <source>CPU: the processor; its display shows how many units it holds.</source>
        <translation>CPU: процессор; его индикатор показывает, сколько у него единиц.</translation>
    </message>
    <message>
        <source>PPI: the Intel 8255 programmable peripheral interface between the CPU and the object.</source>
        <translation>PPI: программируемый параллельный интерфейс (ППИ) Intel 8255 между процессором и объектом.</translation>
    </message>
    <message>
        <source>OBJ: the external object; its display shows how many units it holds.</source>
        <translation>OBJ: внешний объект; его индикатор показывает, сколько у него единиц.</translation>
    </message>
    <message>
        <source>DC 1: the address decoder that selects the PPI through CS.</source>
        <translation>DC 1: дешифратор адреса, выбирающий ППИ через CS.</translation>
    </message>
    <message>
        <source>KB: port B carries the unit from the PPI to the object.</source>
        <translation>KB: порт B передаёт единицу от ППИ к объекту.</translation>
    </message>
    <message>
        <source>STB(b): the PPI strobes the object from PC(5): the unit on port B is ready to take.</source>
        <translation>STB(b): ППИ подаёт строб объекту по линии PC(5): единица из порта B готова к приёму.</translation>
    </message>
    <message>
        <source>ACK(b): the object acknowledges on PC(1) that it has taken the unit from port B.</source>
        <translation>ACK(b): объект подтверждает по линии PC(1), что принял единицу из порта B.</translation>
    </message>
    <message>
        <source>KA: port A carries the unit from the object to the PPI.</source>
        <translation>KA: порт A передаёт единицу от объекта к ППИ.</translation>
    </message>
    <message>
        <source>STB(a): the object strobes PC(4): the unit it put on port A is ready for the PPI.</source>
        <translation>STB(a): объект подаёт строб по линии PC(4): выставленная на порт A единица готова для ППИ.</translation>
    </message>
    <message>
        <source>ACK(a): the PPI acknowledges from PC(0) that it has taken the unit from port A.</source>
        <translation>ACK(a): ППИ подтверждает по линии PC(0), что принял единицу из порта A.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Starts moving units between the CPU and the object, step by step. N performs one phase at a time, and Start goes on from there.</source>
        <translation>Начинает пошаговый обмен единицами между процессором и объектом. N выполняет по одной фазе, а эта кнопка продолжает обмен с того места.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Stops the exchange once the unit on its way has arrived.</source>
        <translation>Останавливает обмен, как только передаваемая единица дойдёт до цели.</translation>
    </message>
    <message>
        <source>The pace of the animation, from 100 milliseconds per step, the fastest, to 1000.</source>
        <translation>Темп анимации, от 100 миллисекунд на шаг, быстрее всего, до 1000.</translation>
    </message>
    <message>
        <source>CPU units</source>
        <translation>единиц у процессора</translation>
    </message>
    <message>
        <source>How many of the ten units the CPU side holds.</source>
        <translation>Сколько из десяти единиц находится у процессора.</translation>
    </message>
    <message>
        <source>object units</source>
        <translation>единиц у объекта</translation>
    </message>
    <message>
        <source>How many of the ten units the object holds.</source>
        <translation>Сколько из десяти единиц находится у объекта.</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>Процессор (CPU)</translation>
    </message>
    <message>
        <source>The processor: it sends units out through the PPI and takes them back.</source>
        <translation>Процессор: отправляет единицы через ППИ и забирает их обратно.</translation>
    </message>
    <message>
        <source>PPI 8255</source>
        <translation>ППИ 8255</translation>
    </message>
    <message>
        <source>The programmable peripheral interface between the CPU and the object.</source>
        <translation>Программируемый параллельный интерфейс (ППИ) между процессором и объектом.</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>Объект</translation>
    </message>
    <message>
        <source>The external object, with the Start and Stop buttons.</source>
        <translation>Внешний объект с кнопками «Пуск» и «Стоп».</translation>
    </message>
    <message>
        <source>Decoder DC 1</source>
        <translation>Дешифратор DC 1</translation>
    </message>
    <message>
        <source>Selects the PPI from the address bus.</source>
        <translation>Выбирает ППИ по шине адреса.</translation>
    </message>
    <message>
        <source>milliseconds per step</source>
        <translation>миллисекунд на шаг</translation>
    </message>
</context>
<context>
    <name>Narration</name>
    <message>
        <source>Idle</source>
        <translation>Обмен не запущен</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Идёт обмен</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Обмен остановлен</translation>
    </message>
    <message>
        <source>The state of the run</source>
        <translation>Состояние обмена</translation>
    </message>
    <message>
        <source>All signals off</source>
        <translation>Все сигналы сняты</translation>
    </message>
    <message numerus="yes">
        <source>%1 on</source>
        <translation>
            <numerusform>Выставлен сигнал %1</numerusform>
            <numerusform>Выставлены сигналы %1</numerusform>
            <numerusform>Выставлены сигналы %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 off</source>
        <translation>
            <numerusform>Снят сигнал %1</numerusform>
            <numerusform>Сняты сигналы %1</numerusform>
            <numerusform>Сняты сигналы %1</numerusform>
        </translation>
    </message>
    <message>
        <source>buses</source>
        <translation>шины</translation>
    </message>
    <message>
        <source>CPU %1</source>
        <translation>ЦП %1</translation>
    </message>
    <message>
        <source>CPU %1, object %2</source>
        <translation>У процессора %1, у объекта %2</translation>
    </message>
    <message>
        <source>How many of the ten units the CPU and the object hold</source>
        <translation>Сколько из десяти единиц у процессора и у объекта</translation>
    </message>
    <message>
        <source>Stop noted. The next run stops after its first pass</source>
        <translation>Остановка запомнена. Следующий обмен остановится после первого цикла</translation>
    </message>
    <message>
        <source>Stopping after this pass</source>
        <translation>Остановка по окончании текущего цикла</translation>
    </message>
    <message numerus="yes">
        <source>%n milliseconds per step</source>
        <translation>
            <numerusform>%n миллисекунда на шаг</numerusform>
            <numerusform>%n миллисекунды на шаг</numerusform>
            <numerusform>%n миллисекунд на шаг</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>The lesson, for screen readers</source>
        <translation>Урок для программ экранного доступа</translation>
    </message>
    <message>
        <source>Signals</source>
        <translation>Сигналы</translation>
    </message>
    <message>
        <source>Loading Vebra…</source>
        <translation>Загрузка Vebra…</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Запуск…</translation>
    </message>
    <message>
        <source>This page must be opened from a web server: browsers do not run WebAssembly from a file (file://). Put this folder on any web server; to try it on this computer, run &lt;code&gt;python3 -m http.server --bind 127.0.0.1&lt;/code&gt; in it and open &lt;code&gt;http://127.0.0.1:8000/&lt;/code&gt;.</source>
        <translation>Эту страницу нужно открывать с веб-сервера: из файла (file://) браузер не запускает WebAssembly. Выложите эту папку на любой веб-сервер, а чтобы попробовать на этом компьютере, выполните в ней &lt;code&gt;python3 -m http.server --bind 127.0.0.1&lt;/code&gt; и откройте &lt;code&gt;http://127.0.0.1:8000/&lt;/code&gt;.</translation>
    </message>
    <message>
        <source>This browser does not run WebAssembly (or it is turned off), so Vebra cannot run here. Open the page in a recent Chrome, Firefox, Edge or Safari.</source>
        <translation>Этот браузер не поддерживает WebAssembly (или она отключена), поэтому Vebra здесь не работает. Откройте страницу в свежей версии Chrome, Firefox, Edge или Safari.</translation>
    </message>
    <message>
        <source>Vebra could not be loaded: </source>
        <translation>Vebra не удалось загрузить: </translation>
    </message>
    <message>
        <source>Vebra has ended. Reload the page to start it again.</source>
        <translation>Vebra завершила работу. Обновите страницу, чтобы начать заново.</translation>
    </message>
    <message>
        <source>Licences</source>
        <translation>Лицензии</translation>
    </message>
    <message>
        <source>Vebra: data exchange through an 8255 PPI</source>
        <translation>Vebra: обмен данными через ППИ 8255</translation>
    </message>
    <message>
        <source>Tab leads to the lesson&apos;s controls.</source>
        <translation>Клавиша Tab ведёт к элементам управления урока.</translation>
    </message>
    <message>
        <source>The keys act on %1 in the window. Tab leads to the lesson&apos;s controls.</source>
        <translation>В окне клавиши действуют на «%1». Клавиша Tab ведёт к элементам управления урока.</translation>
    </message>
</context>
<context>
    <name>messages</name>
    <message>
        <source>Usage: %1 [OPTION]...
Shows, step by step, how a CPU exchanges ten units with an external device
through an Intel 8255 programmable peripheral interface by strobed handshaking.

Options:
  -h, --help       show this help and exit
  -v, --version    show the version and exit
  --speech-rate WPM  the screen reader&apos;s speech rate in words a minute
                   (80 to 500), so that announcements keep pace with it;
                   without it Orca&apos;s own setting is read, else 150 is assumed

Keys: Space presses the focused button; Tab moves between Start, Stop and
the slider; the arrow keys move the slider. N performs the next phase of the
run and waits, for going through a run one phase at a time; Start goes back
to the timed run, Stop ends the run at the end of its pass.

</source>
        <translation>Использование: %1 [ПАРАМЕТР]...
Показывает по шагам, как процессор обменивается десятью единицами с внешним объектом
через программируемый параллельный интерфейс (ППИ) Intel 8255 в режиме стробируемого
обмена с подтверждением.

Параметры:
  -h, --help       показать эту справку и выйти
  -v, --version    показать версию и выйти
  --speech-rate СЛОВ  скорость речи программы экранного доступа, слов в минуту
                   (от 80 до 500), чтобы сообщения поспевали за ней; без него
                   читается настройка Orca, иначе принимается 150

Клавиши: пробел нажимает кнопку в фокусе; Tab переходит между «Пуском»,
«Стопом» и ползунком; стрелки двигают ползунок. N выполняет следующую фазу
обмена и ждёт — так обмен можно пройти по одной фазе; «Пуск» возвращает
к обмену по таймеру, «Стоп» завершает обмен в конце его цикла.

</translation>
    </message>
    <message>
        <source>Qt&apos;s standard options are accepted as well, such as -platform NAME,
-style NAME and -reverse.
</source>
        <translation>Принимаются и стандартные параметры Qt, например -platform ИМЯ,
-style ИМЯ и -reverse.
</translation>
    </message>
    <message>
        <source>Qt&apos;s standard options are accepted as well, such as -platform NAME,
-style NAME, -display DISPLAY and -reverse.
</source>
        <translation>Принимаются и стандартные параметры Qt, например -platform ИМЯ,
-style ИМЯ, -display ДИСПЛЕЙ и -reverse.
</translation>
    </message>
    <message>
        <source>%1 %2
Copyright (C) 2026 Vebra developers
</source>
        <translation>%1 %2
Copyright (C) 2026 разработчики Vebra
</translation>
    </message>
    <message>
        <source>%1: unknown option &apos;%2&apos;; try &apos;%1 --help&apos;
</source>
        <translation>%1: неизвестный параметр «%2»; см. «%1 --help»
</translation>
    </message>
    <message>
        <source>%1: option &apos;%2&apos; needs a value; try &apos;%1 --help&apos;
</source>
        <translation>%1: для параметра «%2» требуется значение; см. «%1 --help»
</translation>
    </message>
    <message>
        <source>%1: unexpected argument &apos;%2&apos;, the program takes none; try &apos;%1 --help&apos;
</source>
        <translation>%1: лишний аргумент «%2», программа не принимает аргументов; см. «%1 --help»
</translation>
    </message>
    <message>
        <source>%1: warning: the font &quot;%2&quot; is missing, so the diagram is drawn out of place; install the Debian package %3
</source>
        <translation>%1: предупреждение: нет шрифта «%2», поэтому схема рисуется со смещениями; установите пакет Debian %3
</translation>
    </message>
</context>
</TS>
