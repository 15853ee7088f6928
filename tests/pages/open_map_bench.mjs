#!/usr/bin/env node
// Measures the Open map at 10,000 markers in headless Chromium with tile
// requests answered by a local PNG: the page's size per marker beyond the
// inlined libraries, the time from navigation until every marker is clustered
// and drawn, and which photos a popup loads.
//
//   node tests/pages/open_map_bench.mjs build/stage/rideridu-cli \
//        build/tests/pages/rideridu-page-photos [--markers 10000] [--runs 5]
//        [--path]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { OpenMapBrowser } from './open_map_harness.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    markers: { type: 'string', default: '10000' },
    runs: { type: 'string', default: '5' },
    path: { type: 'boolean', default: false },
  },
});
if (positionals.length !== 2) {
  console.error('usage: open_map_bench.mjs RIDERIDU-CLI PAGE-PHOTOS ' +
                '[--markers N] [--runs N]');
  process.exit(2);
}
const [cli, makePhotos] = positionals.map((p) => path.resolve(p));
const count = Number(values.markers);

function Run(command, args, input) {
  const result = spawnSync(command, args, { input, encoding: 'utf8' });
  if (result.status !== 0) {
    throw new Error(`${command} failed: ${result.stderr}${result.stdout}`);
  }
  return result.stdout;
}

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rideridu-openmap-bench-'));
const browser = await OpenMapBrowser.Launch();
try {
  // A 20-character name, a camera model, an altitude and a date-time each:
  // the ordinary photograph of a phone.
  const specs = [];
  for (let i = 0; i < count; ++i) {
    specs.push({ file: `IMG_20240506_${String(i).padStart(6, '0')}.jpg`,
                 lat: 45 + (i % 100) / 37, lon: 5 + Math.floor(i / 100) / 41,
                 alt: 100 + (i % 900) / 4, camera: 'Pixel 7 Pro',
                 datetime: '2024:05:06 07:08:09' });
  }
  const folder = path.join(root, 'photos');
  const one = path.join(root, 'one');
  const picture = path.join(path.dirname(new URL(import.meta.url).pathname),
                            'stand-ins', 'photo.jpg');
  Run(makePhotos, [folder, picture], JSON.stringify(specs));
  Run(makePhotos, [one, picture], JSON.stringify(specs.slice(0, 1)));
  Run(cli, ['openmap', one]);
  let started = performance.now();
  Run(cli, ['openmap', folder, ...(values.path ? ['--path'] : [])]);
  const writeMs = performance.now() - started;
  const page = path.join(folder, 'OpenMap.htm');
  const size = fs.statSync(page).size;
  const base = fs.statSync(path.join(one, 'OpenMap.htm')).size;
  console.log(`markers: ${count}`);
  console.log(`page: ${size} bytes; with one marker ${base} bytes; ` +
              `${((size - base) / (count - 1)).toFixed(1)} bytes per marker ` +
              'beyond the libraries');
  console.log(`rideridu-cli openmap (sweep and write): ${writeMs.toFixed(0)} ms`);

  const times = [];
  for (let run = 0; run < Number(values.runs); ++run) {
    times.push(await browser.Open(page));
  }
  times.sort((a, b) => a - b);
  console.log('navigation to every marker clustered and drawn, ms: ' +
              `${times.map((t) => t.toFixed(0)).join(', ')} ` +
              `(median ${times[Math.floor(times.length / 2)].toFixed(0)})`);
  const snapshot = await browser.Snapshot();
  console.log(`drawn: ${snapshot.clusterElements} clusters, ` +
              `${snapshot.markerElements} single markers`);

  // Which photos the page holds before and after one popup opened (a photo
  // is only ever asked for by the popup's image).
  const photos = async () => (await browser.Snapshot()).photoImages;
  const before = await photos();
  started = performance.now();
  await browser.OpenPopup(1234);
  const popupMs = performance.now() - started;
  const after = await photos();
  console.log(`photos loaded before any popup: ${before.length}; after ` +
              `opening one: ${after.length} (${after.map((p) => path.basename(
                decodeURIComponent(p))).join(', ')}), popup with its photo ` +
              `shown in ${popupMs.toFixed(0)} ms (zooming into its cluster)`);
  if (browser.errors.length || browser.blocked.length) {
    console.error(browser.errors, browser.blocked);
    process.exitCode = 1;
  }
} finally {
  await browser.Close();
  fs.rmSync(root, { recursive: true, force: true });
}
