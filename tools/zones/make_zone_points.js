#!/usr/bin/env node
// Writes tests/core/sun/zone_points.inc, the places that test zoneAtPoint():
// each with the tz zone that a source independent of the boundary data gives
// it.
//
//   npm install --prefix /tmp/zones-npm geo-tz@8.1.10 city-timezones@1.3.4
//   node tools/zones/make_zone_points.js /tmp/zones-npm/node_modules/city-timezones \
//     /usr/share/zoneinfo /tmp/zones-npm/node_modules/geo-tz tests/core/sun/zone_points.inc
//
// Sources of the expected zones:
//   tz    the principal place of every zone in the tz database's zone.tab
//         (Debian's tzdata package; public domain), country names from its
//         iso3166.tab;
//   city  the largest city of each country and zone in the npm package
//         city-timezones (MIT);
//   sea   open-sea points every 5 degrees of longitude, whose zone is the
//         nautical zone of the longitude: Etc/GMT-N for N = round(lon / 15)
//         hours east, Etc/GMT for N = 0 (POSIX signs), +-12 by the side of
//         the date line.
// The boundary data (geo-tz) only sorts the places: a place where it draws a
// border within 5 km is left out (the sources may place a border a little
// differently), and so is a place where it names another zone than the
// source away from any border; those are listed at the end of the output.
// The sources' backward names ("Asia/Rangoon") are mapped to the zones tz
// links them to ("Asia/Yangon") in an alias table written with the places.
// The output is the same on every run for the same inputs.
'use strict';

const fs = require('fs');
const path = require('path');

const [citiesDir, tzDir, boundariesDir, outFile] = process.argv.slice(2);
if (!citiesDir || !tzDir || !boundariesDir || !outFile) {
  console.error('usage: make_zone_points.js <city-timezones folder> <tz data folder> <geo-tz folder> <output>');
  process.exit(2);
}
const citiesPackage = JSON.parse(fs.readFileSync(path.join(citiesDir, 'package.json'), 'utf8'));
const cities = JSON.parse(fs.readFileSync(path.join(citiesDir, 'data', 'cityMap.json'), 'utf8'));
const { find } = require(path.join(path.resolve(boundariesDir), 'dist', 'find-all.js'));
const boundaryZones = new Set(
  require(path.join(path.resolve(boundariesDir), 'data', 'timezones.geojson.index.json')).timezones);
const readTz = (name) => fs.readFileSync(path.join(tzDir, name), 'utf8');

// Places closer than this to a border of the boundary data are left out.
const CLEAR_KM = 5;
const SEA_LATITUDES = [0, -20, 20, -40, 40, -55, 55, -10, 10, -30, 30, -60, 60, -65, 70, 80];

// tz's links: backward name -> zone.
const links = new Map();
for (const line of readTz('tzdata.zi').split('\n')) {
  const [kind, target, name] = line.split(' ');
  if (kind === 'L') links.set(name, target);
}
const tzVersion = readTz('tzdata.zi').match(/^# version (\S+)/m)?.[1] ?? 'unknown';

// The zone the boundary data names a place by: its own name for a zone it
// draws, else the zone tz links the name to.
const boundaryName = (zone) => (boundaryZones.has(zone) ? zone : links.get(zone) ?? zone);

// The boundary data's zone at a point; the sea as ''.
function boundaryZone(lat, lon) {
  const zone = find(lat, lon)[0];
  return zone.startsWith('Etc/GMT') ? '' : zone;
}

// Whether the boundary data names the same zone all round the place out to
// CLEAR_KM (rings of 24 points at five distances).
function clearOfBorders(lat, lon) {
  const here = boundaryZone(lat, lon);
  for (const km of [0.5, 1, 2, 3.5, CLEAR_KM]) {
    for (let k = 0; k < 24; ++k) {
      const a = (2 * Math.PI * k) / 24;
      const la = lat + (km / 111.2) * Math.cos(a);
      let lo = lon + (km / (111.2 * Math.cos((lat * Math.PI) / 180))) * Math.sin(a);
      if (Math.abs(la) > 90) continue;
      if (lo > 180) lo -= 360;
      if (lo < -180) lo += 360;
      if (boundaryZone(la, lo) !== here) return false;
    }
  }
  return true;
}

function nauticalZone(lon) {
  const hours = Math.sign(lon) * Math.round(Math.abs(lon) / 15); // halves away from zero
  return hours === 0 ? 'Etc/GMT' : `Etc/GMT${hours > 0 ? '-' : '+'}${Math.abs(hours)}`;
}

// ISO 6709 +DDMM[SS]+DDDMM[SS] -> degrees.
function iso6709(text) {
  const m = text.match(/^([+-])(\d{2})(\d{2})(\d{2})?([+-])(\d{3})(\d{2})(\d{2})?$/);
  if (!m) throw new Error('bad coordinates ' + text);
  const part = (sign, d, mm, ss) => (sign === '-' ? -1 : 1) * (+d + +mm / 60 + +(ss || 0) / 3600);
  return [part(m[1], m[2], m[3], m[4]), part(m[5], m[6], m[7], m[8])];
}

const kept = [];
const leftOut = [];
function consider(place, source, lat, lon, zone) {
  if (!clearOfBorders(lat, lon)) return;
  const expected = source === 'sea' ? '' : boundaryName(zone);
  const found = boundaryZone(lat, lon);
  if (found === expected) kept.push({ place, source, lat, lon, zone });
  else leftOut.push(`${place} (${source}, ${lat.toFixed(4)} ${lon.toFixed(4)}): ${zone}; boundary data ${found || 'sea'}`);
}

// tz: every zone's principal place.
const countryNames = new Map();
for (const line of readTz('iso3166.tab').split('\n')) {
  if (!line || line.startsWith('#')) continue;
  const [code, name] = line.split('\t');
  countryNames.set(code, name);
}
for (const line of readTz('zone.tab').split('\n')) {
  if (!line || line.startsWith('#')) continue;
  const [code, coordinates, zone] = line.split('\t');
  const [lat, lon] = iso6709(coordinates);
  const city = zone.split('/').pop().replace(/_/g, ' ');
  consider(`${city}, ${countryNames.get(code) ?? code}`, 'tz', lat, lon, zone);
}

// city: the largest city of each country and zone.
const largest = new Map();
for (const c of cities) {
  if (!c.timezone || typeof c.lat !== 'number' || typeof c.lng !== 'number') continue;
  const key = `${c.iso2}|${c.timezone}`;
  const best = largest.get(key);
  if (!best || c.pop > best.pop || (c.pop === best.pop && c.city_ascii < best.city_ascii)) largest.set(key, c);
}
for (const key of [...largest.keys()].sort()) {
  const c = largest.get(key);
  consider(`${c.city_ascii}, ${c.country}`, 'city', c.lat, c.lng, c.timezone);
}

// sea: one open-sea point every 5 degrees of longitude, and the date line's
// two sides.
const seaLongitudes = [-180, -179.9, 179.9];
for (let lon = -175; lon <= 180; lon += 5) seaLongitudes.push(lon);
seaLongitudes.forEach((lon, i) => {
  for (let k = 0; k < SEA_LATITUDES.length; ++k) {
    const lat = SEA_LATITUDES[(i + k) % SEA_LATITUDES.length];
    if (boundaryZone(lat, lon) === '' && clearOfBorders(lat, lon)) {
      const ns = `${Math.abs(lat)} ${lat < 0 ? 'S' : 'N'}`;
      const ew = `${Math.abs(lon)} ${lon < 0 ? 'W' : 'E'}`;
      consider(`Sea at ${ns} ${ew}`, 'sea', lat, lon, nauticalZone(lon));
      break;
    }
  }
});

// Output.
const cString = (s) => `"${s.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`;
const number = (x) => String(Math.round(x * 1e6) / 1e6);
const aliases = [...new Set(kept.map((p) => p.zone).filter((z) => z !== boundaryName(z)))].sort();
const lines = [];
lines.push('// Generated by tools/zones/make_zone_points.js. Do not edit by hand.');
lines.push('//');
lines.push('// Places and the tz zone in force there, as sources independent of the');
lines.push('// boundary data give it:');
lines.push(`//   tz    principal places of tz zone.tab (tz ${tzVersion}, public domain);`);
lines.push(`//   city  the largest city of each country and zone in city-timezones ${citiesPackage.version} (MIT);`);
lines.push('//   sea   open sea, the nautical zone of the longitude.');
lines.push(`// Places within ${CLEAR_KM} km of a border of the boundary data are left out.`);
lines.push('// Columns: place, source, latitude (N), longitude (E), zone.');
lines.push('');
lines.push('constexpr ZonePoint kZonePoints[] = {');
for (const p of kept)
  lines.push(`    {${cString(p.place)}, "${p.source}", ${number(p.lat)}, ${number(p.lon)}, ${cString(p.zone)}},`);
lines.push('};');
lines.push('');
lines.push("// The sources' backward names and the zones tz links them to.");
lines.push('constexpr ZoneAlias kZoneAliases[] = {');
for (const z of aliases) lines.push(`    {${cString(z)}, ${cString(boundaryName(z))}},`);
lines.push('};');
lines.push('');
lines.push('// Left out: the source and the boundary data name different zones away from');
lines.push('// any border.');
for (const l of leftOut) lines.push(`//   ${l}`);
lines.push('');
fs.writeFileSync(outFile, lines.join('\n'));

const bySource = {};
for (const p of kept) bySource[p.source] = (bySource[p.source] || 0) + 1;
const byRegion = {};
for (const p of kept) {
  const region = p.source === 'sea' ? 'sea' : p.zone.split('/')[0];
  byRegion[region] = (byRegion[region] || 0) + 1;
}
console.error(`${kept.length} places ${JSON.stringify(bySource)}, ${leftOut.length} left out as disagreeing`);
console.error(`by region ${JSON.stringify(byRegion)}; ${aliases.length} aliases`);
