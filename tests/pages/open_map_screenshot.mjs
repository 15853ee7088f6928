#!/usr/bin/env node
// Writes a PNG of a written Open map with tile requests answered by the local
// PNG (so the background is a plain grid), optionally with one popup open, or
// the gallery of the largest cluster open (its row N selected), and the date
// panel open.
//
//   node tests/pages/open_map_screenshot.mjs PHOTOS/OpenMap.htm OUT.png
//        [--popup N] [--gallery N] [--dates] [--width 1000] [--height 700]
import path from 'node:path';
import { parseArgs } from 'node:util';

import { OpenMapBrowser } from './open_map_harness.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    popup: { type: 'string' },
    gallery: { type: 'string' },
    dates: { type: 'boolean', default: false },
    width: { type: 'string', default: '1000' },
    height: { type: 'string', default: '700' },
  },
});
if (positionals.length !== 2) {
  console.error('usage: open_map_screenshot.mjs PAGE.htm OUT.png [--popup N] ' +
                '[--width W] [--height H]');
  process.exit(2);
}
const [pagePath, outPath] = positionals.map((p) => path.resolve(p));

const browser = await OpenMapBrowser.Launch();
try {
  await browser.Open(pagePath, { width: Number(values.width),
                                 height: Number(values.height) });
  await browser.page.waitForSelector('.leaflet-tile-loaded');
  if (values.popup !== undefined) await browser.OpenPopup(Number(values.popup));
  if (values.dates) await browser.page.click('.dates summary');
  if (values.gallery !== undefined) {
    const clusters = browser.page.locator('.photo-cluster');
    const counts = (await clusters.allTextContents()).map(Number);
    await clusters.nth(counts.indexOf(Math.max(...counts))).click();
    await browser.page.waitForSelector('#gallery:not([hidden])');
    for (let i = 0; i < Number(values.gallery); ++i) {
      await browser.page.keyboard.press('ArrowDown');
    }
    await browser.page.waitForFunction(() => [...document.querySelectorAll(
      '.gallery-row img')].every((img) => img.complete));
  }
  await browser.page.waitForTimeout(400);  // the popup's fade and pan
  await browser.page.screenshot({ path: outPath });
  const snapshot = await browser.Snapshot();
  console.log(`${outPath}: ${snapshot.markers.length} markers, ` +
              `${snapshot.clusterElements} clusters, path ` +
              `${snapshot.route ? 'on' : 'off'}`);
  for (const error of [...browser.errors, ...browser.blocked]) {
    console.error(error);
  }
  process.exitCode = browser.errors.length + browser.blocked.length ? 1 : 0;
} finally {
  await browser.Close();
}
