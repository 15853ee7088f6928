// The Bing map page in headless Chromium: its four styles, the rectangle it
// opens on, and the behaviour it shares with the Google page.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { DefinePageCases, FileFixture, kBing } from './page_cases.mjs';

const fixture = FileFixture();
DefinePageCases(kBing, fixture);

const kStyles = [
  { style: 0, mapTypeId: 'aerial' },
  { style: 1, mapTypeId: 'road' },
  { style: 2, mapTypeId: 'customMapStyle', custom: true },
  { style: 3, mapTypeId: 'ordnanceSurvey' },
];

const kAllTypes = ['road', 'aerial', 'ordnanceSurvey', 'canvasDark',
                   'canvasLight', 'birdseye', 'grayscale'];

describe('Bing page styles and rectangle', () => {
  let browser;
  let work;
  before(() => ({ browser, work } = fixture));

  describe('styles', () => {
    let folder;
    before(() => {
      folder = work.Photos([
        { file: 'a.jpg', lat: 54.6, lon: -5.93, alt: 12 },
        { file: 'b.jpg', lat: 53.35, lon: -6.26, alt: 20 },
      ]);
    });
    for (const { style, mapTypeId, custom } of kStyles) {
      test(`style ${style} loads and shows the ${mapTypeId} map`, async () => {
        const opened = await browser.Open(
          work.Page('bing', folder, { style }));
        const snapshot = await opened.Snapshot();
        assert.deepEqual(opened.errors, []);
        assert.deepEqual(opened.blocked, []);
        assert.equal(snapshot.drawn, true);
        assert.equal(snapshot.mapTypeId, mapTypeId);
        assert.equal(snapshot.disableStreetside, true);
        assert.deepEqual(snapshot.supportedMapTypes,
                         custom ? ['road', 'aerial', 'ordnanceSurvey',
                                   'birdseye'] : kAllTypes);
        if (custom) {
          assert.equal(snapshot.customMapStyle.version, '1.0');
          assert.equal(snapshot.customMapStyle.elements.water.fillColor,
                       '#89cdff');
        } else {
          assert.equal(snapshot.customMapStyle, undefined);
        }
        // One info box, hidden until a pushpin is clicked.
        assert.deepEqual(snapshot.infobox, { visible: false, maxWidth: 700,
                                             maxHeight: 400, onMap: true });
        assert.deepEqual(snapshot.entityKinds, ['Pushpin', 'Pushpin']);
      });
    }
  });

  // North is the largest latitude, west the smallest longitude, whichever
  // side of the equator and of the prime meridian the photographs are on.
  const kRectangles = [
    { case: 'across the equator and the prime meridian',
      points: [[0.5, -0.25], [-1.75, 0.125], [0.1, 2.5], [-0.3, -3.5]],
      edges: { north: 0.5, west: -3.5, south: -1.75, east: 2.5 } },
    { case: 'all south and west',
      points: [[-33.9, -70.6], [-12.05, -77.04], [-34.6, -58.38]],
      edges: { north: -12.05, west: -77.04, south: -34.6, east: -58.38 } },
    { case: 'extremes on the first photograph',
      points: [[60, 30], [10, -10], [20, 5]],
      edges: { north: 60, west: -10, south: 10, east: 30 } },
    { case: 'one photograph',
      points: [[-0.12346, 51.5]],
      edges: { north: -0.12346, west: 51.5, south: -0.12346, east: 51.5 } },
  ];
  describe('the map opens on the rectangle around the pushpins', () => {
    for (const { case: name, points, edges } of kRectangles) {
      test(name, async () => {
        const folder = work.Photos(points.map(([lat, lon], i) => ({
          file: `p${i}.jpg`, lat, lon, alt: i })));
        const opened = await browser.Open(work.Page('bing', folder));
        const snapshot = await opened.Snapshot();
        assert.deepEqual(opened.errors, []);
        assert.deepEqual(snapshot.fromEdges, [edges]);
        assert.equal(snapshot.markers.length, points.length);
      });
    }
  });
});
