// The behaviour both map pages share, as tests over a provider table: markers,
// icons, info windows with running distances, the path, hostile texts and the
// size of the map element. Each test file runs them for its provider.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  ClickMarker, kIcons, PageBrowser, RunningKilometres, Workspace,
} from './harness.mjs';

const AltitudeText = (alt) => (alt == null ? '---' : String(alt));

export const kGoogle = {
  name: 'Google',
  command: 'google',
  mapElementId: 'mapDiv',
  callback: 'DrawMap',
  path: { color: '#ffff00', weight: 3 },
  // The info window: name in bold, then camera, time, position, altitude and
  // the running distance.
  Info: ({ name, camera, time, lat, lon, alt, km }) => ({
    title: undefined,
    text: `${name}Camera: ${camera}Time: ${time}Latitude: ${lat}` +
      `Longitude: ${lon}Altitude: ${AltitudeText(alt)} mDistance: ${km} km`,
    bold: [name, time, String(lat), String(lon), `${AltitudeText(alt)} m`,
           `${km} km`],
  }),
};

export const kBing = {
  name: 'Bing',
  command: 'bing',
  mapElementId: 'MapDiv',
  callback: 'GetMap',
  path: { color: '#ff0000', weight: 3 },
  // The info box: the name as title, the rest as description.
  Info: ({ name, camera, time, lat, lon, alt, km }) => ({
    title: name,
    text: `Time: ${time}Camera: ${camera}Latitude: ${lat}Longitude: ${lon}` +
      `Altitude: ${AltitudeText(alt)} metresDistance: ${km} km`,
    bold: [String(lat), String(lon), `${AltitudeText(alt)} metres`, `${km} km`],
  }),
};

// Coordinates with at most five decimals are exact in the photographs and in
// both pages' number forms, so the test can compare them as numbers.
const kWalk = [
  { file: 'walk 1.jpg', lat: 51.50101, lon: -0.14192, alt: 21.5,
    camera: 'Cam A', datetime: '2024:05:06 07:08:09' },
  { file: 'walk 2.jpg', lat: 51.50733, lon: -0.12767, alt: null,
    camera: 'Cam B', datetime: '2024:05:06 08:15:00' },
  { file: 'walk 3.jpg', lat: 51.5081, lon: -0.0759, alt: -3.25,
    camera: 'Cam C', datetime: '2024:05:06 23:59:59' },
];

// A camera model and a file name that would end the script string, the script
// element or the info window's markup if written as they are. A file name
// cannot hold "/", so the closing script tag is in the camera model and the
// file name carries an image whose error handler would run instead.
export const kHostileCamera =
  'Cam "dq" \'sq\' <b>bold</b> & amp \\ back ' +
  '</script><script>window.pwned=1</script>\nline 2 é 東京';
export const kHostileName =
  'é 東京 "dq" \'sq\' <img src=x onerror="window.pwned=2"> & amp \\ back\nline 2';
// The name as every output shows it: a backslash doubled, so that no other
// file name can look the same.
export const kHostileShownName = kHostileName.replaceAll('\\', '\\\\');

// The browser and the workspace of a test file, made once for all its tests.
export function FileFixture() {
  const fixture = {};
  before(async () => {
    fixture.browser = await PageBrowser.Launch();
    fixture.work = new Workspace();
  });
  after(async () => {
    await fixture.browser?.Close();
    fixture.work?.Remove();
  });
  return fixture;
}

export function DefinePageCases(provider, fixture) {
  describe(`${provider.name} page`, () => {
    let browser;
    let work;
    before(() => ({ browser, work } = fixture));

    async function Open(photos, options) {
      const page = work.Page(provider.command, work.Photos(photos), options);
      return browser.Open(page);
    }

    function ExpectClean(opened, snapshot) {
      assert.deepEqual(opened.errors, []);
      assert.deepEqual(opened.blocked, []);
      assert.equal(snapshot.drawn, true, 'the map function ran to its end');
      assert.equal(snapshot.mapCount, 1);
      assert.equal(snapshot.mapElementId, provider.mapElementId);
      assert.equal(snapshot.loader.params.callback, provider.callback);
      assert.equal(snapshot.loader.params.key, work.keys[provider.command]);
    }

    test('places one marker per photograph with a position, in list order',
         async () => {
      const photos = [
        { file: 'd north east.JPG', lat: 48.85837, lon: 2.29448, alt: 35 },
        { file: 'B south west.jpg', lat: -33.85678, lon: -70.6483, alt: null },
        { file: 'a no position.jpg', lat: null, lon: null },
        { file: 'C south east.jpeg', lat: -0.5, lon: 151.2153, alt: 8 },
        { file: 'e north west.jpg', lat: 0.25, lon: -0.12345, alt: 1 },
      ];
      const opened = await Open(photos, { marker: 5 });
      const snapshot = await opened.Snapshot();
      ExpectClean(opened, snapshot);
      // The list is sorted by name without regard to case.
      const expected = [1, 3, 0, 4].map((i) => photos[i]);
      assert.deepEqual(
        snapshot.markers.map(({ lat, lng }) => ({ lat, lng })),
        expected.map(({ lat, lon }) => ({ lat, lng: lon })));
      const icon = path.join(work.programFolder, 'pins', 'blue-pin.png');
      for (const marker of snapshot.markers) {
        assert.equal(fileURLToPath(marker.icon), icon);
        assert.notEqual(marker.onMap, false);
      }
      if (provider === kBing) {
        assert.deepEqual(snapshot.markers.map((m) => m.title),
                         ['B south west', 'C south east', 'd north east',
                          'e north west']);
      }
    });

    describe('every marker type shows its icon from pins/', () => {
      kIcons.forEach((icon, marker) => {
        test(`marker ${marker}: ${icon}`, async () => {
          const opened = await Open([{ file: 'one.jpg', lat: 1, lon: 2 }],
                                    { marker });
          const snapshot = await opened.Snapshot();
          ExpectClean(opened, snapshot);
          const file = fileURLToPath(snapshot.markers[0].icon);
          assert.equal(file, path.join(work.programFolder, 'pins', icon));
          assert.deepEqual(
            fs.readFileSync(file).subarray(0, 8),
            Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
          const width = await opened.page.locator('img.standin-icon')
            .evaluate((img) => img.naturalWidth);
          assert.ok(width > 0, 'the browser loaded the icon');
        });
      });
    });

    test('clicking a marker shows its texts and the running distance',
         async () => {
      const opened = await Open(kWalk, { style: 1 });
      ExpectClean(opened, await opened.Snapshot());
      const km = RunningKilometres(kWalk);
      assert.ok(Number(km[2]) > 3, 'a walk of a few kilometres');
      // Out of order, so that each click must replace the shared window.
      for (const i of [2, 0, 1]) {
        const p = kWalk[i];
        const expected = provider.Info({
          name: p.file.replace(/\.jpg$/, ''), camera: p.camera,
          time: p.datetime.slice(11, 16), lat: p.lat, lon: p.lon,
          alt: p.alt, km: km[i] });
        assert.deepEqual(await ClickMarker(opened, i), expected);
      }
      assert.deepEqual(opened.errors, []);
    });

    describe('the path switch', () => {
      for (const withPath of [true, false]) {
        test(`path ${withPath ? 'on' : 'off'}`, async () => {
          const opened = await Open(kWalk, { path: withPath });
          const snapshot = await opened.Snapshot();
          ExpectClean(opened, snapshot);
          if (!withPath) {
            assert.deepEqual(snapshot.polylines, []);
            return;
          }
          assert.equal(snapshot.polylines.length, 1);
          const [line] = snapshot.polylines;
          assert.deepEqual(line.path, snapshot.markers.map(
            ({ lat, lng }) => ({ lat, lng })));
          assert.equal(line.path.length, kWalk.length);
          assert.equal(line.color, provider.path.color);
          assert.equal(line.weight, provider.path.weight);
          if (provider === kGoogle) {
            assert.equal(line.onMap, true);
            assert.equal(line.opacity, 1);
            assert.equal(line.geodesic, true);
          }
        });
      }
    });

    test('hostile camera and file names show literally and run nothing',
         async () => {
      // In list order: "p" sorts before "é".
      const photos = [
        { file: 'plain.jpg', lat: 10.5, lon: 20.5, alt: 6, camera: 'Plain' },
        { file: `${kHostileName}.jpg`, lat: 10, lon: 20, alt: 5,
          camera: kHostileCamera },
      ];
      const opened = await Open(photos, { path: true });
      const snapshot = await opened.Snapshot();
      ExpectClean(opened, snapshot);
      assert.equal(snapshot.markers.length, 2,
                   'the hostile texts did not end the script');
      const shown = await ClickMarker(opened, 1);
      assert.deepEqual(shown, provider.Info({
        name: kHostileShownName, camera: kHostileCamera, time: '07:08', lat: 10,
        lon: 20, alt: 5, km: RunningKilometres(photos)[1] }));
      await opened.page.waitForTimeout(100);  // let an injected image fail
      assert.equal(await opened.page.evaluate(() => window.pwned), undefined);
      assert.deepEqual(opened.errors, []);
    });

    test('the map element fills the window', async () => {
      const page = work.Page(provider.command, work.Photos(kWalk));
      const opened = await browser.Open(page, { width: 640, height: 480 });
      ExpectClean(opened, await opened.Snapshot());
      const box = await opened.page.locator(`#${provider.mapElementId}`)
        .boundingBox();
      assert.deepEqual(box, { x: 0, y: 0, width: 640, height: 480 });
    });
  });
}
