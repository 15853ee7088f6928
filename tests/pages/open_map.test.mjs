// The Open map in headless Chromium, tiles answered by a local PNG: markers
// and their order, popups with the thumbnail, the path in both orders,
// clustering at 10,000 markers, galleries of a place with their keys, the
// date filter, the page that carries its thumbnails, the layer control and a
// user's own tiles, the offline line, hostile texts and awkward names.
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
    assert.match(out, /^Wrote .*\/OpenMap\.htm with [0-9,]+ photos?$/m);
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
    assert.match(out, /^Wrote .*\/OpenMap\.htm with [0-9,]+ photos?$/m);
    await browser.Open(path.join(folder, 'OpenMap.htm'));
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.deepEqual(snapshot.markers.map(({ lat, lng }) => ({ lat, lng })),
                     kByName.map((i) => ({ lat: kTrip[i].lat,
                                           lng: kTrip[i].lon })));
    assert.equal(snapshot.clusterElements, 0);
    assert.equal(snapshot.markerElements, kTrip.length);
    // Every marker says which photo it is, on hover and to a screen reader.
    assert.deepEqual(snapshot.markerTitles.sort(), ['a', 'b', 'c', 'd']);
    assert.equal(snapshot.scaleBar, true);
    assert.equal(snapshot.shownCount, '4 of 4 photos');
    assert.equal(snapshot.title, path.basename(folder));
    assert.deepEqual(snapshot.photoImages, [],
                     'a photo loads only when it is asked for');
    assert.deepEqual(snapshot.thumbnailImages, [],
                     'a thumbnail loads only when its popup opens');
    assert.ok(browser.tiles.length > 0, 'the tiles came from the local PNG');
    // The icon is inside the page: the green pin of pins/.
    const icon = await browser.page.locator('.leaflet-marker-icon').first()
      .getAttribute('src');
    const pin = fs.readFileSync(
      path.join(RequiredEnv('RIDERIDU_PINS_DIR'), 'grn-pin.png'));
    assert.equal(icon, `data:image/png;base64,${pin.toString('base64')}`);
  });

  test('a popup shows the texts and the thumbnail, which links to the photo',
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
      // The thumbnail, 256 px on its long side, from the folder beside
      // the page; a click on it opens the photo itself.
      assert.match(shown.img.attribute, /^OpenMap_files\/[0-9a-f]{16}\.jpg$/);
      assert.ok(fs.existsSync(path.join(folder, shown.img.attribute)));
      assert.equal(shown.img.naturalWidth, 256, 'the browser shows it');
      assert.equal(shown.img.width, 256);
      assert.equal(shown.img.alt, p.file.replace('.jpg', ''));
      assert.equal(shown.link.href,
                   pathToFileURL(path.join(folder, p.file)).href);
      assert.equal(shown.link.target, '_blank');
      opened.push(shown.img.src);
      const snapshot = await browser.Snapshot();
      assert.deepEqual(snapshot.photoImages, [], 'no photo at full size');
      assert.ok(snapshot.thumbnailImages.every((src) => opened.includes(src)));
    }
    // The thumbnails are one per photo, and a second run keeps them.
    // (OpenMap_files/pages holds the pages' lists of their thumbnails.)
    const Thumbnails = () => fs.readdirSync(path.join(folder, 'OpenMap_files'))
      .filter((name) => name.endsWith('.jpg'));
    const thumbnails = Thumbnails();
    assert.equal(thumbnails.length, kTrip.length);
    const before = fs.statSync(path.join(folder, 'OpenMap_files',
                                         thumbnails[0])).mtimeMs;
    OpenMap(folder);
    assert.deepEqual(Thumbnails(), thumbnails);
    assert.equal(fs.statSync(path.join(folder, 'OpenMap_files',
                                       thumbnails[0])).mtimeMs, before);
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
            assert.equal(snapshot.paths, 1, 'the path is drawn once');
          } else {
            assert.equal(snapshot.route, null);
            assert.equal(snapshot.paths, 0);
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

  test('10,000 markers are clustered, the path drawn once', async () => {
    const photos = [];
    for (let i = 0; i < 10000; ++i) {
      photos.push({ file: `IMG_${String(i).padStart(5, '0')}.jpg`,
                   lat: 45 + (i % 100) / 50, lon: 5 + Math.floor(i / 100) / 50,
                   alt: i % 7 });
    }
    const folder = work.Photos(photos);
    await browser.Open(OpenMap(folder, ['--path']));
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.equal(snapshot.markers.length, 10000);
    assert.ok(snapshot.clusterElements > 0);
    assert.equal(snapshot.paths, 1);
    assert.equal(snapshot.route.length, 10000);
    assert.ok(snapshot.clusterElements + snapshot.markerElements < 200,
              `${snapshot.clusterElements} clusters and ` +
              `${snapshot.markerElements} markers drawn`);
    // A marker inside a cluster still opens its popup.
    const shown = await browser.OpenPopup(4321);
    assert.ok(shown.text.startsWith('IMG_04321Camera:'), shown.text);
    // The biggest cluster opens as a gallery where every photo is reachable,
    // with only the rows in view in the page.
    await browser.page.evaluate(() => window.openMap.map.closePopup());
    const biggest = await browser.page.evaluate(() => {
      const clusters = [...document.querySelectorAll('.photo-cluster')];
      clusters.sort((a, b) => Number(b.textContent) - Number(a.textContent));
      return Number(clusters[0].textContent);
    });
    await browser.page.locator('.photo-cluster', { hasText: new RegExp(`^${biggest}$`) })
      .first().click();
    // The cluster's photos come from the clustering worker.
    await browser.page.waitForSelector('#gallery:not([hidden])');
    let gallery = await browser.Gallery();
    assert.equal(gallery.visible, true);
    assert.equal(gallery.members.length, biggest);
    assert.deepEqual(gallery.members, [...gallery.members].sort((a, b) => a - b),
                     'in the order shown');
    assert.ok(gallery.rows.length < 30, `${gallery.rows.length} rows made`);
    await browser.page.keyboard.press('End');
    gallery = await browser.Gallery();
    const last = gallery.members[gallery.members.length - 1];
    assert.equal(gallery.selectedName, `IMG_${String(last).padStart(5, '0')}`);
    await browser.page.keyboard.press('Escape');
    assert.equal((await browser.Gallery()).visible, false);
  });

  test('a large set: a grid first, then the index from the worker', async () => {
    // Three towns of 40 photos, every fourth at its town's very spot.
    const photos = [];
    for (let i = 0; i < 120; ++i) {
      const town = i % 3;
      const near = i % 4 ? (i % 13) / 2000 : 0;
      photos.push({ file: `W${String(i).padStart(3, '0')}.jpg`, alt: 1,
                   lat: 44 + town * 2 + near, lon: 4 + town * 3 + near });
    }
    const page = OpenMap(work.Photos(photos));
    // As the page of a library: the index is built in a worker.
    const text = fs.readFileSync(page, 'utf8');
    assert.match(text, /var PHOTO_COUNT=120;/);
    fs.writeFileSync(page, text.replace('var PHOTO_COUNT=120;', 'var PHOTO_COUNT=100000;'));
    await browser.Open(page);
    assert.equal(browser.page.workers().length, 1);
    // Every photo counted once in what is drawn, and a cluster's gallery
    // holds as many photos as it says, in the order shown.
    const drawn = () => browser.page.evaluate(() => {
      let photos = 0;
      window.openMap.drawnMarkers().forEach((marker) => {
        const e = marker.getElement();
        photos += e.classList.contains('photo-cluster') ? Number(e.textContent) : 1;
      });
      return photos;
    });
    const openBiggest = async () => {
      const clusters = browser.page.locator('.photo-cluster:not(.stack)');
      const counts = (await clusters.allTextContents()).map(Number);
      await clusters.nth(counts.indexOf(Math.max(...counts))).click();
      await browser.page.waitForSelector('#gallery:not([hidden])');
      const gallery = await browser.Gallery();
      assert.equal(gallery.members.length, Math.max(...counts));
      assert.deepEqual(gallery.members, [...gallery.members].sort((a, b) => a - b));
      await browser.page.keyboard.press('Escape');
    };
    // A move right after the first markers holds the index's build back;
    // once the map stands still and its markers are drawn, the build goes on.
    await browser.page.evaluate(() => new Promise((resolve) => {
      window.openMap.map.once('moveend', resolve);
      window.openMap.map.panBy([40, 0]);
    }));
    assert.equal(await drawn(), 120);
    await openBiggest();
    await browser.page.waitForFunction(() => window.openMap.indexed(), null,
                                       { timeout: 10000 });
    await browser.page.evaluate(() => window.openMap.map.panBy([2, 0], { animate: false }));
    await browser.page.waitForFunction(() => [...window.openMap.drawnMarkers().keys()]
      .some((key) => key.startsWith('c')));
    assert.equal(await drawn(), 120);
    await openBiggest();
    ExpectClean(browser);
  });

  test('a place of several photos opens a gallery: click, keys, viewer, Esc',
       async () => {
    const here = { lat: 46.5, lon: 7.5 };
    const folder = work.Photos([
      ...['s1', 's2', 's3', 's4', 's5'].map((name, i) => ({
        file: `${name}.jpg`, ...here, alt: 1, camera: 'Cam',
        datetime: `2024:05:0${i + 1} 10:00:00` })),
      { file: 'far1.jpg', lat: 40, lon: 2, alt: 1 },
      { file: 'far2.jpg', lat: 50, lon: 12, alt: 1 },
    ], { picture: true });
    await browser.Open(OpenMap(folder));
    ExpectClean(browser);
    // Zoomed in as far as the map goes, the five stay one stack.
    await browser.page.evaluate(({ lat, lon }) =>
      window.openMap.map.setView([lat, lon], 19, { animate: false }), here);
    await browser.page.waitForSelector('.photo-cluster.stack');
    assert.equal(await browser.page.locator('.photo-cluster.stack').getAttribute('title'),
                 '5 photos at this place');
    await browser.page.locator('.photo-cluster.stack').click();
    let gallery = await browser.Gallery();
    assert.equal(gallery.visible, true);
    assert.equal(gallery.count, '5 photos');
    assert.deepEqual(gallery.rows.map((r) => [r.name, r.date]),
                     [1, 2, 3, 4, 5].map((d) => [`s${d}`, `2024-05-0${d} 10:00:00`]));
    assert.ok(gallery.rows.every((r) => r.thumbnail.includes('/OpenMap_files/')));
    await browser.page.waitForFunction(() => [...document.querySelectorAll(
      '.gallery-row img')].every((img) => img.complete && img.naturalWidth === 256));
    // Arrow keys step, Enter shows the photo large, previous and next.
    await browser.page.keyboard.press('ArrowDown');
    await browser.page.keyboard.press('ArrowDown');
    assert.equal((await browser.Gallery()).selectedName, 's3');
    await browser.page.keyboard.press('ArrowUp');
    await browser.page.keyboard.press('Enter');
    gallery = await browser.Gallery();
    assert.equal(gallery.viewerShown, true);
    assert.equal(gallery.viewerSrc, 's2.jpg');
    assert.match(gallery.caption, /^s2 +2024-05-02 10:00:00 +\(2 of 5\)$/);
    await browser.page.waitForFunction(
      () => document.getElementById('viewer-image').naturalWidth === 640);
    await browser.page.keyboard.press('ArrowRight');
    assert.equal((await browser.Gallery()).viewerSrc, 's3.jpg');
    await browser.page.click('#viewer-prev');
    await browser.page.click('#viewer-prev');
    await browser.page.click('#viewer-prev');  // stays on the first
    assert.equal((await browser.Gallery()).viewerSrc, 's1.jpg');
    // Esc closes the large view, then the gallery.
    await browser.page.keyboard.press('Escape');
    gallery = await browser.Gallery();
    assert.equal(gallery.viewerShown, false);
    assert.equal(gallery.visible, true);
    // A click on a row shows that photo large.
    await browser.page.locator('.gallery-row', { hasText: 's4' }).click();
    assert.equal((await browser.Gallery()).viewerSrc, 's4.jpg');
    await browser.page.keyboard.press('Escape');
    await browser.page.keyboard.press('Escape');
    assert.equal((await browser.Gallery()).visible, false);
    ExpectClean(browser);
  });

  test('a track is drawn; Enter and Space open markers and stacks; a photo ' +
       'beyond 85° sits at the edge', async () => {
    const here = { lat: 46.5, lon: 7.5, alt: 1 };
    const folder = work.Photos([
      { file: 'p1.jpg', ...here }, { file: 'p2.jpg', ...here },
      { file: 'p3.jpg', lat: 46.6, lon: 7.6, alt: 1 },
      { file: 'pole.jpg', lat: 89.5, lon: 10, alt: 1 },
    ], { picture: true });
    const track = path.join(folder, 'trip.gpx');
    fs.writeFileSync(track,
      '<?xml version="1.0"?><gpx version="1.1" ' +
      'xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>' +
      [[46.4, 7.4, '08:00'], [46.5, 7.5, '08:10'], [46.6, 7.6, '08:20']].map(
        ([lat, lon, t]) => `<trkpt lat="${lat}" lon="${lon}">` +
          `<time>2024-05-06T${t}:00Z</time></trkpt>`).join('') +
      '</trkseg></trk></gpx>');
    await browser.Open(OpenMap(folder, ['--track', track]));
    ExpectClean(browser);
    const lines = await browser.page.evaluate(() => window.openMap.track.getLayers()
      .map((l) => l.getLatLngs().map((p) => [p.lat, p.lng])));
    assert.deepEqual(lines, [[[46.4, 7.4], [46.5, 7.5], [46.6, 7.6]]]);
    assert.equal((await browser.Snapshot()).shownCount, '4 of 4 photos');

    // The photo near the pole is drawn at 85° and its popup says why.
    const pole = browser.page.locator('.leaflet-marker-icon[title="pole"]');
    await pole.focus();
    await browser.page.keyboard.press('Enter');
    await browser.page.waitForSelector('.photo-popup');
    assert.match(await browser.page.locator('.photo-popup').innerText(),
                 /Latitude: 89\.5[\s\S]*Drawn at the map's edge/);
    assert.equal(await browser.page.evaluate(() => window.openMap.popup.getLatLng().lat), 85);

    // Space on a focused stack opens its gallery.
    await browser.page.evaluate(({ lat, lon }) =>
      window.openMap.map.setView([lat, lon], 19, { animate: false }), here);
    await browser.page.waitForSelector('.photo-cluster.stack');
    await browser.page.locator('.photo-cluster.stack').focus();
    await browser.page.keyboard.press(' ');
    const gallery = await browser.Gallery();
    assert.equal(gallery.visible, true);
    assert.equal(gallery.count, '2 photos');
    ExpectClean(browser);
  });

  test('the date filter narrows markers, path and distance, and fits the map',
       async () => {
    const trip = [
      { file: 'a.jpg', lat: 45, lon: 5, datetime: '2023:07:01 10:00:00' },
      { file: 'b.jpg', lat: 45.1, lon: 5.1, datetime: '2023:07:02 10:00:00' },
      { file: 'c.jpg', lat: 46, lon: 6, datetime: '2024:05:01 10:00:00' },
      { file: 'd.jpg', lat: 46.1, lon: 6.1, datetime: '2024:05:02 10:00:00' },
      { file: 'e.jpg', lat: 46.2, lon: 6.2, datetime: '2024:05:03 10:00:00' },
      { file: 'f.jpg', lat: 47, lon: 7, datetime: '2024:06:01 10:00:00' },
      { file: 'g.jpg', lat: 48, lon: 8, datetime: null },
    ].map((p) => ({ alt: 1, camera: 'Cam', ...p }));
    const folder = work.Photos(trip, { picture: true });
    await browser.Open(OpenMap(folder, ['--path']));
    ExpectClean(browser);
    const count = async () => (await browser.Snapshot()).shownCount;
    assert.equal(await count(), '7 of 7 photos');
    await browser.page.click('.dates summary');
    assert.deepEqual(
      await browser.page.locator('.years > button:not(.month), .undated')
        .allTextContents(), ['2023: 2', '2024: 4', 'No date: 1']);
    await browser.page.click('button[data-year="2024"]:not(.month)');
    assert.deepEqual(
      await browser.page.locator('.years .month:not([hidden])').allTextContents(),
      ['2024-05: 3', '2024-06: 1']);
    let snapshot = await browser.Snapshot();
    assert.equal(snapshot.shownCount, '4 of 7 photos');
    assert.deepEqual(snapshot.markers.map((m) => m.msg), ['c', 'd', 'e', 'f']);
    assert.equal(snapshot.route.length, 4);
    assert.equal(snapshot.paths, 1);
    // The distance runs along the photos shown.
    const km = RunningKilometres(trip.slice(2, 6));
    let shown = await browser.OpenPopup(2);
    assert.ok(shown.text.endsWith('Distance: 0.000 km'), shown.text);
    shown = await browser.OpenPopup(5);
    assert.ok(shown.text.endsWith(`Distance: ${km[3]} km`), shown.text);
    await browser.page.click('button[data-month="5"]');
    assert.equal(await count(), '3 of 7 photos');
    // Typed dates, and the map fitted to what is shown.
    await browser.page.fill('#date-from', '2023-07-02');
    await browser.page.fill('#date-to', '2023-07-02');
    await browser.page.locator('#date-to').dispatchEvent('change');
    assert.equal(await count(), '1 of 7 photos');
    await browser.page.fill('#date-from', '2023-01-01');
    await browser.page.locator('#date-from').dispatchEvent('change');
    assert.equal(await count(), '2 of 7 photos');
    await browser.page.click('#fit-shown');
    const view = await browser.page.evaluate(() => {
      const b = window.openMap.map.getBounds();
      return { a: b.contains([45, 5]), b: b.contains([45.1, 5.1]),
               c: b.contains([46, 6]) };
    });
    assert.deepEqual(view, { a: true, b: true, c: false });
    await browser.page.click('#date-all');
    assert.equal(await count(), '7 of 7 photos');
    ExpectClean(browser);
    // --from and --to limit what the command writes.
    await browser.Open(OpenMap(folder, ['--from', '2024-05', '--to', '2024-05']));
    snapshot = await browser.Snapshot();
    assert.deepEqual(snapshot.markers.map((m) => m.msg), ['c', 'd', 'e']);
    assert.equal(snapshot.shownCount, '3 of 3 photos');
  });

  test('with --embed-thumbnails the page alone shows its thumbnails',
       async () => {
    const folder = work.Photos(kTrip, { picture: true });
    const page = OpenMap(folder, ['--embed-thumbnails']);
    const alone = fs.mkdtempSync(path.join(work.root, 'alone-'));
    fs.copyFileSync(page, path.join(alone, 'OpenMap.htm'));
    await browser.Open(path.join(alone, 'OpenMap.htm'));
    ExpectClean(browser);
    const shown = await browser.OpenPopup(1);
    assert.match(shown.img.src, /^data:image\/jpeg;base64,/);
    assert.equal(shown.img.naturalWidth, 256);
    assert.equal(shown.link.href,
                 pathToFileURL(path.join(alone, kTrip[1].file)).href,
                 'the photo itself stays a link beside the page');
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
      assert.equal(shown.img.naturalWidth, 256);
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
      { file: 'latin1.jpg', lat: 11, lon: 21, alt: 7, camera: 'L' },
    ];
    const folder = work.Photos(photos, { picture: true });
    // A name that is not UTF-8: Windows-1252 bytes with markup in them.
    const latin1 = Buffer.from('caf\xE9 "q" <b> & \'x\'.jpg', 'latin1');
    fs.renameSync(path.join(folder, 'latin1.jpg'),
                  Buffer.concat([Buffer.from(folder + '/'), latin1]));
    await browser.Open(OpenMap(folder, ['--path']));
    const snapshot = await browser.Snapshot();
    ExpectClean(browser);
    assert.equal(snapshot.markers.length, 3);
    const hostile = snapshot.markers.findIndex((m) => m.msg === kHostileShownName);
    const shown = await browser.OpenPopup(hostile);
    assert.equal(shown.bold[0], kHostileShownName);
    assert.equal(shown.img.alt, kHostileShownName);
    assert.ok(shown.text.includes(`Camera: ${kHostileCamera}Date-time:`));
    assert.equal(shown.img.naturalWidth, 256, 'the thumbnail is found');
    assert.equal(decodeURIComponent(shown.link.href), decodeURIComponent(
      pathToFileURL(path.join(folder, `${kHostileName}.jpg`)).href),
      'the link finds the photo');
    // Bytes that are no UTF-8 show as \xHH, so the name cannot pass for
    // another.
    const latinName = 'caf\\xE9 "q" <b> & \'x\'';
    const other = snapshot.markers.findIndex((m) => m.msg === latinName);
    assert.ok(other >= 0, snapshot.markers.map((m) => m.msg).join());
    assert.ok(snapshot.markerTitles.includes(latinName));
    const latinShown = await browser.OpenPopup(other);
    assert.equal(latinShown.img.naturalWidth, 256);
    assert.ok(latinShown.link.href.endsWith(
      '/caf%E9%20%22q%22%20%3Cb%3E%20%26%20%27x%27.jpg'), latinShown.link.href);
    // The gallery shows the same names as text.
    await browser.page.evaluate(() => window.openMap.OpenGallery([0, 1, 2], null));
    const gallery = await browser.Gallery();
    assert.deepEqual(gallery.rows.map((r) => r.name).sort(),
                     [latinName, 'plain', kHostileShownName].sort());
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
    assert.equal(shown.img.naturalWidth, 256);
    assert.equal(shown.link.href,
                 pathToFileURL(path.join(folder, 'ü #2 %41.jpg')).href);
  });
});
