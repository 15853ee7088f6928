// The Open map in headless Chromium, tiles answered by a local PNG: markers
// and their order, popups with the photo, the path in both orders, clustering
// at 10,000 markers, the layer control and a user's own tiles, the offline
// line, hostile texts and awkward folder names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { RequiredEnv, Run, RunningKilometres, Workspace } from './harness.mjs';
import { OpenMapBrowser } from './open_map_harness.mjs';
import { kHostileCamera, kHostileName, kHostileShownName } from './page_cases.mjs';

// Out of time order on purpose: by name a, b, c, d; by time c, a, d, then b,
// which has no date-time.
const kTrip = [
  { file: 'a.jpg', lat: 47.37, lon: 8.54, alt: 408, camera: 'Cam A',
    datetime: '2024:05:06 09:00:00' },
  { file: 'b.jpg', lat: 46.2, lon: 6.15, alt: null, camera: 'Cam B',
    datetime: null },
  { file: 'c.jpg', lat: 46.95, lon: 7.45, alt: 540, camera: 'Cam C',
    datetime: '2024:05:06 08:00:00' },
  { file: 'd.jpg', lat: 46.52, lon: 6.63, alt: -2.5, camera: 'Cam D',
    datetime: '2024:05:07 07:00:00' },
];
const kByName = [0, 1, 2, 3];
const kByTime = [2, 0, 3, 1];

const kLayers = ['CARTO Voyager', 'CARTO Positron', 'CARTO Dark Matter',
                 'Esri World Imagery', 'OpenTopoMap'];

function ShownDateTime(datetime) {
  return datetime ? datetime.replace(/^(\d{4}):(\d\d):/, '$1-$2-') : '';
}

describe('Open map page', () => {
  let browser;
  let work;
  before(async () => {
    browser = await OpenMapBrowser.Launch();
    work = new Workspace();
  });
  after(async () => {
    await browser?.Close();
    work?.Remove();
  });

  // Writes OpenMap.htm with rideridu-cli and returns its path.
  function OpenMap(folder, args = []) {
    const out = Run(RequiredEnv('RIDERIDU_CLI'), ['openmap', folder, ...args]);
    assert.match(out, /^A file "OpenMap.htm" has been created/);
    return path.join(folder, 'OpenMap.htm');
  }

  function ExpectClean(opened) {
    assert.deepEqual(opened.errors, []);
    assert.deepEqual(opened.blocked, [], 'nothing but tiles from outside');
  }

  test('places a marker per photograph in file-name order, no photo loaded',
       async () => {
    const folder = work.Photos([
      ...kTrip, { file: '0 no position.jpg', lat: null, lon: null },
    ], { picture: true });
    // Run from a program folder with an awkward name: the page needs nothing
    // from there.
    const cli = path.join(work.programFolder, 'rideridu-cli');
    fs.copyFileSync(RequiredEnv('RIDERIDU_CLI'), cli);
    fs.chmodSync(cli, 0o755);
    const out = Run(cli, ['openmap', folder, '--marker', '6']);
    assert.match(out, /^A file "OpenMap.htm" has been created/);
    await browser.Open(path.join(folder, 'OpenMap.htm'));
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.deepEqual(snapshot.markers.map(({ lat, lng }) => ({ lat, lng })),
                     kByName.map((i) => ({ lat: kTrip[i].lat,
                                           lng: kTrip[i].lon })));
    assert.equal(snapshot.clustered, false);
    assert.equal(snapshot.markerElements, kTrip.length);
    assert.equal(snapshot.title, path.basename(folder));
    assert.deepEqual(snapshot.photoImages, [],
                     'a photo loads only when its popup opens');
    assert.ok(browser.tiles.length > 0, 'the tiles came from the local PNG');
    // The icon is inside the page: the green pin of pins/.
    const icon = await browser.page.locator('.leaflet-marker-icon').first()
      .getAttribute('src');
    const pin = fs.readFileSync(
      path.join(RequiredEnv('RIDERIDU_PINS_DIR'), 'grn-pin.png'));
    assert.equal(icon, `data:image/png;base64,${pin.toString('base64')}`);
  });

  test('a popup shows the texts and only its own photo, 320 px at most',
       async () => {
    const folder = work.Photos(kTrip, { picture: true });
    await browser.Open(OpenMap(folder));
    const km = RunningKilometres(kByName.map((i) => kTrip[i]));
    const opened = [];
    for (const i of [3, 0]) {
      const p = kTrip[i];
      const shown = await browser.OpenPopup(i);
      // A photograph without an altitude shows the placeholder, not '--- m'.
      const alt = p.alt == null ? '---' : `${p.alt} m`;
      assert.equal(shown.text,
                   `${p.file.replace('.jpg', '')}Camera: ${p.camera}` +
                   `Date-time: ${ShownDateTime(p.datetime)}` +
                   `Latitude: ${p.lat}Longitude: ${p.lon}` +
                   `Altitude: ${alt}Distance: ${km[i]} km`);
      assert.deepEqual(shown.bold, [p.file.replace('.jpg', ''), String(p.lat),
                                    String(p.lon), alt, `${km[i]} km`]);
      assert.equal(shown.img.attribute, p.file);
      assert.equal(shown.img.src, pathToFileURL(path.join(folder, p.file)).href);
      assert.equal(shown.img.naturalWidth, 640, 'the browser shows the photo');
      assert.equal(shown.img.width, 320);
      assert.equal(shown.link.href, shown.img.src);
      assert.equal(shown.link.target, '_blank');
      // No photo but those of the popups opened so far (a closed one fades).
      opened.push(shown.img.src);
      const images = (await browser.Snapshot()).photoImages;
      assert.ok(images.includes(shown.img.src));
      assert.ok(images.every((src) => opened.includes(src)), images.join());
    }
    ExpectClean(browser);
  });

  describe('path and order', () => {
    for (const order of ['name', 'time']) {
      for (const withPath of [true, false]) {
        test(`order by ${order}, path ${withPath ? 'on' : 'off'}`,
             async () => {
          const folder = work.Photos(kTrip);
          const args = ['--order', order, ...(withPath ? ['--path'] : [])];
          await browser.Open(OpenMap(folder, args));
          const snapshot = await browser.Snapshot();
          ExpectClean(browser);
          const expected = (order === 'time' ? kByTime : kByName)
            .map((i) => kTrip[i]);
          const points = expected.map((p) => ({ lat: p.lat, lng: p.lon }));
          assert.deepEqual(
            snapshot.markers.map(({ lat, lng }) => ({ lat, lng })), points);
          if (withPath) {
            assert.deepEqual(snapshot.route, points);
            assert.equal(snapshot.routeColor, '#ff0000');
          } else {
            assert.equal(snapshot.route, null);
            assert.equal(await browser.page.locator('path.leaflet-interactive')
              .count(), 0);
          }
          // The running distance follows the order the page shows.
          const last = expected.length - 1;
          const shown = await browser.OpenPopup(last);
          assert.ok(shown.text.endsWith(
            `Distance: ${RunningKilometres(expected)[last]} km`), shown.text);
        });
      }
    }
  });

  test('10,000 markers are clustered', async () => {
    const specs = [];
    for (let i = 0; i < 10000; ++i) {
      specs.push({ file: `IMG_${String(i).padStart(5, '0')}.jpg`,
                   lat: 45 + (i % 100) / 50, lon: 5 + Math.floor(i / 100) / 50,
                   alt: i % 7 });
    }
    const folder = work.Photos(specs);
    await browser.Open(OpenMap(folder));
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.equal(snapshot.markers.length, 10000);
    assert.equal(snapshot.clustered, true);
    assert.ok(snapshot.clusterElements > 0);
    assert.ok(snapshot.clusterElements + snapshot.markerElements < 200,
              `${snapshot.clusterElements} clusters and ` +
              `${snapshot.markerElements} markers drawn`);
    // A marker inside a cluster still opens its popup.
    const shown = await browser.OpenPopup(4321);
    assert.ok(shown.text.startsWith('IMG_04321Camera:'), shown.text);
  });

  test('the layer control offers the five tile providers', async () => {
    await browser.Open(OpenMap(work.Photos(kTrip.slice(0, 2))));
    let snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.deepEqual(snapshot.layers, kLayers);
    assert.deepEqual(snapshot.activeLayers, ['CARTO Voyager']);
    assert.equal(snapshot.layerControl, true);
    assert.match(snapshot.attribution, /OpenStreetMap contributors © CARTO/);
    assert.ok(browser.tiles.every((t) => /basemaps\.cartocdn\.com\/rastertiles\/voyager\//.test(t)));
    await browser.page.hover('.leaflet-control-layers');
    await browser.page.getByLabel('Esri World Imagery').check();
    snapshot = await browser.Snapshot();
    assert.deepEqual(snapshot.activeLayers, ['Esri World Imagery']);
    assert.match(snapshot.attribution, /Tiles © Esri/);
    await browser.page.waitForFunction(
      () => document.querySelector('.leaflet-tile-loaded[src*="arcgisonline"]'));
    assert.equal(snapshot.offlineShown, false);
  });

  test("a user's own tiles replace the list, their credit shown as text",
       async () => {
    const credit = 'Tiles <b>me</b> & "you"';
    const page = OpenMap(work.Photos(kTrip.slice(0, 2)), [
      '--tiles', 'https://tiles.example.test/{z}/{x}/{y}.png',
      '--attribution', credit]);
    await browser.Open(page);
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.deepEqual(snapshot.layers, ['Map']);
    assert.equal(snapshot.layerControl, false);
    assert.ok(snapshot.attribution.endsWith(credit), snapshot.attribution);
    assert.ok(browser.tiles.length > 0 && browser.tiles.every(
      (t) => /^https:\/\/tiles\.example\.test\/\d+\/\d+\/\d+\.png$/.test(t)));
  });

  test('without a network the markers, popups and path work, and say so',
       async () => {
    const offline = await OpenMapBrowser.Launch({ tiles: 'offline' });
    try {
      const folder = work.Photos(kTrip, { picture: true });
      await offline.Open(OpenMap(folder, ['--path']));
      await offline.page.waitForSelector('#offline:not([hidden])',
                                         { timeout: 5000 });
      const snapshot = await offline.Snapshot();
      assert.deepEqual(offline.errors, []);
      assert.equal(snapshot.offlineShown, true);
      assert.match(await offline.page.locator('#offline').textContent(),
                   /background map needs a network/);
      assert.equal(snapshot.markerElements, kTrip.length);
      assert.equal(snapshot.route.length, kTrip.length);
      const shown = await offline.OpenPopup(1);
      assert.equal(shown.img.naturalWidth, 640);
    } finally {
      await offline.Close();
    }
    // With tiles the line stays hidden.
    await browser.Open(OpenMap(work.Photos(kTrip.slice(0, 1))));
    await browser.page.waitForSelector('.leaflet-tile-loaded');
    assert.equal((await browser.Snapshot()).offlineShown, false);
  });

  test('hostile camera and file names show literally and run nothing',
       async () => {
    const photos = [
      { file: 'plain.jpg', lat: 10.5, lon: 20.5, alt: 6, camera: 'Plain' },
      { file: `${kHostileName}.jpg`, lat: 10, lon: 20, alt: 5,
        camera: kHostileCamera },
    ];
    const folder = work.Photos(photos, { picture: true });
    await browser.Open(OpenMap(folder, ['--path']));
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.equal(snapshot.markers.length, 2);
    const shown = await browser.OpenPopup(1);
    assert.equal(shown.bold[0], kHostileShownName);
    assert.ok(shown.text.includes(`Camera: ${kHostileCamera}Date-time:`));
    assert.equal(shown.img.naturalWidth, 640, 'the link finds the photo');
    await browser.page.waitForTimeout(100);
    assert.equal(await browser.page.evaluate(() => window.pwned), undefined);
    assert.deepEqual(browser.errors, []);
  });

  test('a photo folder with an awkward name', async () => {
    const name = `trip "q" 'a' & <é> #1 %20 ?x`;
    const folder = work.Photos(
      [{ file: 'ü #2 %41.jpg', lat: 1, lon: 2, alt: 3 }],
      { name, picture: true });
    await browser.Open(OpenMap(folder));
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.equal(snapshot.title, name);
    const shown = await browser.OpenPopup(0);
    assert.equal(shown.img.naturalWidth, 640);
    assert.equal(shown.img.src,
                 pathToFileURL(path.join(folder, 'ü #2 %41.jpg')).href);
  });
});
