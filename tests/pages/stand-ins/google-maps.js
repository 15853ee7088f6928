// Stand-in for the Google Maps JavaScript API: the parts the Google page calls,
// recording every call in window.__standIn and drawing the map with
// __standInCanvas.
(() => {
  const record = {
    provider: 'google',
    calls: [],
    maps: [],
    markers: [],
    polylines: [],
    mapTypes: {},
    infoWindows: [],
    drawn: false,
  };
  window.__standIn = record;
  const Log = (name, detail) => record.calls.push({ name, detail });

  function RequireNumber(value, what) {
    if (typeof value !== 'number' || !Number.isFinite(value)) {
      throw new TypeError(`${what} is not a finite number: ${String(value)}`);
    }
    return value;
  }

  class LatLng {
    constructor(lat, lng) {
      this.lat_ = RequireNumber(lat, 'LatLng latitude');
      this.lng_ = RequireNumber(lng, 'LatLng longitude');
      Log('LatLng', { lat, lng });
    }
    lat() { return this.lat_; }
    lng() { return this.lng_; }
  }

  // A LatLng or a literal {lat, lng} with numbers, as the real API takes.
  function ToPoint(value, what) {
    if (value instanceof LatLng) return { lat: value.lat(), lng: value.lng() };
    if (value && typeof value === 'object') {
      return {
        lat: RequireNumber(value.lat, `${what} latitude`),
        lng: RequireNumber(value.lng, `${what} longitude`),
      };
    }
    throw new TypeError(`${what} is not a LatLng or a LatLngLiteral`);
  }

  class LatLngBounds {
    constructor() {
      this.box = null;
      Log('LatLngBounds');
    }
    extend(point) {
      const p = ToPoint(point, 'LatLngBounds.extend');
      Log('LatLngBounds.extend', p);
      const b = this.box;
      this.box = b
        ? {
            north: Math.max(b.north, p.lat),
            south: Math.min(b.south, p.lat),
            east: Math.max(b.east, p.lng),
            west: Math.min(b.west, p.lng),
          }
        : { north: p.lat, south: p.lat, east: p.lng, west: p.lng };
      return this;
    }
  }

  const listeners = new WeakMap();
  const event = {
    addListener(instance, name, handler) {
      if (typeof handler !== 'function') {
        throw new TypeError('event.addListener needs a function');
      }
      Log('event.addListener', { name });
      if (!listeners.has(instance)) listeners.set(instance, []);
      const entry = { name, handler };
      listeners.get(instance).push(entry);
      return { remove: () => listeners.get(instance).splice(
        listeners.get(instance).indexOf(entry), 1) };
    },
    trigger(instance, name, ...args) {
      for (const entry of listeners.get(instance) ?? []) {
        if (entry.name === name) entry.handler(...args);
      }
    },
  };

  class Map {
    constructor(element, options = {}) {
      if (!(element instanceof HTMLElement)) {
        throw new TypeError('Map: the map element is not an HTML element');
      }
      if (options.mapTypeId === undefined) {
        throw new TypeError('Map: no mapTypeId in the options');
      }
      this.element = element;
      this.options = options;
      this.mapTypeId = options.mapTypeId;
      this.view = null;
      const map = this;
      this.mapTypes = {
        set(id, type) {
          if (!(type instanceof StyledMapType)) {
            throw new TypeError(`mapTypes.set("${id}"): not a map type`);
          }
          Log('mapTypes.set', { id, name: type.name });
          record.mapTypes[id] = { name: type.name, styles: type.styles };
          map.Draw();
        },
      };
      record.maps.push(this);
      Log('Map', { elementId: element.id, mapTypeId: options.mapTypeId });
      this.Draw();
    }
    setMapTypeId(id) {
      Log('Map.setMapTypeId', { id });
      this.mapTypeId = id;
      this.Draw();
    }
    fitBounds(bounds) {
      if (!(bounds instanceof LatLngBounds) || !bounds.box) {
        throw new TypeError('fitBounds needs LatLngBounds that hold a point');
      }
      Log('Map.fitBounds', bounds.box);
      this.view = { ...bounds.box };
      this.Draw();
    }
    Draw() {
      const styled = record.mapTypes[this.mapTypeId];
      const open = record.infoWindows.find((w) => w.anchor && w.isOpen);
      window.__standInCanvas.draw(this.element, {
        label: `Google stand-in: ${this.mapTypeId}` +
          (styled ? ` (${styled.name})` : ''),
        view: this.view,
        markers: record.markers
          .filter((m) => m.map === this)
          .map((m) => ({ ...m.position, icon: m.icon,
                         onClick: () => event.trigger(m, 'click') })),
        polylines: record.polylines
          .filter((l) => l.map === this)
          .map((l) => ({ points: l.path, color: l.options.strokeColor,
                         opacity: l.options.strokeOpacity,
                         weight: l.options.strokeWeight })),
        info: open ? { ...open.anchor.position, bodyHtml: open.content } : null,
      });
    }
  }

  class Marker {
    constructor(options = {}) {
      this.position = ToPoint(options.position, 'Marker position');
      this.icon = options.icon;
      this.map = null;
      record.markers.push(this);
      Log('Marker', { ...this.position, icon: options.icon });
      if (options.map) this.setMap(options.map);
    }
    setMap(map) {
      this.map = map;
      map?.Draw();
    }
  }

  class InfoWindow {
    constructor() {
      this.content = '';
      this.anchor = null;
      this.isOpen = false;
      record.infoWindows.push(this);
      Log('InfoWindow');
    }
    setContent(content) {
      Log('InfoWindow.setContent', { content });
      this.content = content;
    }
    open(map, anchor) {
      Log('InfoWindow.open', { marker: record.markers.indexOf(anchor) });
      this.anchor = anchor;
      this.isOpen = true;
      map.Draw();
    }
  }

  class StyledMapType {
    constructor(styles, options = {}) {
      if (!Array.isArray(styles)) {
        throw new TypeError('StyledMapType needs an array of styles');
      }
      this.styles = styles;
      this.name = options.name;
      Log('StyledMapType', { name: options.name });
    }
  }

  class Polyline {
    constructor(options = {}) {
      this.options = options;
      this.path = (options.path ?? []).map((p) => ToPoint(p, 'Polyline path'));
      this.map = null;
      record.polylines.push(this);
      Log('Polyline', { ...options, path: this.path });
    }
    setMap(map) {
      Log('Polyline.setMap');
      this.map = map;
      map?.Draw();
    }
  }

  const Enum = window.__standInEnum;
  window.google = {
    maps: {
      Map, LatLng, LatLngBounds, Marker, InfoWindow, StyledMapType, Polyline,
      event,
      MapTypeId: Enum('google.maps.MapTypeId', {
        HYBRID: 'hybrid', ROADMAP: 'roadmap', SATELLITE: 'satellite',
        TERRAIN: 'terrain',
      }),
      MapTypeControlStyle: Enum('google.maps.MapTypeControlStyle', {
        DEFAULT: 'DEFAULT', DROPDOWN_MENU: 'DROPDOWN_MENU',
        HORIZONTAL_BAR: 'HORIZONTAL_BAR',
      }),
      ControlPosition: Enum('google.maps.ControlPosition', Object.fromEntries(
        ['TOP_LEFT', 'TOP_CENTER', 'TOP_RIGHT', 'LEFT_CENTER', 'RIGHT_CENTER',
         'BOTTOM_LEFT', 'BOTTOM_CENTER', 'BOTTOM_RIGHT'].map((n) => [n, n]))),
    },
  };

  // What the tests read: plain data only.
  record.Snapshot = () => {
    const map = record.maps[0];
    const options = map?.options ?? {};
    const control = options.mapTypeControlOptions;
    return {
      loader: record.loader,
      drawn: record.drawn,
      failed: record.failed,
      mapCount: record.maps.length,
      mapElementId: map?.element.id,
      initialMapTypeId: options.mapTypeId,
      mapTypeId: map?.mapTypeId,
      mapTypeControl: control && {
        mapTypeIds: control.mapTypeIds, style: control.style,
        position: control.position },
      mapTypes: record.mapTypes,
      view: map?.view,
      markers: record.markers.map((m) => ({
        ...m.position, icon: m.icon, onMap: m.map === map })),
      polylines: record.polylines.map((l) => ({
        path: l.path, color: l.options.strokeColor,
        opacity: l.options.strokeOpacity, weight: l.options.strokeWeight,
        geodesic: l.options.geodesic, onMap: l.map === map })),
      calls: record.calls.map((c) => c.name),
    };
  };

  window.__standInLoad(record);
})();
