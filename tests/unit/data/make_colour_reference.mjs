// Writes colour_reference.csv, the reference the colour forms are tested
// against: HSL and OKLCH as computed by culori 4.0.2 (an independent colour
// library from the npm registry), for the eight corners of the RGB cube, all
// 256 greys and 400 colours from a seeded generator.
//
// Made once, outside the source tree, and the output kept:
//   mkdir /tmp/ref && cd /tmp/ref && npm install culori@4.0.2
//   cp .../make_colour_reference.mjs . && node make_colour_reference.mjs > colour_reference.csv
//
// Numbers are written unrounded, with every digit JavaScript keeps, so the
// test applies the program's own rounding rule to them. An achromatic
// colour's hue, which culori leaves undefined, is an empty field.
import { hsl, oklch } from 'culori';

const colours = [];
for (let i = 0; i < 8; ++i) colours.push([i & 4 ? 255 : 0, i & 2 ? 255 : 0, i & 1 ? 255 : 0]);
for (let v = 0; v < 256; ++v) colours.push([v, v, v]);
// mulberry32: small, seeded, and the same on every JavaScript engine.
let seed = 20261216;
const next = () => {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
};
for (let i = 0; i < 400; ++i) colours.push([0, 0, 0].map(() => Math.floor(next() * 256)));

const field = (x) => (x === undefined || Number.isNaN(x) ? '' : String(x));
console.log('r,g,b,hsl_h,hsl_s,hsl_l,oklch_l,oklch_c,oklch_h');
for (const [r, g, b] of colours) {
  const c = { mode: 'rgb', r: r / 255, g: g / 255, b: b / 255 };
  const h = hsl(c), o = oklch(c);
  console.log([r, g, b, field(h.h), field(h.s), field(h.l), field(o.l), field(o.c), field(o.h)].join(','));
}
