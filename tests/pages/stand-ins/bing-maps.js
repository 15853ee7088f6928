// Stand-in for the Bing Maps control (Microsoft.Maps): the parts the Bing page
// calls, recording every call in window.__standIn and drawing the map with
// __standInCanvas.
(() => {
  const record = {
    provider: 'bing',
    calls: [],
    maps: [],
    fromEdges: [],
    infoboxes: [],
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

  class Location {
    constructor(latitude, longitude) {
      this.latitude = RequireNumber(latitude, 'Location latitude');
      this.longitude = RequireNumber(longitude, 'Location longitude');
      Log('Location', { latitude, longitude });
    }
  }

  const Point = (location) => ({
    lat: location.latitude, lng: location.longitude });

  class LocationRect {
    constructor(center, width, height) {
      if (!(center instanceof Location)) {
        throw new TypeError('LocationRect needs a Location as its centre');
      }
      this.center = center;
      this.width = RequireNumber(width, 'LocationRect width');
      this.height = RequireNumber(height, 'LocationRect height');
    }
    getNorth() { return this.center.latitude + this.height / 2; }
    getSouth() { return this.center.latitude - this.height / 2; }
    getEast() { return this.center.longitude + this.width / 2; }
    getWest() { return this.center.longitude - this.width / 2; }
  }
  // A plain function, so that "new LocationRect.fromEdges(...)" works as it
  // does with the real control.
  LocationRect.fromEdges = function fromEdges(north, west, south, east) {
    for (const [name, value] of Object.entries({ north, west, south, east })) {
      RequireNumber(value, `LocationRect.fromEdges ${name}`);
    }
    Log('LocationRect.fromEdges', { north, west, south, east });
    record.fromEdges.push({ north, west, south, east });
    return new LocationRect(
      new Location((north + south) / 2, (east + west) / 2),
      east - west, north - south);
  };

  const handlers = new WeakMap();
  const Events = {
    addHandler(target, eventName, handler) {
      if (typeof handler !== 'function') {
        throw new TypeError('Events.addHandler needs a function');
      }
      Log('Events.addHandler', { eventName });
      if (!handlers.has(target)) handlers.set(target, []);
      handlers.get(target).push({ eventName, handler });
    },
    invoke(target, eventName, args) {
      for (const entry of handlers.get(target) ?? []) {
        if (entry.eventName === eventName) entry.handler(args);
      }
    },
  };

  const kMapTypes = [
    'aerial', 'birdseye', 'canvasDark', 'canvasLight', 'grayscale', 'mercator',
    'ordnanceSurvey', 'road', 'streetside', 'customMapStyle'];
  const MapTypeId = window.__standInEnum(
    'Microsoft.Maps.MapTypeId',
    Object.fromEntries(kMapTypes.map((name) => [name, name])));

  class Pushpin {
    constructor(location, options = {}) {
      if (!(location instanceof Location)) {
        throw new TypeError('Pushpin needs a Location');
      }
      this.location = location;
      this.options = options;
      this.metadata = undefined;
      Log('Pushpin', { ...Point(location), icon: options.icon });
    }
    getLocation() { return this.location; }
  }

  class Polyline {
    constructor(locations, options = {}) {
      if (!Array.isArray(locations) ||
          !locations.every((l) => l instanceof Location)) {
        throw new TypeError('Polyline needs an array of Locations');
      }
      this.locations = locations;
      this.options = options;
      Log('Polyline', { path: locations.map(Point), ...options });
    }
  }

  class EntityCollection {
    constructor(map) {
      this.map = map;
      this.items = [];
    }
    push(entity) {
      if (!(entity instanceof Pushpin || entity instanceof Polyline)) {
        throw new TypeError('entities.push takes a Pushpin or a Polyline');
      }
      Log('entities.push', { kind: entity.constructor.name });
      this.items.push(entity);
      this.map.Draw();
    }
    getLength() { return this.items.length; }
    get(index) { return this.items[index]; }
  }

  class Map {
    constructor(target, options = {}) {
      const element =
        typeof target === 'string' ? document.querySelector(target) : target;
      if (!(element instanceof HTMLElement)) {
        throw new TypeError(`Map: no element ${String(target)} in the page`);
      }
      if (!(options.bounds instanceof LocationRect)) {
        throw new TypeError('Map: the bounds are not a LocationRect');
      }
      for (const type of options.supportedMapTypes ?? []) {
        if (type === undefined) throw new TypeError('Map: unknown map type');
      }
      this.element = element;
      this.options = options;
      this.entities = new EntityCollection(this);
      record.maps.push(this);
      Log('Map', { target: String(target), mapTypeId: options.mapTypeId });
      this.Draw();
    }
    getCenter() { return this.options.bounds.center; }
    Draw() {
      const bounds = this.options.bounds;
      const pins = this.entities.items.filter((e) => e instanceof Pushpin);
      const open = record.infoboxes.find(
        (box) => box.map === this && box.options.visible);
      window.__standInCanvas.draw(this.element, {
        label: `Bing stand-in: ${this.options.mapTypeId}`,
        view: { north: bounds.getNorth(), south: bounds.getSouth(),
                east: bounds.getEast(), west: bounds.getWest() },
        markers: pins.map((pin) => ({
          ...Point(pin.location), icon: pin.options.icon,
          onClick: () => Events.invoke(pin, 'click', {
            eventName: 'click', target: pin, targetType: 'pushpin' }),
        })),
        polylines: this.entities.items
          .filter((e) => e instanceof Polyline)
          .map((line) => ({ points: line.locations.map(Point),
                            color: line.options.strokeColor,
                            weight: line.options.strokeThickness })),
        // Like the real info box, title and description are taken as HTML.
        info: open ? { ...Point(open.options.location),
                       titleHtml: open.options.title ?? '',
                       bodyHtml: open.options.description ?? '' } : null,
      });
    }
  }

  class Infobox {
    constructor(location, options = {}) {
      if (!(location instanceof Location)) {
        throw new TypeError('Infobox needs a Location');
      }
      this.options = { ...options, location };
      this.map = null;
      record.infoboxes.push(this);
      Log('Infobox', options);
    }
    setMap(map) {
      Log('Infobox.setMap');
      this.map = map;
      map.Draw();
    }
    setOptions(options) {
      if (options.location && !(options.location instanceof Location)) {
        throw new TypeError('Infobox.setOptions: location is not a Location');
      }
      Log('Infobox.setOptions', { ...options, location: undefined });
      Object.assign(this.options, options);
      this.map?.Draw();
    }
  }

  window.Microsoft = {
    Maps: { Map, Location, LocationRect, Pushpin, Infobox, Polyline, Events,
            MapTypeId },
  };

  // What the tests read: plain data only.
  record.Snapshot = () => {
    const map = record.maps[0];
    const options = map?.options ?? {};
    const items = map?.entities.items ?? [];
    const box = record.infoboxes[0];
    return {
      loader: record.loader,
      drawn: record.drawn,
      failed: record.failed,
      mapCount: record.maps.length,
      mapElementId: map?.element.id,
      mapTypeId: options.mapTypeId,
      supportedMapTypes: options.supportedMapTypes,
      disableStreetside: options.disableStreetside,
      customMapStyle: options.customMapStyle,
      fromEdges: record.fromEdges,
      markers: items.filter((e) => e instanceof Pushpin).map((pin) => ({
        ...Point(pin.location), icon: pin.options.icon,
        title: pin.metadata?.title })),
      polylines: items.filter((e) => e instanceof Polyline).map((line) => ({
        path: line.locations.map(Point), color: line.options.strokeColor,
        weight: line.options.strokeThickness })),
      entityKinds: items.map((e) => e.constructor.name),
      infobox: box && {
        visible: box.options.visible, maxWidth: box.options.maxWidth,
        maxHeight: box.options.maxHeight, onMap: box.map === map },
      calls: record.calls.map((c) => c.name),
    };
  };

  window.__standInLoad(record);
})();
