// The Open map in headless Chromium: tile requests of every provider answered
// by a local PNG (or refused, to play offline), nothing else from outside.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { LaunchChromium } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kTile = fs.readFileSync(path.join(here, 'stand-ins', 'tile.png'));

// The hosts of the built-in layers, and the one the tests use for a user's
// own tile address.
export const kTileHosts = [
  /^[a-d]\.basemaps\.cartocdn\.com$/, /^server\.arcgisonline\.com$/,
  /^[a-c]\.tile\.opentopomap\.org$/, /^tiles\.example\.test$/,
];

export class OpenMapBrowser {
  // tiles: 'png' answers tile requests with the local PNG, 'offline' fails
  // them as a machine without a network would.
  static async Launch({ tiles = 'png' } = {}) {
    const self = new OpenMapBrowser();
    self.tileMode = tiles;
    self.errors = [];
    self.blocked = [];
    self.tiles = [];
    self.browser = await LaunchChromium();
    self.context = await self.browser.newContext();
    await self.context.route((url) => url.protocol !== 'file:', (route) => {
      const url = new URL(route.request().url());
      if (kTileHosts.some((host) => host.test(url.hostname))) {
        self.tiles.push(url.href);
        if (self.tileMode === 'offline') {
          return route.abort('internetdisconnected');
        }
        return route.fulfill({ status: 200, contentType: 'image/png',
                               body: kTile });
      }
      self.blocked.push(url.href);
      return route.abort('blockedbyclient');
    });
    self.page = await self.context.newPage();
    self.page.on('pageerror',
                 (error) => self.errors.push(`page error: ${error.message}`));
    self.page.on('console', (message) => {
      // A refused tile is the offline case itself, not a fault of the page.
      if (message.type() === 'error' &&
          !message.text().includes('ERR_INTERNET_DISCONNECTED')) {
        self.errors.push(`console: ${message.text()}`);
      }
    });
    return self;
  }

  // Opens a written page and waits until its markers are drawn and it takes
  // input. Returns the milliseconds from navigation to that moment.
  async Open(pagePath, viewport = { width: 1000, height: 700 }) {
    await this.page.goto('about:blank');
    this.errors = [];
    this.blocked = [];
    this.tiles = [];
    await this.page.setViewportSize(viewport);
    await this.page.goto(pathToFileURL(pagePath).href);
    try {
      await this.page.waitForFunction(() => window.openMap?.ready, null,
                                      { timeout: 30000 });
    } catch (error) {
      throw new Error(`the map was not drawn: ${this.errors.join('; ') || error}`);
    }
    // An earlier page without readyAt: the moment the wait saw it ready.
    return this.page.evaluate(() => window.openMap.readyAt ?? performance.now());
  }

  // What the page shows: the photos in order, the drawn markers and
  // clusters, the path, the layers and the offline line.
  Snapshot() {
    return this.page.evaluate(() => {
      const m = window.openMap;
      return {
        markers: Array.from(m.shown, (i) => ({
          lat: m.lat[i], lng: m.lng[i], msg: m.Name(i), tim: m.DateTime(i),
          file: m.data.p[i] })),
        count: m.count,
        markerElements: document.querySelectorAll(
          '.leaflet-marker-icon:not(.photo-cluster)').length,
        clusterElements: document.querySelectorAll('.photo-cluster').length,
        markerTitles: [...document.querySelectorAll(
          '.leaflet-marker-icon:not(.photo-cluster)')].map((e) => e.title),
        paths: document.querySelectorAll('.leaflet-overlay-pane path').length,
        route: m.route ? m.route.getLatLngs().map(
          (p) => ({ lat: p.lat, lng: p.lng })) : null,
        routeColor: m.route?.options.color,
        layers: Object.keys(m.layers),
        activeLayers: Object.entries(m.layers)
          .filter(([, layer]) => m.map.hasLayer(layer)).map(([name]) => name),
        layerControl: !!document.querySelector('.leaflet-control-layers'),
        scaleBar: !!document.querySelector('.leaflet-control-scale'),
        attribution: document.querySelector('.leaflet-control-attribution')
          ?.textContent,
        offlineShown: !document.getElementById('offline').hidden,
        shownCount: document.getElementById('shown-count').textContent,
        title: document.title,
        // Photos at full size (not the icons, tiles or thumbnails).
        photoImages: [...document.images]
          .filter((img) => img.src && !img.src.startsWith('data:') &&
                           !img.classList.contains('leaflet-tile') &&
                           !img.src.includes('/OpenMap_files/'))
          .map((img) => img.src),
        thumbnailImages: [...document.images]
          .filter((img) => img.src.includes('/OpenMap_files/') ||
                           img.src.startsWith('data:image/jpeg'))
          .map((img) => img.src),
      };
    });
  }

  // Opens the popup of photo i: a click on its marker when it is drawn on
  // its own, else from the page's script (as a click after zooming in would).
  async OpenPopup(index) {
    const icon = await this.page.evaluate((i) => {
      const m = window.openMap;
      m.map.closePopup();
      const marker = m.drawnMarkers().get('p' + i);
      if (!marker) {
        m.ShowPopup(i);
        return null;
      }
      const box = marker.getElement().getBoundingClientRect();
      const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      // Under an open panel the marker cannot be clicked: open it as its
      // click would.
      if (document.elementFromPoint(point.x, point.y) !== marker.getElement()) {
        marker.fire('click');
        return null;
      }
      return point;
    }, index);
    if (icon) await this.page.mouse.click(icon.x, icon.y);
    // This photo's popup, with its thumbnail loaded (or failed).
    await this.page.waitForFunction((i) => {
      const { popup } = window.openMap;
      const img = popup.isOpen() && popup.row === i &&
        popup.getElement()?.querySelector('.photo-popup img');
      return img && img.complete;
    }, index, { timeout: 5000 });
    return this.page.evaluate(() => {
      const popup = window.openMap.popup.getElement()
        .querySelector('.photo-popup');
      const img = popup.querySelector('img');
      const link = popup.querySelector('a');
      return {
        text: popup.textContent,
        bold: [...popup.querySelectorAll('b')].map((b) => b.textContent),
        img: { src: img.src, attribute: img.getAttribute('src'),
               naturalWidth: img.naturalWidth, alt: img.alt,
               width: Math.round(img.getBoundingClientRect().width) },
        link: { href: link.href, target: link.target },
      };
    });
  }

  // The gallery panel as shown: its rows in view, the selected one, and the
  // photo in the large view.
  Gallery() {
    return this.page.evaluate(() => {
      const g = window.openMap.gallery();
      const rows = [...document.querySelectorAll('.gallery-row')];
      const viewer = document.getElementById('viewer-image');
      return {
        ...g,
        visible: !document.getElementById('gallery').hidden,
        count: document.getElementById('gallery-count').textContent,
        rows: rows.map((r) => ({ row: Number(r.dataset.row),
                                 name: r.querySelector('b').textContent,
                                 date: r.querySelector('small').textContent,
                                 thumbnail: r.querySelector('img').src })),
        selectedName: document.querySelector('.gallery-row.selected b')
          ?.textContent,
        viewerShown: !document.getElementById('viewer').hidden,
        viewerSrc: viewer.getAttribute('src'),
        viewerLoaded: viewer.complete && viewer.naturalWidth,
        caption: document.getElementById('viewer-caption').textContent,
      };
    });
  }

  async Close() {
    await this.browser?.close();
  }
}
