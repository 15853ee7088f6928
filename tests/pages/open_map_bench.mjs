#!/usr/bin/env node
// Measures the Open map in headless Chromium with tile requests answered by a
// local PNG, side by side with another build's page (--before) in the same
// run: page bytes a marker beyond the libraries, navigation until the markers
// are drawn and the page takes input, the JS heap then, and the longest
// main-thread task while panning and zooming from ready on (each run); the
// pages are opened in turn.
// With --thumbnails N it times instead the thumbnails of N JPEG photos, first
// and unchanged second run, against the sweep alone (`rideridu-cli gpx`).
//
//   node tests/pages/open_map_bench.mjs build/stage/rideridu-cli \
//        build/tests/pages/rideridu-page-photos [--before OLD-CLI]
//        [--markers 10000,100000] [--runs 5] [--path] [--thumbnails N]
//        [--keep DIR] [--columns-from N]
//
// --keep keeps the photo folders (photos-N, with their thumbnails) in DIR
// and uses them again, so that a repeated run spends no time making 100,000
// thumbnails. --columns-from N writes the pages of larger counts from the
// program's page of N photos with its photo columns grown to the count by the
// same generator (thumbnail names made up): the page is the same bytes but
// for those names, and no 100,000 thumbnails need making first (on a shared
// disk with one flush a thumbnail, hours).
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
    before: { type: 'string' },
    thumbnails: { type: 'string' },
    keep: { type: 'string' },
    'columns-from': { type: 'string' },
  },
});
if (positionals.length !== 2) {
  console.error('usage: open_map_bench.mjs RIDERIDU-CLI PAGE-PHOTOS ' +
                '[--before OLD-CLI] [--markers N,M] [--runs N] [--path] ' +
                '[--thumbnails N]');
  process.exit(2);
}
const [cli, makePhotos] = positionals.map((p) => path.resolve(p));
const runs = Number(values.runs);
const here = path.dirname(new URL(import.meta.url).pathname);

function Run(command, args, input) {
  const result = spawnSync(command, args, { input, encoding: 'utf8',
                                            maxBuffer: 1 << 28 });
  if (result.status !== 0) {
    throw new Error(`${command} failed: ${result.stderr}${result.stdout}`);
  }
  return result.stdout;
}
function Median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function Timed(fn) {
  const started = performance.now();
  fn();
  return performance.now() - started;
}
function Load() {
  return os.loadavg().map((l) => l.toFixed(1)).join(' ');
}

// A library as a phone fills it: a 23-character name, a camera model, an
// altitude and a date-time each, many photos at a few hundred places over
// four years, some at the very same spot.
function TestPhotos(count) {
  const photos = [];
  for (let i = 0; i < count; ++i) {
    const place = (i * 7919) % 400;
    const day = Math.floor(i * 1460 / count);
    const date = new Date(Date.UTC(2021, 0, 1 + day, 8, 0, i % 3600));
    const stamp = date.toISOString().replace(/-/g, ':').replace('T', ' ')
      .slice(0, 19);
    photos.push({ file: `IMG_20240506_${String(i).padStart(6, '0')}.jpg`,
                 lat: 35 + (place % 20) * 1.1 + (i % 5 === 0 ? 0 : (i % 97) / 5000),
                 lon: -5 + Math.floor(place / 20) * 1.4 + (i % 5 === 0 ? 0 : (i % 89) / 5000),
                 alt: 100 + (i % 900) / 4, camera: i % 3 ? 'Pixel 7 Pro' : 'iPhone 13',
                 datetime: stamp });
  }
  return photos;
}

// The photo columns of TestPhotos(count) as the program writes them.
function GrowColumns(fromPage, toPage, count) {
  let page = fs.readFileSync(fromPage, 'utf8');
  const open = 'id="photos">';
  const start = page.indexOf(open) + open.length;
  const end = page.indexOf('</script>', start);
  const written = JSON.parse(page.slice(start, end));
  const cams = written.cams;
  // A page that takes plain names from the addresses writes them as 0.
  const nameFromAddress = written.n[0] === 0;
  const c = { lat: [], lng: [], alt: [], t: [], cam: [], n: [], p: [], th: [] };
  TestPhotos(count).forEach((photo, i) => {
    c.lat.push(Math.round(photo.lat * 1e6));
    c.lng.push(Math.round(photo.lon * 1e6));
    c.alt.push(Math.round(photo.alt * 100));
    c.t.push(Number(photo.datetime.replace(/[: ]/g, '')));
    c.cam.push(cams.indexOf(photo.camera));
    c.n.push(nameFromAddress ? 0 : photo.file.replace(/\.jpg$/, ''));
    c.p.push(photo.file);
    c.th.push(i.toString(16).padStart(16, '0'));
  });
  const columns = Object.entries(c).map(([k, v]) => `"${k}":${JSON.stringify(v)}`);
  page = page.slice(0, start) + `{${columns.join(',\n')},\n"cams":${JSON.stringify(cams)}}` +
    page.slice(end);
  fs.writeFileSync(toPage, page.replace(/var PHOTO_COUNT=\d+;/, `var PHOTO_COUNT=${count};`));
}

// Opens the pages in turn, `runs` rounds, so that a load that changes during
// the run weighs on every page alike; then pans and zooms each.
async function MeasurePages(browser, pages) {
  const results = pages.map(() => ({ ready: [], cpu: [], heap: [] }));
  // A page left while its worker builds an index goes on costing CPU for a
  // moment after: without a pause, the page opened next was about 0.25 s
  // later ready at 100,000 photos than the same page opened after itself.
  const open = async (page) => {
    await browser.page.goto('about:blank');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    return browser.Open(page);
  };
  const cdp = await browser.context.newCDPSession(browser.page);
  await cdp.send('Performance.enable');
  const metric = async (name) => (await cdp.send('Performance.getMetrics'))
    .metrics.find((m) => m.name === name).value;
  for (let run = 0; run < runs; ++run) {
    for (const [k, page] of pages.entries()) {
      results[k].ready.push(await open(page));
      // Main-thread busy time since the navigation (the counter starts again
      // with each page).
      results[k].cpu.push(await metric('TaskDuration') * 1000);
      // The live heap: what the page holds once its garbage is collected.
      await cdp.send('HeapProfiler.collectGarbage');
      results[k].heap.push(await metric('JSHeapUsedSize') / 1e6);
    }
  }
  await cdp.detach();
  for (const [k, page] of pages.entries()) {
    await browser.Open(page);
    results[k].snapshot = await browser.page.evaluate(() => ({
      clusters: document.querySelectorAll('.photo-cluster, .marker-cluster').length,
      markers: document.querySelectorAll(
        '.leaflet-marker-icon:not(.photo-cluster):not(.marker-cluster)').length,
    }));
    results[k].longest = [];
    results[k].over50 = [];
  }
  // Pan and zoom as a user does, at once after ready, with every main-thread
  // task over 50 ms recorded; `runs` rounds, the pages in turn.
  for (let run = 0; run < runs; ++run) {
    for (const [k, page] of pages.entries()) {
      await open(page);
      const tasks = await browser.page.evaluate(async () => {
        const tasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) tasks.push(e.duration);
        }).observe({ type: 'longtask', buffered: false });
        const map = (window.openMap.map);
        const settle = () => new Promise((resolve) => {
          map.once('moveend', () => setTimeout(resolve, 50));
        });
        const steps = [() => map.zoomIn(1), () => map.zoomIn(1), () => map.panBy([300, 0]),
                       () => map.panBy([0, 250]), () => map.zoomIn(2), () => map.panBy([-400, -100]),
                       () => map.zoomOut(3), () => map.panBy([200, 200]), () => map.zoomOut(1)];
        for (const step of steps) {
          const done = settle();
          step();
          await done;
        }
        await new Promise((resolve) => setTimeout(resolve, 300));
        return tasks;
      });
      results[k].longest.push(Math.max(0, ...tasks));
      results[k].over50.push(tasks.length);
    }
  }
  return results;
}

async function PageBench() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rideridu-openmap-bench-'));
  const browser = await OpenMapBrowser.Launch();
  try {
    for (const count of values.markers.split(',').map(Number)) {
      const base = Math.min(count, Number(values['columns-from'] ?? count));
      const folder = path.join(values.keep ? path.resolve(values.keep) : root,
                               `photos-${base}`);
      const one = path.join(root, `one-${count}`);
      if (!fs.existsSync(folder)) {
        Run(makePhotos, [folder], JSON.stringify(TestPhotos(base)));
      }
      Run(makePhotos, [one], JSON.stringify(TestPhotos(1)));
      console.log(`\n## ${count} photos (load average ${Load()})`);
      const builds = [['after', cli]];
      if (values.before) builds.unshift(['before', path.resolve(values.before)]);
      const written = [];
      for (const [label, program] of builds) {
        const args = values.path ? ['--path'] : [];
        Run(program, ['openmap', one, ...args]);
        const writeMs = Timed(() => Run(program, ['openmap', folder, ...args]));
        const onePage = fs.statSync(path.join(one, 'OpenMap.htm')).size;
        // Each build's page beside the photos, under its own name.
        const page = path.join(folder, `OpenMap-${label}-${count}.htm`);
        if (base < count) {
          GrowColumns(path.join(folder, 'OpenMap.htm'), page, count);
          fs.rmSync(path.join(folder, 'OpenMap.htm'));
        } else {
          fs.renameSync(path.join(folder, 'OpenMap.htm'), page);
        }
        written.push({ label, page, onePage, writeMs, size: fs.statSync(page).size });
      }
      const measured = await MeasurePages(browser, written.map((w) => w.page));
      for (const [k, w] of written.entries()) {
        const m = measured[k];
        console.log(`${w.label}: page ${w.size} bytes (${w.onePage} with one photo), ` +
                    `${((w.size - w.onePage) / (count - 1)).toFixed(1)} bytes a ` +
                    `marker; written in ${w.writeMs.toFixed(0)} ms` +
                    (base < count ? ` (the ${base} photos' page, its columns grown)` : ''));
        console.log(`  ready, ms: ${m.ready.map((t) => t.toFixed(0)).join(', ')}` +
                    ` (median ${Median(m.ready).toFixed(0)})`);
        console.log(`  main-thread busy until ready, ms: ${m.cpu.map((t) => t.toFixed(0)).join(', ')}` +
                    ` (median ${Median(m.cpu).toFixed(0)})`);
        console.log(`  live JS heap at ready, MB: ${m.heap.map((h) => h.toFixed(0)).join(', ')}` +
                    ` (median ${Median(m.heap).toFixed(0)})`);
        // The browser reports only tasks over 50 ms.
        const task = (t) => (t ? t.toFixed(0) : '<50');
        console.log(`  pan and zoom, longest task, ms: ${m.longest.map(task).join(', ')}` +
                    ` (median ${task(Median(m.longest))}); tasks over 50 ms: ` +
                    `${m.over50.join(', ')}`);
        console.log(`  drawn at first view: ${m.snapshot.clusters} clusters, ` +
                    `${m.snapshot.markers} single markers`);
        fs.rmSync(w.page);
      }
      console.log(`load ${Load()}`);
      if (browser.errors.length || browser.blocked.length) {
        console.error(browser.errors, browser.blocked);
        process.exitCode = 1;
      }
      if (!values.keep) fs.rmSync(folder, { recursive: true, force: true });
    }
  } finally {
    await browser.Close();
    fs.rmSync(root, { recursive: true, force: true });
  }
}

// Thumbnails of N photos with a picture (no embedded thumbnail: each is
// decoded at a reduced scale), first run and unchanged second run, against
// the sweep alone.
function ThumbnailBench(count) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rideridu-thumbs-bench-'));
  try {
    const folder = path.join(root, 'photos');
    Run(makePhotos, [folder, path.join(here, 'stand-ins', 'photo.jpg')],
        JSON.stringify(TestPhotos(count)));
    console.log(`\n## thumbnails of ${count} photos (640 x 400 JPEGs), ` +
                `load average ${Load()}`);
    Run(cli, ['gpx', folder]);  // warms the page cache
    const sweep = [];
    for (let run = 0; run < runs; ++run) sweep.push(Timed(() => Run(cli, ['gpx', folder])));
    const first = Timed(() => Run(cli, ['openmap', folder]));
    const second = [];
    for (let run = 0; run < runs; ++run) second.push(Timed(() => Run(cli, ['openmap', folder])));
    const made = fs.readdirSync(path.join(folder, 'OpenMap_files'))
      .filter((name) => name.endsWith('.jpg')).length;
    console.log(`sweep alone (gpx), ms: ${sweep.map((t) => t.toFixed(0)).join(', ')} ` +
                `(median ${Median(sweep).toFixed(0)})`);
    console.log(`openmap first run (${made} thumbnails made): ${first.toFixed(0)} ms`);
    console.log(`openmap unchanged second run, ms: ${second.map((t) => t.toFixed(0)).join(', ')} ` +
                `(median ${Median(second).toFixed(0)}, ` +
                `${(Median(second) / Median(sweep)).toFixed(2)} x the sweep); load ${Load()}`);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
}

if (values.thumbnails) ThumbnailBench(Number(values.thumbnails));
else await PageBench();
