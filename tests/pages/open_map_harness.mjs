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

  // Opens a written page and waits until every marker is placed (clustered
  // or not). Returns the milliseconds from navigation to that moment.
  async Open(pagePath, viewport = { width: 1000, height: 700 }) {
    await this.page.goto('about:blank');
    this.errors = [];
    this.blocked = [];
    this.tiles = [];
    await this.page.setViewportSize(viewport);
    await this.page.goto(pathToFileURL(pagePath).href);
    try {
      await this.page.waitForFunction(() => window.openMap?.ready, null,
                                      { timeout: 10000 });
    } catch (error) {
      throw new Error(`the map was not drawn: ${this.errors.join('; ') || error}`);
    }
    return this.page.evaluate(() => performance.now());
  }

  // What the page placed: markers in order with their row, clustering, the
  // path, the layers and the offline line.
  Snapshot() {
    return this.page.evaluate(() => {
      const m = window.openMap;
      return {
        markers: m.mkr.map((k) => ({ lat: k.lat, lng: k.lng, msg: k.msg,
                                     tim: k.tim, file: k.file })),
        clustered: m.clustered,
        markerElements: document.querySelectorAll(
          '.leaflet-marker-icon:not(.marker-cluster)').length,
        clusterElements: document.querySelectorAll('.marker-cluster').length,
        route: m.route ? m.route.getLatLngs().map(
          (p) => ({ lat: p.lat, lng: p.lng })) : null,
        routeColor: m.route?.options.color,
        layers: Object.keys(m.layers),
        activeLayers: Object.entries(m.layers)
          .filter(([, layer]) => m.map.hasLayer(layer)).map(([name]) => name),
        layerControl: !!document.querySelector('.leaflet-control-layers'),
        attribution: document.querySelector('.leaflet-control-attribution')
          ?.textContent,
        offlineShown: !document.getElementById('offline').hidden,
        title: document.title,
        photoImages: [...document.images]
          .filter((img) => !img.src.startsWith('data:') &&
                           !img.classList.contains('leaflet-tile'))
          .map((img) => img.src),
      };
    });
  }

  // Opens marker i's popup (from the page's script, as a click on a marker
  // inside a cluster would after zooming in) and returns what it shows.
  async OpenPopup(index) {
    // A marker on its own is clicked as a user would; one inside a cluster is
    // first brought out by zooming in, and then shown from the script.
    const icon = await this.page.evaluate((i) => {
      const m = window.openMap;
      const marker = m.markers[i];
      m.map.closePopup();
      if (m.clustered) {
        m.group.zoomToShowLayer(marker, () => m.ShowPopup(i));
        return null;
      }
      const box = marker.getElement().getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }, index);
    if (icon) await this.page.mouse.click(icon.x, icon.y);
    // This marker's popup, with its photo loaded (or failed).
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
               naturalWidth: img.naturalWidth,
               width: Math.round(img.getBoundingClientRect().width) },
        link: { href: link.href, target: link.target },
      };
    });
  }

  async Close() {
    await this.browser?.close();
  }
}
