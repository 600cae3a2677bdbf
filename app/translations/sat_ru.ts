<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>korvane::TForm1</name>
    <message><source>Korvane</source><translation>Korvane</translation></message>
    <message><source>Site</source><translation>Место</translation></message>
    <message><source>Satellites</source><translation>Спутники</translation></message>
    <message><source>Sun</source><translation>Солнце</translation></message>
    <message><source>MultiFeed</source><translation>Мультифид</translation></message>
    <message><source>Multifeed</source><translation>Мультифид</translation></message>
    <message><source>Tuner</source><translation>Тюнер</translation></message>
    <message><source>&amp;File</source><translation>&amp;Файл</translation></message>
    <message><source>Exit</source><translation>Выход</translation></message>
    <message><source>&amp;View</source><translation>&amp;Вид</translation></message>
    <message><source>&amp;Help</source><translation>&amp;Справка</translation></message>
    <message><source>WWW</source><translation>Сайт в интернете</translation></message>
    <message><source>Email</source><translation>Написать в поддержку</translation></message>
    <message><source>Help</source><translation>Справка</translation></message>
    <message><source>About</source><translation>О программе</translation></message>
</context>
<context>
    <name>korvane::SiteTab</name>
    <message><source>Site</source><translation>Место установки</translation></message>
    <message><source>Latitude:</source><translation>Широта:</translation></message>
    <message><source>Longitude:</source><translation>Долгота:</translation></message>
    <message><source>City:</source><translation>Город:</translation></message>
    <message><source>Autodetect</source><translation>Определить</translation></message>
</context>
<context>
    <name>korvane::SatellitesTab</name>
    <message><source>Align dish</source><translation>Настройка антенны</translation></message>
    <message><source>Width (mm):</source><translation>Ширина (мм):</translation></message>
    <message><source>Height (mm):</source><translation>Высота (мм):</translation></message>
</context>
</TS>
