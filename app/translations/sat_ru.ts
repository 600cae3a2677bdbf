<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Printout</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Site: %1</source>
        <translation>Место: %1</translation>
    </message>
    <message>
        <source>Date and local time: %1</source>
        <translation>Дата и местное время: %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>&apos;%1&apos; — неверное число</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>txt (*.txt)</source>
        <translation>Текст (*.txt)</translation>
    </message>
    <message>
        <source> E</source>
        <translation> В</translation>
    </message>
    <message>
        <source> W</source>
        <translation> З</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>Finding your site</source>
        <translation>Как найти место установки</translation>
    </message>
    <message>
        <source>Reading the look angles</source>
        <translation>Углы наведения</translation>
    </message>
    <message>
        <source>Aligning by the sun</source>
        <translation>Наведение по солнцу</translation>
    </message>
    <message>
        <source>The sun table</source>
        <translation>Таблица солнца</translation>
    </message>
    <message>
        <source>Sizing an offset dish</source>
        <translation>Размеры офсетной антенны</translation>
    </message>
    <message>
        <source>Setting up a multi-feed</source>
        <translation>Настройка мультифида</translation>
    </message>
    <message>
        <source>Signal meter and scan</source>
        <translation>Измеритель сигнала и сканирование</translation>
    </message>
    <message>
        <source>Korvane Help</source>
        <translation>Справка Korvane</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Help not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing from the program folder.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Справка не найдена&lt;/h1&gt;&lt;p&gt;Страницы справки %1 нет в папке программы.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Save the installation sheet</source>
        <translation>Сохранить лист установки</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Import a transponder list</source>
        <translation>Импорт списка транспондеров</translation>
    </message>
    <message>
        <source>Transponder lists (*.xml *.conf *E *W);;All files (*)</source>
        <translation>Списки транспондеров (*.xml *.conf *E *W);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Switches, single cable and motors</source>
        <translation>Переключатели, единый кабель и моторы</translation>
    </message>
</context>
<context>
    <name>korvane</name>
    <message>
        <source>the satellite</source>
        <translation>спутник</translation>
    </message>
    <message>
        <source>the sun at the local time above</source>
        <translation>солнце в указанное местное время</translation>
    </message>
    <message>
        <source>sunrise and sunset</source>
        <translation>восход и закат</translation>
    </message>
    <message>
        <source>from the sun to the satellite</source>
        <translation>от солнца к спутнику</translation>
    </message>
    <message>
        <source>North is at the bottom, east on the left: lay the sheet face up with its top edge towards the south and the lines point their real ways.</source>
        <translation>Север внизу, восток слева: положите лист лицом вверх верхним краем к югу, и линии покажут настоящие направления.</translation>
    </message>
    <message>
        <source>At those minutes a dish pointed at the sun points at the satellite; for some minutes around them the sun&apos;s noise can drown the signal. The sun-shadow template is on the next page.</source>
        <translation>В эти минуты антенна, направленная на солнце, направлена на спутник; несколько минут около них шум солнца может заглушить сигнал. Шаблон тени солнца — на следующей странице.</translation>
    </message>
    <message>
        <source>Sun-shadow template</source>
        <translation>Шаблон тени солнца</translation>
    </message>
    <message>
        <source>TOWARDS THE SATELLITE</source>
        <translation>В СТОРОНУ СПУТНИКА</translation>
    </message>
    <message>
        <source>1. Lay the sheet flat and level in the sun, face up.
2. Stand a pin upright on the mark at the centre.
3. Turn the sheet until the pin&apos;s shadow lies along the red line.
4. The arrow now points at the satellite&apos;s azimuth: mark that direction and turn the dish to it.
The line holds at the date and local time above only.</source>
        <translation>1. Положите лист ровно на солнце, лицом вверх.
2. Поставьте булавку вертикально на метку в центре.
3. Поворачивайте лист, пока тень булавки не ляжет на красную линию.
4. Стрелка теперь указывает азимут спутника: отметьте это направление и поверните на него антенну.
Линия верна только для указанных выше даты и местного времени.</translation>
    </message>
    <message>
        <source>Scale 1 : %1: one millimetre on the page is %1 mm on the dish.</source>
        <translation>Масштаб 1 : %1: миллиметр на листе — это %1 мм на антенне.</translation>
    </message>
</context>
<context>
    <name>korvane::About</name>
    <message>
        <source>Velmora TV: Installer&apos;s assistant v.</source>
        <translation>Велмора ТВ: Помощник установщика v.</translation>
    </message>
</context>
<context>
    <name>korvane::AlignDishPanel</name>
    <message>
        <source>Help on the compass picture</source>
        <translation>Справка о картинке компаса</translation>
    </message>
    <message>
        <source>Help on turning the converter</source>
        <translation>Справка о повороте конвертера</translation>
    </message>
    <message>
        <source>Help on the offset dish and its plumb measure</source>
        <translation>Справка об офсетной антенне и замере отвесом</translation>
    </message>
    <message>
        <source>Align dish</source>
        <translation>Настройка антенны</translation>
    </message>
    <message>
        <source>Sat  azimuth :</source>
        <translation>Аз. спутника:</translation>
    </message>
    <message>
        <source>Sun azimuth:</source>
        <translation>Аз. солнца:</translation>
    </message>
    <message>
        <source>Compass: -</source>
        <translation>Компас: -</translation>
    </message>
    <message>
        <source>The bearing to set on a magnetic compass: the azimuth less the magnetic declination</source>
        <translation>Направление по магнитному компасу: азимут минус магнитное склонение</translation>
    </message>
    <message>
        <source>Sunrise:</source>
        <translation>Восход:</translation>
    </message>
    <message>
        <source>Sunset:</source>
        <translation>Закат:</translation>
    </message>
    <message>
        <source>Width of the dish in mm</source>
        <translation>Ширина антенны в мм</translation>
    </message>
    <message>
        <source>Height of the dish in mm</source>
        <translation>Высота антенны в мм</translation>
    </message>
    <message>
        <source>W:</source>
        <translation>Ш:</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>В:</translation>
    </message>
    <message>
        <source>Elevation:</source>
        <translation>Угол места:</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Офсет:</translation>
    </message>
    <message>
        <source>R:</source>
        <translation>R:</translation>
    </message>
    <message>
        <source>L:</source>
        <translation>L:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Which way to turn the converter, seen from behind the dish facing the satellite</source>
        <translation>Куда поворачивать конвертер, если смотреть из-за антенны на спутник</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>any</source>
        <translation>все</translation>
    </message>
    <message>
        <source>Obstacle:</source>
        <translation>Препятствие:</translation>
    </message>
    <message>
        <source>distance (m)</source>
        <translation>расстояние (м)</translation>
    </message>
    <message>
        <source>height (m)</source>
        <translation>высота (м)</translation>
    </message>
    <message>
        <source>bearing (°)</source>
        <translation>азимут (°)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>R: no turn</source>
        <translation>R: без поворота</translation>
    </message>
    <message>
        <source>R: turn %1, seen from behind the dish</source>
        <translation>R: поворот %1, если смотреть из-за антенны</translation>
    </message>
    <message>
        <source>clockwise</source>
        <translation>по часовой стрелке</translation>
    </message>
    <message>
        <source>counter-clockwise</source>
        <translation>против часовой стрелки</translation>
    </message>
    <message>
        <source>needs W and H</source>
        <translation>нужны Ш и В</translation>
    </message>
    <message>
        <source>The offset needs the dish&apos;s width W and height H</source>
        <translation>Для офсета нужны ширина Ш и высота В антенны</translation>
    </message>
    <message>
        <source>Compass: %1° (declination %2)</source>
        <translation>Компас: %1° (склонение %2)</translation>
    </message>
    <message>
        <source>Compass: outside the magnetic model&apos;s years (2025-2029)</source>
        <translation>Компас: вне лет магнитной модели (2025-2029)</translation>
    </message>
    <message>
        <source>The bearing is not a number</source>
        <translation>Азимут — не число</translation>
    </message>
    <message>
        <source>Give the distance and height</source>
        <translation>Укажите расстояние и высоту</translation>
    </message>
    <message>
        <source>blocks the satellite</source>
        <translation>закрывает спутник</translation>
    </message>
    <message>
        <source>is clear</source>
        <translation>не мешает</translation>
    </message>
    <message>
        <source>is off the dish&apos;s direction</source>
        <translation>в стороне от направления антенны</translation>
    </message>
    <message>
        <source>does not matter: the satellite is below the horizon</source>
        <translation>не важно: спутник ниже горизонта</translation>
    </message>
    <message>
        <source>It %1.</source>
        <translation>Препятствие %1.</translation>
    </message>
    <message>
        <source> Clear from %1 m.</source>
        <translation> Не мешает, если дальше %1 м.</translation>
    </message>
    <message>
        <source>The picture could not be printed: the printer did not take the job.</source>
        <translation>Рисунок не напечатан: принтер не принял задание.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>polar day</source>
        <translation>полярный день</translation>
    </message>
    <message>
        <source>polar night</source>
        <translation>полярная ночь</translation>
    </message>
    <message>
        <source>Sun - Sat    =</source>
        <translation>Солнце - спутник =</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> мм</translation>
    </message>
    <message>
        <source>Obstacle</source>
        <translation>Препятствие</translation>
    </message>
    <message>
        <source>%1 m away, %2 m high, bearing %3: %4</source>
        <translation>%1 м, высота %2 м, азимут %3: %4</translation>
    </message>
    <message>
        <source>Dish alignment</source>
        <translation>Настройка антенны</translation>
    </message>
    <message>
        <source>The time zone of the sunrise, the sunset and the sun-at times: the one in force at the site</source>
        <translation>Часовой пояс восхода, заката и времени солнца на азимуте: действующий в месте установки</translation>
    </message>
    <message>
        <source>Times in %1</source>
        <translation>Время: %1</translation>
    </message>
</context>
<context>
    <name>korvane::CatalogueModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>E\W</source>
        <translation>В\З</translation>
    </message>
    <message>
        <source>Pos</source>
        <translation>Поз.</translation>
    </message>
    <message>
        <source>Azimuth, °</source>
        <translation>Азимут, °</translation>
    </message>
    <message>
        <source>Elevation, °</source>
        <translation>Угол места, °</translation>
    </message>
    <message>
        <source>Transponders</source>
        <translation>Транспондеры</translation>
    </message>
    <message>
        <source>Converter rotation, °</source>
        <translation>Поворот конвертера, °</translation>
    </message>
    <message>
        <source>Azimuth=Sun at</source>
        <translation>Солнце на азимуте в</translation>
    </message>
</context>
<context>
    <name>korvane::CityBox</name>
    <message>
        <source>Type a city or a country</source>
        <translation>Введите город или страну</translation>
    </message>
</context>
<context>
    <name>korvane::MainWindow</name>
    <message>
        <source>Korvane</source>
        <translation>Korvane</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Место</translation>
    </message>
    <message>
        <source>Satellites</source>
        <translation>Спутники</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Солнце</translation>
    </message>
    <message>
        <source>MultiFeed</source>
        <translation>Мультифид</translation>
    </message>
    <message>
        <source>Multifeed</source>
        <translation>Мультифид</translation>
    </message>
    <message>
        <source>Tuner</source>
        <translation>Тюнер</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>WWW</source>
        <translation>Сайт в интернете</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Написать в поддержку</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Installation sheet...</source>
        <translation>Лист установки...</translation>
    </message>
    <message>
        <source>Please select satellite first</source>
        <translation>Сначала выберите спутник</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Installation sheet saved: %1</source>
        <translation>Лист установки сохранён: %1</translation>
    </message>
    <message>
        <source>%1. The meter is off; see the Tuner tab.</source>
        <translation>%1. Измеритель выключен; см. вкладку «Тюнер».</translation>
    </message>
</context>
<context>
    <name>korvane::MultiFeedTab</name>
    <message>
        <source>Calculate</source>
        <translation>Рассчитать</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Center:</source>
        <translation>Центральный:</translation>
    </message>
    <message>
        <source>Feed:</source>
        <translation>Боковой:</translation>
    </message>
    <message>
        <source>The dish seen from the front, facing its face: what is drawn on the left sits on the right as seen from behind the dish.</source>
        <translation>Антенна нарисована спереди, со стороны зеркала: что слева на рисунке, то справа, если смотреть из-за антенны.</translation>
    </message>
    <message>
        <source>Please select satellite first</source>
        <translation>Сначала выберите спутник</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The focus must be at least 1 mm</source>
        <translation>Фокус должен быть не меньше 1 мм</translation>
    </message>
    <message>
        <source>The picture could not be printed: the printer did not take the job.</source>
        <translation>Рисунок не напечатан: принтер не принял задание.</translation>
    </message>
    <message>
        <source>Focus (mm):</source>
        <translation>Фокус (мм):</translation>
    </message>
    <message>
        <source>Converter (mm):</source>
        <translation>Конвертер (мм):</translation>
    </message>
    <message>
        <source>X (mm):</source>
        <translation>X (мм):</translation>
    </message>
    <message>
        <source>Y (mm):</source>
        <translation>Y (мм):</translation>
    </message>
    <message>
        <source>The converter size must be from 1 to %1 mm: a larger converter would not fit on the dish.</source>
        <translation>Размер конвертера должен быть от 1 до %1 мм: больший конвертер не поместится на тарелке.</translation>
    </message>
    <message>
        <source> (off the dish, %1 mm from the centre)</source>
        <translation> (вне тарелки, %1 мм от центра)</translation>
    </message>
    <message>
        <source>No room is left on the picture for the text &quot;%1&quot;: &quot;Clear&quot; makes room.</source>
        <translation>На рисунке не осталось места для надписи «%1»: освободите его кнопкой «Очистить».</translation>
    </message>
    <message>
        <source>Feed %1: X %2 mm, Y %3 mm</source>
        <translation>Конвертер %1: X %2 мм, Y %3 мм</translation>
    </message>
    <message>
        <source>Multi-feed dish</source>
        <translation>Мультифидная антенна</translation>
    </message>
    <message>
        <source>centre %1</source>
        <translation>центральный %1</translation>
    </message>
</context>
<context>
    <name>korvane::PhoneDialog</name>
    <message>
        <source>Signal meter on a phone</source>
        <translation>Измеритель сигнала на телефоне</translation>
    </message>
    <message>
        <source>Show the signal level and quality, their chart and the tone on a phone on the same network: start, then scan the code with the phone&apos;s camera or type the address.</source>
        <translation>Показывает уровень и качество сигнала, их график и тон на телефоне в той же сети: нажмите «Запуск», затем отсканируйте код камерой телефона или введите адрес.</translation>
    </message>
    <message>
        <source>&amp;Listen on:</source>
        <translation>&amp;Слушать адрес:</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Порт:</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Запуск</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Остановить</translation>
    </message>
    <message>
        <source>All local network addresses</source>
        <translation>Все адреса локальной сети</translation>
    </message>
    <message>
        <source>%1 (this computer only)</source>
        <translation>%1 (только этот компьютер)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Stopped: no phone can connect.</source>
        <translation>Остановлено: телефоны не могут подключиться.</translation>
    </message>
    <message>
        <source>Running: phones watching: %1 of %2. The address works until the next start.</source>
        <translation>Работает: подключено телефонов: %1 из %2. Адрес действует до следующего запуска.</translation>
    </message>
</context>
<context>
    <name>korvane::SiteTab</name>
    <message>
        <source>Type part of a city&apos;s name or its country, then pick the city from the list</source>
        <translation>Введите часть названия города или страны, затем выберите город из списка</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Место установки</translation>
    </message>
    <message>
        <source>Latitude:</source>
        <translation>Широта:</translation>
    </message>
    <message>
        <source>Longitude:</source>
        <translation>Долгота:</translation>
    </message>
    <message>
        <source>City:</source>
        <translation>Город:</translation>
    </message>
    <message>
        <source>Autodetect</source>
        <translation>Определить</translation>
    </message>
    <message>
        <source>Detecting...</source>
        <translation>Определение...</translation>
    </message>
    <message>
        <source>N</source>
        <comment>latitude: north</comment>
        <translation>С</translation>
    </message>
    <message>
        <source>S</source>
        <comment>latitude: south</comment>
        <translation>Ю</translation>
    </message>
    <message>
        <source>E</source>
        <comment>longitude: east</comment>
        <translation>В</translation>
    </message>
    <message>
        <source>W</source>
        <comment>longitude: west</comment>
        <translation>З</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Get local time</source>
        <translation>Время компьютера</translation>
    </message>
    <message>
        <source>Get SNTP Time</source>
        <translation>Время по SNTP</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Дата:</translation>
    </message>
    <message>
        <source>Local Time:</source>
        <translation>Местное время:</translation>
    </message>
    <message>
        <source>UTC:</source>
        <translation>UTC:</translation>
    </message>
    <message>
        <source>TimeZone:</source>
        <translation>Часовой пояс:</translation>
    </message>
    <message>
        <source>Asking %1 for the time</source>
        <translation>Запрос времени у %1</translation>
    </message>
    <message>
        <source>No time from %1: %2</source>
        <translation>Нет времени от %1: %2</translation>
    </message>
    <message>
        <source>The computer&apos;s clock was set from %1</source>
        <translation>Часы компьютера выставлены по %1</translation>
    </message>
    <message>
        <source>Time taken from %1; the computer&apos;s clock was left unchanged</source>
        <translation>Время взято с %1; часы компьютера не изменены</translation>
    </message>
    <message>
        <source>The city list %1 could not be read</source>
        <translation>Не удалось прочитать список городов %1</translation>
    </message>
    <message>
        <source>Downloading html</source>
        <translation>Загрузка страницы</translation>
    </message>
    <message>
        <source>%1 b.</source>
        <translation>%1 б</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Не удалось</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>The page did not tell this computer&apos;s site</source>
        <translation>Страница не сообщила место этого компьютера</translation>
    </message>
    <message>
        <source>Paste coordinates</source>
        <translation>Вставить координаты</translation>
    </message>
    <message>
        <source>Take the site from a latitude and longitude copied from a map (Ctrl+V)</source>
        <translation>Взять место из широты и долготы, скопированных с карты (Ctrl+V)</translation>
    </message>
    <message>
        <source>The latitude&apos;s degrees must lie from 0 to 90 (a minus sign switches between N and S).</source>
        <translation>Градусы широты должны быть от 0 до 90 (знак минус переключает N и S).</translation>
    </message>
    <message>
        <source>The longitude&apos;s degrees must lie from 0 to 180 (a minus sign switches between E and W).</source>
        <translation>Градусы долготы должны быть от 0 до 180 (знак минус переключает E и W).</translation>
    </message>
    <message>
        <source>Minutes must lie from 0 to below 60.</source>
        <translation>Минуты должны быть от 0 и меньше 60.</translation>
    </message>
    <message>
        <source>The latitude must lie from 0 to 90 degrees: with these minutes the degrees come to more.</source>
        <translation>Широта должна быть от 0 до 90 градусов: с этими минутами получается больше.</translation>
    </message>
    <message>
        <source>The longitude must lie from 0 to 180 degrees: with these minutes the degrees come to more.</source>
        <translation>Долгота должна быть от 0 до 180 градусов: с этими минутами получается больше.</translation>
    </message>
    <message>
        <source>The time zone must lie from -12 to +14 hours; it counts in quarter hours (5.5 is UTC+5:30).</source>
        <translation>Часовой пояс должен быть от -12 до +14 часов; он считается в четвертях часа (5.5 — это UTC+5:30).</translation>
    </message>
    <message>
        <source>Time zone %1</source>
        <translation>Часовой пояс %1</translation>
    </message>
    <message>
        <source>The clipboard holds no text.</source>
        <translation>В буфере обмена нет текста.</translation>
    </message>
    <message>
        <source>The clipboard holds no coordinates: &quot;%1&quot;</source>
        <translation>В буфере обмена нет координат: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>A latitude and a longitude are read in these forms:</source>
        <translation>Широта и долгота читаются в таких видах:</translation>
    </message>
    <message>
        <source>%1 not kept: %2</source>
        <translation>%1 не сохранён: %2</translation>
    </message>
    <message>
        <source>Take the site from a GPS receiver (through gpsd), or else from this computer&apos;s internet address</source>
        <translation>Взять место из приёмника GPS (через gpsd), иначе по интернет-адресу этого компьютера</translation>
    </message>
    <message>
        <source>Waiting up to %1 s for a GPS fix from gpsd</source>
        <translation>Ожидание координат GPS от gpsd, не более %1 с</translation>
    </message>
    <message>
        <source>3D fix</source>
        <translation>3D-решение</translation>
    </message>
    <message>
        <source>2D fix</source>
        <translation>2D-решение</translation>
    </message>
    <message>
        <source>Site from GPS (%1); time zone %2</source>
        <translation>Место по GPS (%1); часовой пояс %2</translation>
    </message>
    <message>
        <source>No site from GPS either: %1</source>
        <translation>Место по GPS тоже не получено: %1</translation>
    </message>
    <message>
        <source>Site from the internet address; no GPS: %1</source>
        <translation>Место по интернет-адресу; нет GPS: %1</translation>
    </message>
    <message>
        <source>The time zone in force at the site; it follows the site until you type another</source>
        <translation>Часовой пояс места установки; он следует за местом, пока вы не введёте другой</translation>
    </message>
    <message>
        <source>%1, set by hand</source>
        <translation>%1, задан вручную</translation>
    </message>
    <message>
        <source>Site taken from the clipboard; time zone %1</source>
        <translation>Место взято из буфера обмена; часовой пояс %1</translation>
    </message>
</context>
<context>
    <name>korvane::SunShadow</name>
    <message>
        <source>Sun shadow at %1 for %2 %3</source>
        <translation>Тень солнца в %1 для %2 %3</translation>
    </message>
</context>
<context>
    <name>korvane::SunTab</name>
    <message>
        <source>Help on the sun table</source>
        <translation>Справка о таблице солнца</translation>
    </message>
    <message>
        <source>The sun behind the satellite (next 12 months):</source>
        <translation>Солнце за спутником (ближайшие 12 месяцев):</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Составить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>none within 2 degrees in the next 12 months</source>
        <translation>нет в пределах 2 градусов за 12 месяцев</translation>
    </message>
    <message>
        <source>none: the satellite is below the horizon at this site</source>
        <translation>нет: спутник здесь ниже горизонта</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The picture could not be printed: the printer did not take the job.</source>
        <translation>Рисунок не напечатан: принтер не принял задание.</translation>
    </message>
    <message>
        <source>Sun-shadow template</source>
        <translation>Шаблон тени солнца</translation>
    </message>
    <message>
        <source>The time zone of the times on this tab: the one in force at the site</source>
        <translation>Часовой пояс времени на этой вкладке: действующий в месте установки</translation>
    </message>
    <message>
        <source>Times in %1</source>
        <translation>Время: %1</translation>
    </message>
</context>
<context>
    <name>korvane::TransponderModel</name>
    <message>
        <source>No</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>Част.</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Симв.</translation>
    </message>
    <message>
        <source>Polarization</source>
        <translation>Поляр.</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>FEC</source>
        <translation>FEC</translation>
    </message>
    <message>
        <source>no reading</source>
        <translation>нет измерения</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>отклонён</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>пропущен</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
</context>
<context>
    <name>korvane::TunerTab</name>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>End the scan (Esc); the rows measured so far keep their readings</source>
        <translation>Завершить сканирование (Esc); измеренные строки сохраняют свои показания</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>DVB</source>
        <translation>DVB</translation>
    </message>
    <message>
        <source>Tuner Status</source>
        <translation>Состояние тюнера</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Вертикальная</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Горизонтальная</translation>
    </message>
    <message>
        <source>Polarization:</source>
        <translation>Поляризация:</translation>
    </message>
    <message>
        <source>Signal Level:</source>
        <translation>Уровень сигнала:</translation>
    </message>
    <message>
        <source>Signal Quality:</source>
        <translation>Качество сигнала:</translation>
    </message>
    <message>
        <source>Reset peak</source>
        <translation>Сброс пика</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>L</source>
        <comment>sound follows the signal level</comment>
        <translation>У</translation>
    </message>
    <message>
        <source>Q</source>
        <comment>sound follows the signal quality</comment>
        <translation>К</translation>
    </message>
    <message>
        <source>Set Tuner</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>LNB Settings</source>
        <translation>Настройки LNB</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Питание</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Version 1.0</source>
        <translation>Версия 1.0</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Сменить</translation>
    </message>
    <message>
        <source>Please insert a valid parameters!</source>
        <translation>Введите правильные параметры!</translation>
    </message>
    <message>
        <source>Transponders</source>
        <translation>Транспондеры</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Сканировать</translation>
    </message>
    <message>
        <source>%1 transponders</source>
        <translation>Транспондеры %1</translation>
    </message>
    <message>
        <source>Please select satellite first</source>
        <translation>Сначала выберите спутник</translation>
    </message>
    <message>
        <source>Downloading html</source>
        <translation>Загрузка страницы</translation>
    </message>
    <message>
        <source>%1 b.</source>
        <translation>%1 б</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Не удалось записать %1</translation>
    </message>
    <message>
        <source>An incorrect version of BASS.DLL was loaded</source>
        <translation>Загружена неверная версия BASS.DLL</translation>
    </message>
    <message>
        <source>There is nothing to scan: the list of %1 holds no transponders. Import them with &quot;%2&quot; below the list, which reads the satellite&apos;s chart page.</source>
        <translation>Сканировать нечего: в списке %1 нет транспондеров. Загрузите их кнопкой «%2» под списком: она читает страницу спутника на сайте карт.</translation>
    </message>
    <message>
        <source>There is nothing to scan: no satellite is chosen. Choose one on the Satellites tab, then import its transponders with &quot;%1&quot; below the list.</source>
        <translation>Сканировать нечего: спутник не выбран. Выберите его на вкладке «Спутники», затем загрузите его транспондеры кнопкой «%1» под списком.</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Не удалось</translation>
    </message>
    <message>
        <source>%1: %2.

Sound is switched off. Connect speakers or headphones, or close the program that holds the sound device, then tick Sound again.</source>
        <translation>%1: %2.

Звук выключен. Подключите колонки или наушники или закройте программу, которая занимает звуковое устройство, затем снова отметьте «Звук».</translation>
    </message>
    <message>
        <source>The sound system could not be started</source>
        <translation>Не удалось запустить звуковую систему</translation>
    </message>
    <message>
        <source>The sound output could not be opened</source>
        <translation>Не удалось открыть звуковой выход</translation>
    </message>
    <message>
        <source>The sound could not be started</source>
        <translation>Не удалось начать воспроизведение звука</translation>
    </message>
    <message>
        <source>Frequency (MHz):</source>
        <translation>Частота (МГц):</translation>
    </message>
    <message>
        <source>Symbol rate (ks/s):</source>
        <translation>Симв. скорость (кСимв/с):</translation>
    </message>
    <message>
        <source>LOF 1 (kHz):</source>
        <translation>LOF 1 (кГц):</translation>
    </message>
    <message>
        <source>Switch (kHz):</source>
        <translation>Переключение (кГц):</translation>
    </message>
    <message>
        <source>LOF 2 (kHz):</source>
        <translation>LOF 2 (кГц):</translation>
    </message>
    <message>
        <source>satellite</source>
        <translation>спутниковый</translation>
    </message>
    <message>
        <source>cable</source>
        <translation>кабельный</translation>
    </message>
    <message>
        <source>terrestrial</source>
        <translation>эфирный</translation>
    </message>
    <message>
        <source>frontend type not known</source>
        <translation>тип тюнера неизвестен</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(без имени)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Import from file...</source>
        <translation>Импорт из файла...</translation>
    </message>
    <message>
        <source>Read the satellite&apos;s transponders from a DVB scan table, a receiver&apos;s satellites.xml or a VDR channels.conf</source>
        <translation>Прочитать транспондеры спутника из таблицы сканирования DVB, файла satellites.xml ресивера или channels.conf VDR</translation>
    </message>
    <message>
        <source>From the system&apos;s tables</source>
        <translation>Из таблиц системы</translation>
    </message>
    <message>
        <source>Read the satellite&apos;s transponders from the DVB scan tables in %1</source>
        <translation>Прочитать транспондеры спутника из таблиц сканирования DVB в %1</translation>
    </message>
    <message>
        <source>The DVB scan tables are not installed (%1); the package dtv-scan-tables installs them</source>
        <translation>Таблицы сканирования DVB не установлены (%1); их устанавливает пакет dtv-scan-tables</translation>
    </message>
    <message>
        <source>%1 is no transponder list the program reads: a DVB scan table (dvbv5), a receiver&apos;s satellites.xml or a VDR channels.conf.</source>
        <translation>%1 не является списком транспондеров, который читает программа: таблицей сканирования DVB (dvbv5), файлом satellites.xml ресивера или channels.conf VDR.</translation>
    </message>
    <message>
        <source>the system&apos;s scan tables</source>
        <translation>таблиц сканирования системы</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>и ещё %1</translation>
    </message>
    <message>
        <source>Transponders of %1 taken from %2: %3</source>
        <translation>Транспондеры %1 взяты из %2: %3</translation>
    </message>
    <message>
        <source>The dish probably sees %1, not %2</source>
        <translation>Антенна, вероятно, видит %1, а не %2</translation>
    </message>
    <message>
        <source>The dish sees %1, not %2</source>
        <translation>Антенна видит %1, а не %2</translation>
    </message>
    <message>
        <source>%1 (probable)</source>
        <translation>%1 (вероятно)</translation>
    </message>
    <message>
        <source>Satellite: %1</source>
        <translation>Спутник: %1</translation>
    </message>
    <message>
        <source>Satellite: %1, network %2</source>
        <translation>Спутник: %1, сеть %2</translation>
    </message>
    <message>
        <source>Position from the original network id %1; no satellite delivery descriptor was found</source>
        <translation>Позиция по идентификатору исходной сети %1; дескриптора спутниковой доставки нет</translation>
    </message>
    <message>
        <source>The network&apos;s transport streams name several positions</source>
        <translation>Транспортные потоки сети указывают разные позиции</translation>
    </message>
    <message>
        <source>Catalogue: %1</source>
        <translation>Каталог: %1</translation>
    </message>
    <message>
        <source>Identifying...</source>
        <translation>Определение...</translation>
    </message>
    <message>
        <source>Network: %1 (id %2)</source>
        <translation>Сеть: %1 (идентификатор %2)</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестен</translation>
    </message>
    <message>
        <source>Original network id %1, transport stream id %2</source>
        <translation>Исходная сеть %1, транспортный поток %2</translation>
    </message>
    <message>
        <source>This transponder: %1 MHz %2, %3 ks/s, %4 %5 %6</source>
        <translation>Этот транспондер: %1 МГц %2, %3 кСимв/с, %4 %5 %6</translation>
    </message>
    <message>
        <source>Providers: %1</source>
        <translation>Провайдеры: %1</translation>
    </message>
    <message>
        <source>Phone...</source>
        <translation>Телефон...</translation>
    </message>
    <message>
        <source>Show the signal meter on a phone on the local network</source>
        <translation>Показать измеритель сигнала на телефоне в локальной сети</translation>
    </message>
    <message>
        <source>%1 MHz %2 %3 ks/s</source>
        <translation>%1 МГц %2 %3 кСимв/с</translation>
    </message>
    <message>
        <source>Entries of the list that made no sense were left out (%1):</source>
        <translation>Записи списка, не имеющие смысла, пропущены (%1):</translation>
    </message>
    <message>
        <source>west</source>
        <translation>на запад</translation>
    </message>
    <message>
        <source>east</source>
        <translation>на восток</translation>
    </message>
    <message>
        <source>Motor</source>
        <translation>Мотор</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Перейти</translation>
    </message>
    <message>
        <source>position </source>
        <translation>позиция </translation>
    </message>
    <message>
        <source>The stored position that Go to (DiSEqC 1.2) and Store use; 0 is the motor&apos;s reference</source>
        <translation>Сохранённая позиция, которую используют «Перейти» (DiSEqC 1.2) и «Запомнить»; 0 — опорная позиция мотора</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Запомнить</translation>
    </message>
    <message>
        <source>Store where the dish stands as this position</source>
        <translation>Запомнить текущее положение антенны как эту позицию</translation>
    </message>
    <message>
        <source>Halt</source>
        <translation>Стоп мотора</translation>
    </message>
    <message>
        <source>Stop the motor at once</source>
        <translation>Немедленно остановить мотор</translation>
    </message>
    <message>
        <source>◀ West</source>
        <translation>◀ Запад</translation>
    </message>
    <message>
        <source>Turn west until Halt</source>
        <translation>Поворачивать на запад до остановки</translation>
    </message>
    <message>
        <source>East ▶</source>
        <translation>Восток ▶</translation>
    </message>
    <message>
        <source>Turn east until Halt</source>
        <translation>Поворачивать на восток до остановки</translation>
    </message>
    <message>
        <source> step</source>
        <translation> шаг</translation>
    </message>
    <message>
        <source> steps</source>
        <translation> шагов</translation>
    </message>
    <message>
        <source>Step west</source>
        <translation>Шаги на запад</translation>
    </message>
    <message>
        <source>Turn west by the steps given</source>
        <translation>Повернуть на запад на заданное число шагов</translation>
    </message>
    <message>
        <source>Step east</source>
        <translation>Шаги на восток</translation>
    </message>
    <message>
        <source>Turn east by the steps given</source>
        <translation>Повернуть на восток на заданное число шагов</translation>
    </message>
    <message>
        <source>Set west limit</source>
        <translation>Западный предел</translation>
    </message>
    <message>
        <source>The motor goes no further west than where the dish stands now</source>
        <translation>Мотор не пойдёт западнее текущего положения антенны</translation>
    </message>
    <message>
        <source>Set east limit</source>
        <translation>Восточный предел</translation>
    </message>
    <message>
        <source>The motor goes no further east than where the dish stands now</source>
        <translation>Мотор не пойдёт восточнее текущего положения антенны</translation>
    </message>
    <message>
        <source>Limits on</source>
        <translation>Пределы вкл.</translation>
    </message>
    <message>
        <source>The motor keeps within its limits</source>
        <translation>Мотор остаётся в своих пределах</translation>
    </message>
    <message>
        <source>Limits off</source>
        <translation>Пределы выкл.</translation>
    </message>
    <message>
        <source>The motor may turn past its limits (to set new ones)</source>
        <translation>Мотор может выйти за пределы (чтобы задать новые)</translation>
    </message>
    <message>
        <source>The largest USALS angle either way; a satellite beyond it is refused</source>
        <translation>Наибольший угол USALS в каждую сторону; спутник за ним отклоняется</translation>
    </message>
    <message>
        <source> °/s</source>
        <translation> °/с</translation>
    </message>
    <message>
        <source>How fast the motor turns with this supply, for the time a turn takes</source>
        <translation>Скорость поворота мотора при этом питании, для оценки времени поворота</translation>
    </message>
    <message>
        <source>Limit:</source>
        <translation>Предел:</translation>
    </message>
    <message>
        <source>Rate at 13 V:</source>
        <translation>Скорость при 13 В:</translation>
    </message>
    <message>
        <source>at 18 V:</source>
        <translation>при 18 В:</translation>
    </message>
    <message>
        <source>Go to satellite</source>
        <translation>К спутнику</translation>
    </message>
    <message>
        <source>Go to position</source>
        <translation>К позиции</translation>
    </message>
    <message>
        <source>Turn the dish to the satellite chosen on the Satellites tab</source>
        <translation>Повернуть антенну к спутнику, выбранному на вкладке «Спутники»</translation>
    </message>
    <message>
        <source>Turn the dish to the stored position given beside</source>
        <translation>Повернуть антенну к сохранённой позиции, указанной рядом</translation>
    </message>
    <message>
        <source>%1 lies below the horizon here (elevation %2°): no motor can turn the dish to it.</source>
        <translation>%1 здесь ниже горизонта (угол места %2°): никакой мотор не повернёт к нему антенну.</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>to %1, %2</source>
        <translation>к %1, %2</translation>
    </message>
    <message>
        <source>to the reference</source>
        <translation>к опорной позиции</translation>
    </message>
    <message>
        <source>to position %1</source>
        <translation>к позиции %1</translation>
    </message>
    <message>
        <source>Turning %1</source>
        <translation>Поворот %1</translation>
    </message>
    <message>
        <source>Stored as position %1</source>
        <translation>Запомнено как позиция %1</translation>
    </message>
    <message>
        <source>Halted</source>
        <translation>Остановлен</translation>
    </message>
    <message numerus="yes">
        <source>%n step(s) %1</source>
        <translation>
            <numerusform>%n шаг %1</numerusform>
            <numerusform>%n шага %1</numerusform>
            <numerusform>%n шагов %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Turning %1 until Halt</source>
        <translation>Поворот %1 до остановки</translation>
    </message>
    <message>
        <source>West limit set</source>
        <translation>Западный предел задан</translation>
    </message>
    <message>
        <source>East limit set</source>
        <translation>Восточный предел задан</translation>
    </message>
    <message>
        <source>%1: about %2 s</source>
        <translation>%1: около %2 с</translation>
    </message>
    <message>
        <source>Arrived (estimated)</source>
        <translation>На месте (по оценке)</translation>
    </message>
    <message>
        <source>Arrived (no turn takes longer)</source>
        <translation>На месте (дольше поворот не длится)</translation>
    </message>
    <message>
        <source>Dish wiring</source>
        <translation>Подключение антенны</translation>
    </message>
    <message>
        <source>Version 1.1</source>
        <translation>Версия 1.1</translation>
    </message>
    <message>
        <source>An uncommitted switch with up to 16 ports</source>
        <translation>Некоммутируемый переключатель до 16 входов</translation>
    </message>
    <message>
        <source>1.0 + 1.1</source>
        <translation>1.0 + 1.1</translation>
    </message>
    <message>
        <source>A DiSEqC 1.0 switch and a DiSEqC 1.1 switch, one behind the other</source>
        <translation>Переключатель DiSEqC 1.0 и переключатель DiSEqC 1.1, один за другим</translation>
    </message>
    <message>
        <source>Switch:</source>
        <translation>Переключатель:</translation>
    </message>
    <message>
        <source>DiSEqC 1.0 port %1</source>
        <translation>Вход DiSEqC 1.0 %1</translation>
    </message>
    <message>
        <source>Port 1.0:</source>
        <translation>Вход 1.0:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>A two-way switch worked by the 22 kHz tone burst, after any DiSEqC message</source>
        <translation>Двухвходовой переключатель, управляемый тональной посылкой 22 кГц после сообщений DiSEqC</translation>
    </message>
    <message>
        <source>Port 1.1:</source>
        <translation>Вход 1.1:</translation>
    </message>
    <message>
        <source>Tone burst:</source>
        <translation>Тон. посылка:</translation>
    </message>
    <message>
        <source>Single cable:</source>
        <translation>Единый кабель:</translation>
    </message>
    <message>
        <source>DiSEqC 1.2</source>
        <translation>DiSEqC 1.2</translation>
    </message>
    <message>
        <source>USALS</source>
        <translation>USALS</translation>
    </message>
    <message>
        <source>A motorised dish: a DiSEqC 1.2 positioner turns to the positions stored in it, a USALS motor to the angle worked out from the site and the satellite</source>
        <translation>Моторизованная антенна: позиционер DiSEqC 1.2 поворачивается к сохранённым в нём позициям, мотор USALS — на угол, рассчитанный по месту установки и спутнику</translation>
    </message>
    <message>
        <source>Motor:</source>
        <translation>Мотор:</translation>
    </message>
    <message>
        <source>EN 50494 (Unicable I)</source>
        <translation>EN 50494 (Unicable I)</translation>
    </message>
    <message>
        <source>EN 50607 (Unicable II)</source>
        <translation>EN 50607 (Unicable II)</translation>
    </message>
    <message>
        <source> MHz</source>
        <translation> МГц</translation>
    </message>
    <message>
        <source>The user band&apos;s frequency on the cable, as the network&apos;s label or manual gives it</source>
        <translation>Частота пользовательского канала в кабеле, как указано на этикетке или в инструкции сети</translation>
    </message>
    <message>
        <source>The satellite position on the network: A or B (EN 50494), 1 to 64 (EN 50607)</source>
        <translation>Позиция спутника в сети: A или B (EN 50494), от 1 до 64 (EN 50607)</translation>
    </message>
    <message>
        <source>The PIN of a network whose user bands are locked, 0 to 255</source>
        <translation>PIN сети с закрытыми пользовательскими каналами, от 0 до 255</translation>
    </message>
    <message>
        <source>User band:</source>
        <translation>Польз. канал:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Позиция:</translation>
    </message>
    <message>
        <source>PIN:</source>
        <translation>PIN:</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>No device open: the meter is off</source>
        <translation>Устройство не открыто: измеритель выключен</translation>
    </message>
    <message>
        <source>No device is open: %1

Put the card in place and press &quot;Retry&quot;, or choose another device and press &quot;Change&quot;.</source>
        <translation>Устройство не открыто: %1

Вставьте карту и нажмите «Повторить» или выберите другое устройство и нажмите «Сменить».</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>Открывается %1...</translation>
    </message>
    <message>
        <source>The device &quot;%1&quot; is open.</source>
        <translation>Устройство «%1» открыто.</translation>
    </message>
    <message>
        <source>Device lost: %1</source>
        <translation>Устройство потеряно: %1</translation>
    </message>
    <message>
        <source>refused by the device</source>
        <translation>отклонён устройством</translation>
    </message>
    <message>
        <source>not tuned: %1</source>
        <translation>не настроен: %1</translation>
    </message>
    <message>
        <source>skipped: the row has no frequency</source>
        <translation>пропущен: в строке нет частоты</translation>
    </message>
    <message>
        <source>Scan finished: %1 measured, %2 refused, %3 skipped</source>
        <translation>Сканирование завершено: измерено %1, отклонено %2, пропущено %3</translation>
    </message>
    <message>
        <source>Scan stopped: %1 measured, %2 refused, %3 skipped</source>
        <translation>Сканирование остановлено: измерено %1, отклонено %2, пропущено %3</translation>
    </message>
    <message>
        <source>Row %1 — %2</source>
        <translation>Строка %1 — %2</translation>
    </message>
    <message>
        <source>Row %1 (%2 MHz) — %3</source>
        <translation>Строка %1 (%2 МГц) — %3</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Чтение %1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
</context>
<context>
    <name>korvane::phone::PhoneServer</name>
    <message>
        <source>Cannot listen on %1 port %2: %3</source>
        <translation>Нельзя принимать подключения на %1, порт %2: %3</translation>
    </message>
    <message>
        <source>all addresses</source>
        <translation>всех адресах</translation>
    </message>
</context>
</TS>
