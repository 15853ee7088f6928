#!/usr/bin/env node
// Writes a PNG of a written map page as the stand-in map draws it: markers as
// dots (with their icons) on a blank canvas, the path, and optionally the info
// window of one marker, so anyone can see what a page places where.
//
//   node tests/pages/screenshot.mjs PAGE.htm OUT.png [--click N]
//        [--width 1000] [--height 700]
import path from 'node:path';
import { parseArgs } from 'node:util';

import { ClickMarker, PageBrowser } from './harness.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    click: { type: 'string' },
    width: { type: 'string', default: '1000' },
    height: { type: 'string', default: '700' },
  },
});
if (positionals.length !== 2) {
  console.error('usage: screenshot.mjs PAGE.htm OUT.png [--click N] ' +
                '[--width W] [--height H]');
  process.exit(2);
}
const [pagePath, outPath] = positionals.map((p) => path.resolve(p));

const browser = await PageBrowser.Launch();
try {
  await browser.Open(pagePath, { width: Number(values.width),
                                 height: Number(values.height) });
  if (values.click !== undefined) {
    await ClickMarker(browser, Number(values.click));
  }
  await browser.page.screenshot({ path: outPath });
  const snapshot = await browser.Snapshot();
  console.log(`${outPath}: ${snapshot.markers.length} markers, ` +
              `${snapshot.polylines.length} paths, map type ` +
              `${snapshot.mapTypeId}`);
  for (const error of browser.errors) console.error(error);
  process.exitCode = browser.errors.length ? 1 : 0;
} finally {
  await browser.Close();
}
