// The Google map page in headless Chromium: its five styles, and the behaviour
// it shares with the Bing page.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { DefinePageCases, FileFixture, kGoogle } from './page_cases.mjs';

const fixture = FileFixture();
DefinePageCases(kGoogle, fixture);

const kStyles = [
  { style: 0, mapTypeId: 'hybrid', name: undefined },
  { style: 1, mapTypeId: 'MyStyle', name: 'Urban Contrast' },
  { style: 2, mapTypeId: 'MyStyle', name: 'Retro Style' },
  { style: 3, mapTypeId: 'MyStyle', name: 'Roads and Labels' },
  { style: 4, mapTypeId: 'MyStyle', name: 'Roads (no labels)',
    control: { style: 'HORIZONTAL_BAR', position: 'TOP_CENTER' } },
];

// Every colour a style names, wherever it stands in the style objects.
function Colours(value) {
  if (Array.isArray(value)) return value.flatMap(Colours);
  if (value && typeof value === 'object') {
    return Object.entries(value).flatMap(
      ([key, v]) => (key === 'color' ? [v] : Colours(v)));
  }
  return [];
}

describe('Google page styles', () => {
  let browser;
  let work;
  let folder;
  before(() => {
    ({ browser, work } = fixture);
    folder = work.Photos([
      { file: 'a.jpg', lat: 47.37, lon: 8.54, alt: 408 },
      { file: 'b.jpg', lat: 46.2, lon: 6.15, alt: 375 },
    ]);
  });

  for (const { style, mapTypeId, name, control } of kStyles) {
    test(`style ${style} loads and shows ${name ?? 'the hybrid map'}`,
         async () => {
      const opened = await browser.Open(
        work.Page('google', folder, { style }));
      const snapshot = await opened.Snapshot();
      assert.deepEqual(opened.errors, []);
      assert.deepEqual(opened.blocked, []);
      assert.equal(snapshot.drawn, true);
      assert.equal(snapshot.mapTypeId, mapTypeId);
      assert.equal(snapshot.markers.length, 2);
      assert.deepEqual(snapshot.view,
                       { north: 47.37, south: 46.2, east: 8.54, west: 6.15 });
      if (style === 0) {
        assert.deepEqual(snapshot.mapTypes, {});
        assert.equal(snapshot.mapTypeControl, undefined);
        assert.ok(!snapshot.calls.includes('StyledMapType'));
        return;
      }
      // Styled maps start from the road map and offer "MyStyle" beside the
      // four map types of the service.
      assert.equal(snapshot.initialMapTypeId, 'roadmap');
      assert.deepEqual(Object.keys(snapshot.mapTypes), ['MyStyle']);
      assert.equal(snapshot.mapTypes.MyStyle.name, name);
      assert.deepEqual(snapshot.mapTypeControl, {
        mapTypeIds: ['satellite', 'roadmap', 'hybrid', 'terrain', 'MyStyle'],
        style: control?.style,
        position: control?.position,
      });
      const colours = Colours(snapshot.mapTypes.MyStyle.styles);
      for (const colour of colours) assert.match(colour, /^#[0-9a-f]{6}$/);
      // The map switches to the style after it is fitted to the markers.
      assert.ok(snapshot.calls.lastIndexOf('Map.setMapTypeId') >
                snapshot.calls.indexOf('Map.fitBounds'));
    });
  }
});
