// What the page tests share: photos and pages written with the built
// tools, and one headless Chromium that opens the pages with the map services'
// scripts replaced by our stand-ins.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));

// Set by CTest; a test run without them fails instead of passing empty.
export function RequiredEnv(name) {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set: run the page tests through ctest ` +
                    '(see tests/pages/README.md)');
  }
  return value;
}

function StandInScript(file) {
  return ['loader.js', 'canvas.js', file]
    .map((name) => fs.readFileSync(path.join(here, 'stand-ins', name), 'utf8'))
    .join('\n');
}

// The addresses the pages load their map scripts from, each with its stand-in.
export const kMapServices = [
  { origin: 'https://maps.googleapis.com', path: '/maps/api/js',
    script: StandInScript('google-maps.js') },
  { origin: 'https://www.bing.com', path: '/api/maps/mapcontrol',
    script: StandInScript('bing-maps.js') },
];

export const kChromiumPath = '/usr/bin/chromium';

// Headless Chromium as every page test runs it. The machine has no internet:
// nothing in the background may try it.
export function LaunchChromium() {
  return chromium.launch({
    executablePath: kChromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic',
           '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// One headless Chromium with one page for a whole test file: each written
// page is opened in it in turn, with the map services' scripts answered by
// our stand-ins and every other outside request refused. (A fresh context per
// page would cost a renderer process, a second or more on a busy machine.)
export class PageBrowser {
  static async Launch() {
    const self = new PageBrowser();
    self.errors = [];
    self.blocked = [];
    self.browser = await LaunchChromium();
    self.context = await self.browser.newContext();
    await self.context.route((url) => url.protocol !== 'file:', (route) => {
      const url = new URL(route.request().url());
      const service = kMapServices.find(
        (s) => s.origin === url.origin && s.path === url.pathname);
      if (service) {
        return route.fulfill({ status: 200, contentType: 'text/javascript',
                               body: service.script });
      }
      self.blocked.push(url.href);
      return route.abort('blockedbyclient');
    });
    self.page = await self.context.newPage();
    self.page.on('pageerror',
                 (error) => self.errors.push(`page error: ${error.message}`));
    self.page.on('console', (message) => {
      if (message.type() === 'error') {
        self.errors.push(`console: ${message.text()}`);
      }
    });
    return self;
  }

  // Opens a written page and waits until the stand-in has called back the
  // page's map function and the icons have loaded. Returns this browser, whose
  // errors and blocked requests then are those of the page.
  async Open(pagePath, viewport = { width: 1000, height: 700 }) {
    // Leaving the last page first, so that none of its late errors (an
    // image failing after its test) is taken for one of this page.
    await this.page.goto('about:blank');
    this.errors = [];
    this.blocked = [];
    await this.page.setViewportSize(viewport);
    await this.page.goto(pathToFileURL(pagePath).href);
    try {
      await this.page.waitForFunction(
        () => window.__standIn?.drawn || window.__standIn?.failed,
        null, { timeout: 5000 });
      await this.page.waitForFunction(
        () => [...document.querySelectorAll('img.standin-icon')]
          .every((icon) => icon.complete),
        null, { timeout: 5000 });
    } catch (error) {
      // What the page said explains the wait far better.
      throw new Error(`the map was not drawn: ${this.errors.join('; ') || error}`);
    }
    return this;
  }

  Snapshot() {
    return this.page.evaluate(() => window.__standIn.Snapshot());
  }

  async Close() {
    await this.browser?.close();
  }
}

export function Run(command, args, input) {
  const result = spawnSync(command, args, { input, encoding: 'utf8' });
  if (result.error) throw result.error;
  if (result.status !== 0) {
    throw new Error(`${path.basename(command)} ${args.join(' ')} exited ` +
                    `${result.status}: ${result.stderr}${result.stdout}`);
  }
  return result.stdout;
}

// A temporary program folder (with pins/ and both keys) and photo folders.
// The program folder's name holds a space, an apostrophe, an ampersand and a
// non-ASCII letter, all of which the icon addresses must survive.
export class Workspace {
  constructor() {
    const pins = RequiredEnv('RIDERIDU_PINS_DIR');
    RequiredEnv('RIDERIDU_CLI');
    RequiredEnv('RIDERIDU_PAGE_PHOTOS');
    this.root = fs.mkdtempSync(path.join(os.tmpdir(), 'rideridu-pages-'));
    this.programFolder = path.join(this.root, "Program o'k & é");
    fs.mkdirSync(this.programFolder);
    fs.cpSync(pins, path.join(this.programFolder, 'pins'), { recursive: true });
    this.keys = { google: 'google key&1', bing: 'bing key&2' };
    for (const [provider, key] of Object.entries(this.keys)) {
      this.Cli(['key', provider, key]);
    }
    this.folders = 0;
  }

  Cli(args) {
    return Run(RequiredEnv('RIDERIDU_CLI'),
               [...args, '--program-folder', this.programFolder]);
  }

  // specs: [{file, lat, lon, alt, camera, datetime}] (see make_photos.cc).
  // Returns the new folder, named `name` when given. With `picture` every
  // photo shows stand-ins/photo.jpg in a browser.
  Photos(specs, { name, picture = false } = {}) {
    const folder = path.join(this.root, name ?? `photos-${++this.folders}`);
    const args = [folder];
    if (picture) args.push(path.join(here, 'stand-ins', 'photo.jpg'));
    Run(RequiredEnv('RIDERIDU_PAGE_PHOTOS'), args, JSON.stringify(specs));
    return folder;
  }

  // Writes the page with rideridu-cli and returns its path.
  Page(provider, folder, { style = 0, marker = 0, path: withPath = false } = {}) {
    const out = this.Cli([provider, folder, '--style', String(style),
                          '--marker', String(marker),
                          ...(withPath ? ['--path'] : [])]);
    const match = /^Wrote (.+) with [0-9,]+ photos?$/m.exec(out);
    if (!match) throw new Error(`no page written: ${out}`);
    return path.resolve(folder, match[1]);
  }

  Remove() {
    fs.rmSync(this.root, { recursive: true, force: true });
  }
}

// Clicks the marker's dot as a user would and returns the info window's
// title (Bing only), body text and the texts it shows in bold.
export async function ClickMarker(opened, index) {
  await opened.page.locator(`.standin-dot[data-marker="${index}"]`)
    .click({ timeout: 5000 });
  return opened.page.evaluate(() => {
    const box = document.querySelector('.standin-info');
    if (!box) return null;
    const title = box.querySelector('.standin-info-title');
    const body = box.querySelector('.standin-info-body');
    return {
      title: title?.textContent,
      text: body.textContent,
      bold: [...body.querySelectorAll('b')].map((b) => b.textContent),
    };
  });
}

// The great-circle distance in whole metres by the haversine formula on a
// sphere of 6371.071 km, in the pages' order of operations so that the cut to
// whole metres lands on the same side.
export function HaversineMetres(lat0, lng0, lat1, lng1) {
  const kRadius = 1000 * 6371.071;
  const perDegree = Math.PI / 180;
  const rlat0 = lat0 * perDegree;
  const rlat1 = lat1 * perDegree;
  const halfLat = Math.sin((rlat1 - rlat0) / 2);
  const halfLng = Math.sin(((lng1 - lng0) * perDegree) / 2);
  const a = halfLat * halfLat +
    Math.cos(rlat0) * Math.cos(rlat1) * halfLng * halfLng;
  return Math.trunc(2 * kRadius * Math.asin(Math.sqrt(a)));
}

// The running distances along the points, as the info windows show them.
export function RunningKilometres(points) {
  let metres = 0;
  return points.map((p, i) => {
    if (i > 0) {
      const q = points[i - 1];
      metres += HaversineMetres(q.lat, q.lon, p.lat, p.lon);
    }
    return (metres / 1000).toFixed(3);
  });
}

// The twelve icons, by marker type.
export const kIcons = [
  'red-dot.png', 'blue-dot.png', 'grn-dot.png', 'yel-dot.png', 'red-pin.png',
  'blue-pin.png', 'grn-pin.png', 'yel-pin.png', 'white-dot.png',
  'black-dot.png', 'white-pin.png', 'black-pin.png'];
