#!/usr/bin/env node
// Builds sun/zone_table_data.cpp, the time zone table behind zoneAtPoint(),
// from the time zone boundaries shipped in the npm package "geo-tz" (its
// comprehensive product: one tz zone per area that has kept its own clock
// since before 1970, territorial waters included).
//
//   npm install --prefix /tmp/zones-npm geo-tz@8.1.10
//   node --max-old-space-size=8192 tools/zones/make_zone_table.js \
//     /tmp/zones-npm/node_modules/geo-tz sun/zone_table_data.cpp
//
// The table is an adaptive quadtree over two squares of 180 x 180 degrees
// (longitude -180..0 and 0..180, latitude -90..90). A cell is split while a
// boundary edge of the data crosses it, down to MAX_DEPTH; a cell no edge
// crosses holds one zone throughout and becomes a leaf with that zone. A cell
// at MAX_DEPTH that an edge still crosses takes the zone at its centre. Every
// boundary edge is tested against the cell exactly, so no island, enclave or
// sliver is missed however small: where the data draws a border, the table
// places it to within one cell of MAX_DEPTH.
//
// Areas outside every polygon (the open sea, unclaimed land) are "sea"
// leaves: zoneAtPoint() names them by the nautical zone of the longitude.
//
// The encoding is described in sun/zone_at_point.cpp (reader) and at
// encodeNode() below (writer). The output is the same on every run for the
// same package version.
'use strict';

const fs = require('fs');
const path = require('path');

const [packageDir, outFile] = process.argv.slice(2);
if (!packageDir || !outFile) {
  console.error('usage: make_zone_table.js <geo-tz package folder> <output .cpp file>');
  process.exit(2);
}
const packageJson = JSON.parse(fs.readFileSync(path.join(packageDir, 'package.json'), 'utf8'));
// geo-tz's own dependencies decode its data file.
const requireFromPackage = (name) => require(require.resolve(name, { paths: [packageDir] }));
const geobuf = requireFromPackage('geobuf');
const Pbf = requireFromPackage('pbf');
const { find } = require(path.join(path.resolve(packageDir), 'dist', 'find-all.js'));

const dataDir = path.join(packageDir, 'data');
const index = JSON.parse(fs.readFileSync(path.join(dataDir, 'timezones.geojson.index.json'), 'utf8'));
const geoFile = path.join(dataDir, 'timezones.geojson.geo.dat');

// Depth of the finest cells below each 180-degree square: 180 / 2^15 degrees
// = 0.0055 degrees, 0.61 km of latitude (and of longitude at the equator).
const MAX_DEPTH = 15;
// The data's coordinates are rounded to 1e-6 degrees: an edge within this of
// the side of the cell it was cut to is that cut, not a border.
const CUT_TOLERANCE = 1.5e-6;
const SEA = -1;
// The most the compiled-in table may take.
const MAX_TABLE_BYTES = 3 * 1024 * 1024;

// ---- Boundary edges --------------------------------------------------------
//
// geo-tz stores its polygons cut into the cells of its own quadtree index
// (bounds +-89.9999 by +-179.9999, split at the midpoints). The cuts add edges
// along those cells' sides; they are dropped, the real borders kept.

let xs = new Float64Array(1 << 24);
let ys = new Float64Array(1 << 24);
let vertexCount = 0;
let edgeStarts = new Int32Array(1 << 24);
let edgeCount = 0;

function pushVertex(x, y) {
  if (vertexCount === xs.length) {
    const nx = new Float64Array(xs.length * 2);
    nx.set(xs);
    xs = nx;
    const ny = new Float64Array(ys.length * 2);
    ny.set(ys);
    ys = ny;
  }
  xs[vertexCount] = x;
  ys[vertexCount] = y;
  return vertexCount++;
}

function pushEdge(start) {
  if (edgeCount === edgeStarts.length) {
    const n = new Int32Array(edgeStarts.length * 2);
    n.set(edgeStarts);
    edgeStarts = n;
  }
  edgeStarts[edgeCount++] = start;
}

function onCut(a, b, bounds) {
  const near = (u, v) => Math.abs(u - v) <= CUT_TOLERANCE;
  return (near(a[0], bounds.left) && near(b[0], bounds.left)) ||
    (near(a[0], bounds.right) && near(b[0], bounds.right)) ||
    (near(a[1], bounds.bottom) && near(b[1], bounds.bottom)) ||
    (near(a[1], bounds.top) && near(b[1], bounds.top));
}

function addRing(ring, bounds) {
  let previous = -1;
  for (let i = 0; i < ring.length; ++i) {
    const v = pushVertex(ring[i][0], ring[i][1]);
    if (i > 0 && !onCut(ring[i - 1], ring[i], bounds)) pushEdge(previous);
    previous = v;
  }
}

function readEdges() {
  const fd = fs.openSync(geoFile, 'r');
  const walk = (node, bounds) => {
    if (node.pos >= 0 && node.len) {
      const buffer = Buffer.alloc(node.len);
      fs.readSync(fd, buffer, 0, node.len, node.pos);
      for (const feature of geobuf.decode(new Pbf(buffer)).features) {
        const g = feature.geometry;
        const polygons = g.type === 'Polygon' ? [g.coordinates] : g.type === 'MultiPolygon' ? g.coordinates : [];
        for (const polygon of polygons) for (const ring of polygon) addRing(ring, bounds);
      }
      return;
    }
    if (Array.isArray(node) || typeof node !== 'object') return; // whole cell in one zone
    const midLat = (bounds.top + bounds.bottom) / 2;
    const midLon = (bounds.left + bounds.right) / 2;
    const quarters = {
      a: { top: bounds.top, bottom: midLat, left: midLon, right: bounds.right },
      b: { top: bounds.top, bottom: midLat, left: bounds.left, right: midLon },
      c: { top: midLat, bottom: bounds.bottom, left: bounds.left, right: midLon },
      d: { top: midLat, bottom: bounds.bottom, left: midLon, right: bounds.right },
    };
    for (const key of ['a', 'b', 'c', 'd']) if (node[key]) walk(node[key], quarters[key]);
  };
  walk(index.lookup, { top: 89.9999, bottom: -89.9999, left: -179.9999, right: 179.9999 });
  fs.closeSync(fd);
}

// Whether the edge starting at vertex s touches the closed box.
function edgeTouchesBox(s, x0, y0, x1, y1) {
  const ax = xs[s], ay = ys[s], bx = xs[s + 1], by = ys[s + 1];
  if ((ax < x0 && bx < x0) || (ax > x1 && bx > x1) || (ay < y0 && by < y0) || (ay > y1 && by > y1)) return false;
  // The boxes overlap: the edge misses only when all four corners lie
  // strictly on one side of its line.
  const dx = bx - ax, dy = by - ay;
  const c1 = dx * (y0 - ay) - dy * (x0 - ax);
  const c2 = dx * (y0 - ay) - dy * (x1 - ax);
  const c3 = dx * (y1 - ay) - dy * (x0 - ax);
  const c4 = dx * (y1 - ay) - dy * (x1 - ax);
  return !((c1 > 0 && c2 > 0 && c3 > 0 && c4 > 0) || (c1 < 0 && c2 < 0 && c3 < 0 && c4 < 0));
}

// ---- The quadtree -----------------------------------------------------------

const zoneNumbers = new Map(); // name -> number in order of first use
const zoneNames = [];
let lookups = 0;

function zoneAt(lat, lon) {
  ++lookups;
  const found = find(lat, lon);
  // geo-tz names a point outside every polygon by its Etc/GMT sea zones.
  if (found.length === 0 || found[0].startsWith('Etc/GMT')) return SEA;
  const name = found[0];
  if (!zoneNumbers.has(name)) {
    zoneNumbers.set(name, zoneNames.length);
    zoneNames.push(name);
  }
  return zoneNumbers.get(name);
}

// A leaf is a zone number (or SEA); an inner node an array of four children
// in the order south-west, south-east, north-west, north-east.
function build(depth, x0, y0, size, edges) {
  const centreLon = x0 + size / 2, centreLat = y0 + size / 2;
  if (edges.length === 0 || depth === MAX_DEPTH) return zoneAt(centreLat, centreLon);
  const half = size / 2;
  const children = [];
  for (let q = 0; q < 4; ++q) {
    const cx = x0 + (q & 1 ? half : 0), cy = y0 + (q & 2 ? half : 0);
    let count = 0;
    const inside = new Int32Array(edges.length);
    for (let i = 0; i < edges.length; ++i)
      if (edgeTouchesBox(edges[i], cx, cy, cx + half, cy + half)) inside[count++] = edges[i];
    children.push(build(depth + 1, cx, cy, half, inside.subarray(0, count)));
  }
  // Four leaves of one zone are one leaf.
  if (children.every((c) => typeof c === 'number' && c === children[0])) return children[0];
  return children;
}

// ---- Encoding ---------------------------------------------------------------
//
// Each inner node is a header byte, two bits a child (child q in bits 2q and
// 2q+1):
//   0  sea leaf;
//   1  leaf of the current zone (no payload);
//   2  leaf of the zone whose number follows (LEB128); it becomes the current
//      zone for the siblings after it and for the subtrees below this node;
//   3  inner node.
// After the header come the children's payloads in order: the zone number of
// a kind-2 leaf, and for an inner child that is not the node's last inner
// child and stands above SIZED_DEPTH, the byte size of its subtree (LEB128).
// The inner children's subtrees follow, in order; a reader skips one without
// a stored size by reading it. The current
// zone starts out as none at each square's root and passes down from a node
// to its inner children as it stands after the node's payloads. Most leaves
// along a border repeat the zone their parent last named, so they cost no
// byte. Zone numbers follow how often they are written, so the common ones
// take one byte.

// Inner nodes at this depth and deeper carry no subtree size: their subtrees
// are at most MAX_DEPTH - SIZED_DEPTH levels deep.
const SIZED_DEPTH = MAX_DEPTH - 3;
const NONE = -2;

function varint(n) {
  const out = [];
  do {
    let b = n & 0x7f;
    n = Math.floor(n / 128);
    if (n > 0) b |= 0x80;
    out.push(b);
  } while (n > 0);
  return out;
}

// Counts, for each zone, the leaves that the encoding writes out with its
// number (kind 2) below a node.
function countWritten(node, current, counts) {
  const inner = [];
  node.forEach((child, q) => {
    if (typeof child !== 'number') inner.push(q);
    else if (child !== SEA && child !== current) {
      counts[child] = (counts[child] || 0) + 1;
      current = child;
    }
  });
  for (const q of inner) countWritten(node[q], current, counts);
}

function encodeNode(node, current, depth, numberOf) {
  let header = 0;
  const payloads = [[], [], [], []];
  const inner = [];
  node.forEach((child, q) => {
    if (typeof child !== 'number') {
      header |= 3 << (2 * q);
      inner.push(q);
    } else if (child === current) {
      header |= 1 << (2 * q);
    } else if (child !== SEA) {
      header |= 2 << (2 * q);
      payloads[q] = varint(numberOf[child]);
      current = child;
    }
  });
  const subtrees = inner.map((q) => encodeNode(node[q], current, depth + 1, numberOf));
  if (depth + 1 < SIZED_DEPTH)
    for (let i = 0; i + 1 < inner.length; ++i) payloads[inner[i]] = varint(subtrees[i].length);
  return Buffer.concat([Buffer.from([header, ...payloads.flat()]), ...subtrees]);
}

// A square's root is always an inner node: a single leaf becomes four.
function rootNode(root) {
  return typeof root === 'number' ? [root, root, root, root] : root;
}

// ---- Output -----------------------------------------------------------------

function cppSource(names, bytes, eastRoot) {
  const lines = [];
  lines.push('// Generated by tools/zones/make_zone_table.js from the time zone boundaries of');
  lines.push(`// the npm package geo-tz ${packageJson.version} (timezone-boundary-builder data,`);
  lines.push('// (c) OpenStreetMap contributors, Open Database License 1.0; see');
  lines.push('// tools/zones/README.md). Do not edit by hand.');
  lines.push('');
  lines.push('#include "sun/zone_at_point.h"');
  lines.push('');
  lines.push('namespace korvane {');
  lines.push('namespace {');
  lines.push('');
  lines.push(`// ${names.length} tz zones, numbered by how often the tree writes them out.`);
  lines.push('constexpr std::string_view kNames[] = {');
  for (const name of names) lines.push(`    "${name}",`);
  lines.push('};');
  lines.push('');
  lines.push(`// ${bytes.length} bytes: the west square's tree, then the east square's.`);
  lines.push('// clang-format off');
  lines.push('const unsigned char kTree[] = {');
  const perLine = 24;
  for (let i = 0; i < bytes.length; i += perLine)
    lines.push('    ' + Array.from(bytes.subarray(i, i + perLine), (b) => String(b)).join(',') + ',');
  lines.push('};');
  lines.push('// clang-format on');
  lines.push('');
  lines.push('} // namespace');
  lines.push('');
  lines.push('constinit const ZoneTableData kZoneTableData{');
  lines.push(`    kTree, sizeof kTree, ${eastRoot}, kNames, sizeof kNames / sizeof kNames[0], ${MAX_DEPTH}, ${SIZED_DEPTH},`);
  lines.push('};');
  lines.push('');
  lines.push('} // namespace korvane');
  lines.push('');
  return lines.join('\n');
}

const started = Date.now();
readEdges();
console.error(`${vertexCount} vertices, ${edgeCount} border edges (${(Date.now() - started) / 1000} s)`);
const allEdges = edgeStarts.subarray(0, edgeCount);
const roots = [
  build(0, -180, -90, 180, allEdges.filter((s) => Math.min(xs[s], xs[s + 1]) <= 0)),
  build(0, 0, -90, 180, allEdges.filter((s) => Math.max(xs[s], xs[s + 1]) >= 0)),
];
console.error(`${lookups} point look-ups (${(Date.now() - started) / 1000} s)`);

const squares = roots.map(rootNode);
const counts = [];
for (const square of squares) countWritten(square, NONE, counts);
const order = zoneNames.map((_, i) => i).sort((a, b) => (counts[b] || 0) - (counts[a] || 0) ||
  (zoneNames[a] < zoneNames[b] ? -1 : 1));
const numberOf = [];
order.forEach((z, n) => { numberOf[z] = n; });
const [west, east] = squares.map((square) => encodeNode(square, NONE, 0, numberOf));
const bytes = Buffer.concat([west, east]);
if (bytes.length > MAX_TABLE_BYTES) {
  console.error(`${bytes.length} table bytes, more than ${MAX_TABLE_BYTES}: lower MAX_DEPTH`);
  process.exit(1);
}
fs.writeFileSync(outFile, cppSource(order.map((z) => zoneNames[z]), bytes, west.length));
console.error(`${order.length} zones, ${bytes.length} table bytes, written to ${outFile}`);
