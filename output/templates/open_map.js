// The Open map's script: reads the photo columns, has them clustered (by the
// index of templates/open_map_cluster.js, or a grid until it is built), draws
// only what is in view, and runs the popups, the gallery of a place, the photo
// viewer and the date filter. Settings (TILES, ICON, SHOW_PATH, THUMBS, and
// TRACK and GROUPS when the page has them) come from the script element
// before this one.
(function () {
  'use strict';

  // The columns, one entry a photo in the page's order: latitude and
  // longitude in millionths of a degree, altitude in centimetres (or null),
  // date-time taken as the number YYYYMMDDhhmmss (0: none), the camera's
  // index in `cams`, the shown name (0: see Name), the photo's address
  // relative to the page (percent encoded), its thumbnail's name ('' for
  // none: the photo itself is shown) and, with GROUPS, its group.
  var D = JSON.parse(document.getElementById('photos').textContent);
  var EMBEDDED = JSON.parse(document.getElementById('thumbnails').textContent);
  var N = D.p.length;
  var lat = new Float64Array(N), lng = new Float64Array(N);
  // The map ends at 85° north and south (Web Mercator): a photo beyond is
  // drawn at the edge (drawLat) and its popup says so.
  var kEdge = 85;
  var drawLat = new Float64Array(N);
  for (var k = 0; k < N; k++) {
    lat[k] = D.lat[k] / 1e6; lng[k] = D.lng[k] / 1e6;
    drawLat[k] = Math.max(-kEdge, Math.min(kEdge, lat[k]));
  }
  var decoder = document.createElement('textarea');
  // Camera names arrive with markup references; they are shown as text.
  var cams = D.cams.map(function (c) { decoder.innerHTML = c; return decoder.value; });

  // ---- Texts of a photo ----------------------------------------------------
  var names = new Array(N);
  // The shown name the program wrote (bytes that are no UTF-8 as \xHH, so
  // that two files never look alike), its markup references read; 0 where
  // it is the photo's address less its extension.
  function Name(i) {
    if (names[i] !== undefined) return names[i];
    if (D.n[i] === 0) return (names[i] = D.p[i].slice(0, D.p[i].lastIndexOf('.')));
    decoder.innerHTML = D.n[i];
    return (names[i] = decoder.value);
  }
  function Pad(n) { return (n < 10 ? '0' : '') + n; }
  function DateTime(i) {
    var t = D.t[i];
    if (!t) return '';
    var s = String(t);
    return s.substr(0, 4) + '-' + s.substr(4, 2) + '-' + s.substr(6, 2) + ' ' +
      s.substr(8, 2) + ':' + s.substr(10, 2) + ':' + s.substr(12, 2);
  }
  function Thumbnail(i) {
    if (EMBEDDED.length) return 'data:image/jpeg;base64,' + EMBEDDED[i];
    return D.th[i] ? THUMBS + D.th[i] + '.jpg' : D.p[i];
  }
  function El(tag, attributes, text) {
    var e = document.createElement(tag);
    for (var a in attributes) e.setAttribute(a, attributes[a]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // ---- The map -------------------------------------------------------------
  var map = L.map('map', { zoomControl: true });
  var layers = {};
  var offline = document.getElementById('offline');
  TILES.forEach(function (t, i) {
    var layer = L.tileLayer(t[1], t[2]);
    layer.on('tileerror', function () { offline.hidden = false; });
    layer.on('tileload', function () { offline.hidden = true; });
    layers[t[0]] = layer;
    if (i === 0) layer.addTo(map);
  });
  if (TILES.length > 1) L.control.layers(layers, null, { collapsed: true }).addTo(map);
  if (navigator.onLine === false) offline.hidden = false;
  L.control.scale().addTo(map);
  var icon = L.icon(ICON);
  // Markers in groups (a geotag preview's statuses) take their group's icon.
  var groups = typeof GROUPS !== 'undefined' && D.g ? GROUPS : null;
  var groupIcons = groups ? groups.map(function (g) { return L.icon(g.icon); }) : null;
  function IconOf(i) { return groupIcons ? groupIcons[D.g[i]] : icon; }

  // ---- The track -----------------------------------------------------------
  // A GPS track's lines (TRACK), under the markers.
  var track = null;
  if (typeof TRACK !== 'undefined' && TRACK.length) {
    track = L.featureGroup(TRACK.map(function (line) {
      var points = new Array(line.length / 2);
      for (var j = 0; j < line.length; j += 2) points[j / 2] = [line[j] / 1e7, line[j + 1] / 1e7];
      return L.polyline(points, { color: '#1f6fd1', weight: 3, opacity: 0.85, interactive: false });
    })).addTo(map);
  }
  if (groups) {
    var legend = L.control({ position: 'bottomright' });
    legend.onAdd = function () {
      var counts = groups.map(function () { return 0; });
      for (var i = 0; i < N; i++) counts[D.g[i]]++;
      var box = El('div', { class: 'legend', id: 'legend' });
      groups.forEach(function (g, k) {
        if (!counts[k]) return;
        var row = El('div');
        row.appendChild(El('img', { src: g.icon.iconUrl, alt: '' }));
        row.appendChild(document.createTextNode(' ' + g.name + ': ' + counts[k]));
        box.appendChild(row);
      });
      return box;
    };
    legend.addTo(map);
  }

  // ---- Clustering ----------------------------------------------------------
  // The clustering index (templates/open_map_cluster.js) answers through
  // here; a request names the function that takes its answer.
  var asked = new Map(), asks = 0;
  var indexReady = false;  // the index holds the shown photos
  OpenMapClusters.answer = function (m) {
    if (m.type === 'full') { if (m.gen === gen) indexReady = true; return; }
    var then = asked.get(m.ask);
    asked.delete(m.ask);
    if (then) then(m);
  };
  // Moved into the page after a worker failed: the index is built again here.
  OpenMapClusters.restart = function () { if (lastLoad) OpenMapClusters.post(lastLoad); };
  // The markers drawn answer the latest view asked for (an answer may come at
  // once, from the page, or later, from the worker).
  function Ask(m, then) {
    m.ask = ++asks;
    asked.set(m.ask, then);
    if (then === Render) drawAsk = m.ask;
    OpenMapClusters.post(m);
  }

  // Until the index is built, the photos in view are counted into a grid of
  // cells 60 pixels wide, one pass over the shown photos. Positions in pixels
  // of the whole world at zoom 0 (256 wide), computed once.
  var kCell = 60;
  function WorldX(lng) { return (lng + 180) / 360 * 256; }
  function WorldY(lat) {
    var sin = Math.min(Math.max(Math.sin(lat * Math.PI / 180), -0.9999), 0.9999);
    return (0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)) * 256;
  }
  // The same, written out: this loop runs once over every photo before the
  // first markers, before the compiler has made it fast.
  var worldX = new Float64Array(N), worldY = new Float64Array(N);
  for (var w = 0; w < N; w++) {
    var sin = Math.min(Math.max(Math.sin(drawLat[w] * Math.PI / 180), -0.9999), 0.9999);
    worldX[w] = (lng[w] + 180) / 360 * 256;
    worldY[w] = (0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)) * 256;
  }
  function Cell(i, scale) {
    return Math.floor(worldX[i] * scale) * 1e7 + Math.floor(worldY[i] * scale);
  }
  // A cell's count, position sums and first photo in flat typed arrays over
  // the cells of the view: the pass allocates nothing a photo (it runs on
  // every move until the index is there, 100,000 photos at a time).
  function GridRows(view) {
    var scale = Math.pow(2, view.zoom) / kCell;
    var b = view.bounds, west = b.getWest(), east = b.getEast();
    var south = b.getSouth(), north = b.getNorth();
    var x0 = Math.floor(WorldX(west) * scale), y0 = Math.floor(WorldY(north) * scale);
    var cols = Math.floor(WorldX(east) * scale) - x0 + 1;
    var lines = Math.floor(WorldY(south) * scale) - y0 + 1;
    var cells = cols * lines;
    var count = new Int32Array(cells), first = new Int32Array(cells);
    var sumX = new Float64Array(cells), sumY = new Float64Array(cells);
    var used = 0;
    for (var q = 0; q < shown.length; q++) {
      var i = shown[q], y = drawLat[i], x = lng[i];
      if (y < south || y > north || x < west || x > east) continue;
      var cx = Math.floor(worldX[i] * scale) - x0, cy = Math.floor(worldY[i] * scale) - y0;
      if (cx < 0) cx = 0; else if (cx >= cols) cx = cols - 1;
      if (cy < 0) cy = 0; else if (cy >= lines) cy = lines - 1;
      var c = cy * cols + cx;
      if (count[c]++ === 0) { first[c] = q; used++; }
      sumX[c] += x;
      sumY[c] += y;
    }
    var rows = new Float64Array(used * 4);
    for (var k = 0, r = 0; k < cells; k++) {
      var n = count[k];
      if (!n) continue;
      rows[r] = n;
      rows[r + 1] = sumX[k] / n;
      rows[r + 2] = sumY[k] / n;
      // A cell's id is its place in the world's grid at this zoom.
      rows[r + 3] = n > 1 ? (x0 + k % cols) * 1e7 + (y0 + Math.floor(k / cols)) : first[k];
      r += 4;
    }
    return rows;
  }
  function GridLeaves(id, zoom) {
    var scale = Math.pow(2, zoom) / kCell, leaves = [];
    for (var q = 0; q < shown.length; q++) if (Cell(shown[q], scale) === id) leaves.push(q);
    return leaves;
  }

  // ---- What is shown: the photos in the date range, their distances --------
  var shown = new Int32Array(0);   // photo indexes in page order
  var distance = new Float64Array(N);  // running metres along the shown photos
  var gen = 0;                     // which set of shown photos the index holds
  var lastLoad = null;
  function PostLoad() {
    if (lastLoad.posted) return;
    lastLoad.posted = true;
    OpenMapClusters.post(lastLoad);
  }
  var route = null;
  // Whole metres on a sphere of 6371.071 km, as the other pages count them.
  function Haversine(i, j) {
    var R = 1000 * 6371.071, rlat1 = lat[i] * (Math.PI / 180), rlat2 = lat[j] * (Math.PI / 180);
    var difflat = rlat2 - rlat1, difflon = (lng[j] - lng[i]) * (Math.PI / 180);
    var d = 2 * R * Math.asin(Math.sqrt(Math.sin(difflat / 2) * Math.sin(difflat / 2) +
      Math.cos(rlat1) * Math.cos(rlat2) * Math.sin(difflon / 2) * Math.sin(difflon / 2)));
    return parseInt(d);
  }
  function Show(list) {
    shown = list;
    var total = 0;
    for (var s = 0; s < list.length; s++) {
      if (s > 0) total += Haversine(list[s - 1], list[s]);
      distance[list[s]] = total;
    }
    if (route) { map.removeLayer(route); route = null; }
    if (SHOW_PATH && list.length) {
      var line = new Array(list.length);
      for (var r = 0; r < list.length; r++) line[r] = [drawLat[list[r]], lng[list[r]]];
      route = L.polyline(line, { color: '#ff0000', weight: 3, interactive: false }).addTo(map);
    }
    window.openMap.route = route;
    window.openMap.shown = shown;
    CloseGallery();
    map.closePopup();
    UpdateCount();
    gen++;
    indexReady = false;
    var xy = new Float64Array(2 * list.length);
    for (var q = 0; q < list.length; q++) { xy[2 * q] = lng[list[q]]; xy[2 * q + 1] = drawLat[list[q]]; }
    lastLoad = { type: 'load', gen: gen, xy: xy };
    // A worker's first index waits until the first markers are painted, so
    // that it does not slow them; in the page the index comes at once.
    if (!firstDrawn || OpenMapClusters.atOnce) PostLoad();
    Draw(true);
  }

  // ---- Markers in view -----------------------------------------------------
  // Keyed by cluster id or photo, so that panning keeps what stays in view.
  var drawn = new Map();
  var drawAsk = 0;
  var markerLayer = L.layerGroup().addTo(map);
  // Enter and Space on a focused marker or cluster open it, as a click does.
  function OpenOnKeys(m) {
    m.on('add', function () {
      var el = m.getElement();
      if (!el || el.openOnKeys) return;
      el.openOnKeys = true;
      el.addEventListener('keydown', function (e) {
        if (e.key !== 'Enter' && e.key !== ' ') return;
        e.preventDefault();
        m.fire('click');
      });
    });
    return m;
  }
  function ClusterIcon(count, stack) {
    var size = count < 10 ? 30 : count < 100 ? 36 : count < 1000 ? 42 : 50;
    return L.divIcon({ html: String(count), className: 'photo-cluster' + (stack ? ' stack' : ''),
                       iconSize: [size, size] });
  }
  function View() {
    var b = map.getBounds().pad(0.2);
    var west = b.getWest(), east = b.getEast();
    if (east - west >= 360) { west = -180; east = 180; }
    var south = Math.max(b.getSouth(), -85), north = Math.min(b.getNorth(), 85);
    return { bbox: [west, south, east, north], zoom: Math.round(map.getZoom()),
             bounds: L.latLngBounds([south, west], [north, east]) };
  }
  function Draw(reset) {
    if (reset) { markerLayer.clearLayers(); drawn = new Map(); }
    if (!map._loaded || !lastLoad) return;
    var view = View();
    if (indexReady) {
      Ask({ type: 'clusters', gen: gen, bbox: view.bbox, zoom: view.zoom }, Render);
    } else {
      drawAsk = ++asks;
      Render({ ask: drawAsk, gen: gen, rows: GridRows(view), grid: view.zoom });
    }
  }
  var firstDrawn = null;
  var kSliceMs = 20;
  function Render(answer) {
    if (answer.ask !== drawAsk || answer.gen !== gen || !answer.rows) return;
    var rows = answer.rows, mine = gen, grid = answer.grid;
    var kind = grid === undefined ? 'c' : 'g' + grid + ':';
    // Photos at the very same place stay one stack at every zoom.
    var places = new Map();
    var wanted = [];
    for (var r = 0; r < rows.length; r += 4) {
      if (rows[r] > 1) { wanted.push(r); continue; }
      var at = rows[r + 1] + ',' + rows[r + 2];
      var place = places.get(at);
      if (place) place.push(rows[r + 3]); else { places.set(at, [rows[r + 3]]); wanted.push(at); }
    }
    // Markers are made a slice at a time, so that the page answers input
    // while a view of hundreds of clusters is drawn.
    var next = new Map(), k = 0, from = drawn;
    function Make(w) {
      var name, make;
      if (typeof w === 'string') {
        var group = places.get(w);
        if (group.length === 1) {
          var i = shown[group[0]];
          name = 'p' + i;
          make = function () {
            var m = L.marker([drawLat[i], lng[i]], { icon: IconOf(i), title: Name(i), alt: Name(i) });
            m.on('click', function () { ShowPopup(i); });
            return OpenOnKeys(m);
          };
        } else {
          var members = group.sort(function (a, b) { return a - b; });
          name = 'x' + members[0] + ':' + members.length;
          make = function () {
            var first = shown[members[0]];
            var m = L.marker([drawLat[first], lng[first]], {
              icon: ClusterIcon(members.length, true),
              title: members.length + ' photos at this place' });
            m.on('click', function () { OpenGallery(members.map(function (s) { return shown[s]; }), null); });
            return OpenOnKeys(m);
          };
        }
      } else {
        var id = rows[w + 3], count = rows[w], x = rows[w + 1], y = rows[w + 2];
        name = kind + id;
        make = function () {
          var m = L.marker([y, x], { icon: ClusterIcon(count, false), title: count + ' photos' });
          m.on('click', function () { OpenCluster(mine, grid, id); });
          return OpenOnKeys(m);
        };
      }
      var marker = drawn.get(name);
      if (marker) drawn.delete(name);
      else { marker = make(); markerLayer.addLayer(marker); }
      next.set(name, marker);
    }
    var gone = null, g = 0;
    function Slice() {
      var until = performance.now() + kSliceMs;
      if (!gone) {
        if (answer.ask !== drawAsk) {
          // A newer view is being drawn from the same markers: it takes what
          // this one made too. Once it is done (or the markers were cleared),
          // they go.
          if (drawn === from) next.forEach(function (marker, name) { drawn.set(name, marker); });
          else next.forEach(function (marker) { markerLayer.removeLayer(marker); });
          return;
        }
        while (k < wanted.length && performance.now() < until) Make(wanted[k++]);
        if (k < wanted.length) { setTimeout(Slice, 0); return; }
        // The view is whole: what it did not take goes, a slice at a time
        // too (a newer view no longer takes these).
        gone = Array.from(drawn.values());
        drawn = next;
      }
      while (g < gone.length && performance.now() < until) markerLayer.removeLayer(gone[g++]);
      if (g < gone.length) { setTimeout(Slice, 0); return; }
      if (firstDrawn) { var f = firstDrawn; firstDrawn = null; f(); }
      Settled();
    }
    Slice();
  }
  map.on('moveend', function () { moving = false; Draw(false); });
  // A worker builds its index while the map stands still: while the user
  // moves it and its markers are drawn, the page wants both cores (the
  // compositor and the tiles take the second), so the build pauses and goes
  // on once the markers of a view are drawn and the map has not moved for a
  // moment.
  var kStillMs = 300;
  var held = false, moving = false, stillTimer = 0;
  map.on('movestart', function () {
    moving = true;
    clearTimeout(stillTimer);
    if (held || OpenMapClusters.atOnce || !lastLoad || !lastLoad.posted) return;
    held = true;
    OpenMapClusters.post({ type: 'pause' });
  });
  function Settled() {
    clearTimeout(stillTimer);
    if (!held || moving) return;
    stillTimer = setTimeout(function () {
      held = false;
      OpenMapClusters.post({ type: 'resume' });
    }, kStillMs);
  }

  // ---- Popup of one photo --------------------------------------------------
  var popup = L.popup({ maxWidth: 280, minWidth: 200 });
  function Line(box, label, value, bold) {
    box.appendChild(document.createTextNode(label));
    box.appendChild(bold ? El('b', {}, value) : document.createTextNode(value));
    box.appendChild(El('br'));
  }
  function ShowPopup(i) {
    var box = El('div', { class: 'photo-popup' });
    var link = El('a', { href: D.p[i], target: '_blank', title: 'Open the photo' });
    var img = El('img', { src: Thumbnail(i), alt: Name(i), width: 256 });
    img.removeAttribute('width');
    link.appendChild(img);
    box.appendChild(link);
    box.appendChild(El('b', {}, Name(i)));
    box.appendChild(El('br'));
    if (groups) Line(box, 'Status: ', groups[D.g[i]].name, true);
    Line(box, 'Camera: ', cams[D.cam[i]], false);
    Line(box, 'Date-time: ', DateTime(i), false);
    Line(box, 'Latitude: ', String(lat[i]), true);
    if (drawLat[i] !== lat[i]) box.appendChild(El('div', { class: 'edge' }, 'Drawn at the map\'s edge: the map ends at ' + kEdge + '\u00b0.'));
    Line(box, 'Longitude: ', String(lng[i]), true);
    Line(box, 'Altitude: ', D.alt[i] === null ? '---' : D.alt[i] / 100 + ' m', true);
    box.appendChild(document.createTextNode('Distance: '));
    box.appendChild(El('b', {}, (Math.round(distance[i]) / 1000).toFixed(3) + ' km'));
    popup.row = i;
    popup.setLatLng([drawLat[i], lng[i]]).setContent(box).openOn(map);
    img.onload = function () { popup.update(); };
  }

  // ---- Gallery of a place --------------------------------------------------
  var gallery = document.getElementById('gallery');
  var list = document.getElementById('gallery-list');
  var rows = document.getElementById('gallery-rows');
  var kRow = 72;
  var members = [];     // photo indexes in shown order
  var selected = 0;
  var galleryBounds = null;
  // A cluster of the grid (drawn at that zoom) or of the index.
  function OpenCluster(clusterGen, grid, id) {
    if (clusterGen !== gen) return;
    function Open(order) { OpenGallery(Array.from(order, function (s) { return shown[s]; }), id); }
    if (grid !== undefined) { Open(GridLeaves(id, grid)); return; }
    Ask({ type: 'leaves', gen: clusterGen, id: id }, function (answer) {
      if (answer.gen === gen && clusterGen === gen && answer.leaves) Open(answer.leaves);
    });
  }
  function OpenGallery(photos, clusterId) {
    members = photos;
    selected = 0;
    map.closePopup();
    var bounds = L.latLngBounds([]);
    photos.forEach(function (i) { bounds.extend([drawLat[i], lng[i]]); });
    galleryBounds = bounds;
    document.getElementById('gallery-zoom').hidden = bounds.getNorthEast().equals(bounds.getSouthWest());
    document.getElementById('gallery-count').textContent =
      photos.length + (photos.length === 1 ? ' photo' : ' photos');
    rows.style.height = photos.length * kRow + 'px';
    gallery.hidden = false;
    list.scrollTop = 0;
    RenderRows();
    list.focus();
    window.openMap.galleryCluster = clusterId;
  }
  function CloseGallery() {
    if (gallery.hidden) return;
    CloseViewer();
    gallery.hidden = true;
    members = [];
    map.getContainer().focus();
  }
  // Only the rows in view (and a few around) exist, whatever the count.
  function RenderRows() {
    var first = Math.max(0, Math.floor(list.scrollTop / kRow) - 5);
    var last = Math.min(members.length, Math.ceil((list.scrollTop + list.clientHeight) / kRow) + 5);
    rows.textContent = '';
    for (var r = first; r < last; r++) {
      var i = members[r];
      var row = El('div', { class: 'gallery-row' + (r === selected ? ' selected' : ''),
                            role: 'option', 'aria-selected': String(r === selected),
                            'data-row': String(r) });
      row.style.top = r * kRow + 'px';
      row.appendChild(El('img', { src: Thumbnail(i), alt: '', loading: 'lazy' }));
      var text = El('div');
      text.appendChild(El('b', {}, Name(i)));
      text.appendChild(El('small', {}, DateTime(i) || 'no date'));
      row.appendChild(text);
      rows.appendChild(row);
    }
  }
  list.addEventListener('scroll', RenderRows);
  rows.addEventListener('click', function (e) {
    var row = e.target.closest('.gallery-row');
    if (!row) return;
    Select(Number(row.getAttribute('data-row')));
    OpenViewer();
  });
  function Select(r) {
    selected = Math.max(0, Math.min(members.length - 1, r));
    var top = selected * kRow;
    if (top < list.scrollTop) list.scrollTop = top;
    else if (top + kRow > list.scrollTop + list.clientHeight) list.scrollTop = top + kRow - list.clientHeight;
    RenderRows();
    if (!viewer.hidden) ShowInViewer();
  }
  document.getElementById('gallery-close').addEventListener('click', CloseGallery);
  document.getElementById('gallery-zoom').addEventListener('click', function () {
    if (galleryBounds) map.fitBounds(galleryBounds, { padding: [30, 30] });
  });

  // ---- The photo large -----------------------------------------------------
  var viewer = document.getElementById('viewer');
  var viewerImage = document.getElementById('viewer-image');
  function OpenViewer() { viewer.hidden = false; ShowInViewer(); document.getElementById('viewer-next').focus(); }
  function CloseViewer() { if (viewer.hidden) return; viewer.hidden = true; viewerImage.removeAttribute('src'); list.focus(); }
  function ShowInViewer() {
    var i = members[selected];
    viewerImage.src = D.p[i];
    viewerImage.alt = Name(i);
    document.getElementById('viewer-caption').textContent =
      Name(i) + (D.t[i] ? '  ' + DateTime(i) : '') + '  (' + (selected + 1) + ' of ' + members.length + ')';
  }
  document.getElementById('viewer-prev').addEventListener('click', function () { Select(selected - 1); });
  document.getElementById('viewer-next').addEventListener('click', function () { Select(selected + 1); });
  document.getElementById('viewer-close').addEventListener('click', CloseViewer);
  document.addEventListener('keydown', function (e) {
    if (gallery.hidden) return;
    var page = Math.max(1, Math.floor(list.clientHeight / kRow));
    var step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1,
                 PageDown: page, PageUp: -page }[e.key];
    if (e.key === 'Escape') { if (!viewer.hidden) CloseViewer(); else CloseGallery(); }
    else if (step) Select(selected + step);
    else if (e.key === 'Home') Select(0);
    else if (e.key === 'End') Select(members.length - 1);
    else if (e.key === 'Enter' && viewer.hidden && document.activeElement === list) OpenViewer();
    else return;
    e.preventDefault();
    e.stopPropagation();
  }, true);

  // ---- Dates ---------------------------------------------------------------
  // "2024-05-06" as 20240506000000 (from) or 20240506235959 (to).
  function DateNumber(text, end) {
    var m = /^(\d{4})-(\d\d)-(\d\d)$/.exec(text || '');
    if (!m) return null;
    return Number(m[1] + m[2] + m[3]) * 1e6 + (end ? 235959 : 0);
  }
  var dates = L.control({ position: 'topleft' });
  var fromInput, toInput, countLine;
  dates.onAdd = function () {
    var box = El('details', { class: 'dates' });
    var summary = El('summary');
    countLine = El('span', { id: 'shown-count' });
    summary.appendChild(countLine);
    box.appendChild(summary);
    var from = El('label', {}, 'From ');
    fromInput = El('input', { type: 'date', id: 'date-from' });
    from.appendChild(fromInput);
    var to = El('label', {}, 'To ');
    toInput = El('input', { type: 'date', id: 'date-to' });
    to.appendChild(toInput);
    box.appendChild(from);
    box.appendChild(to);
    var buttons = El('div', { class: 'buttons' });
    var all = El('button', { type: 'button', id: 'date-all' }, 'All dates');
    var fit = El('button', { type: 'button', id: 'fit-shown' }, 'Fit map to shown');
    buttons.appendChild(all);
    buttons.appendChild(document.createTextNode(' '));
    buttons.appendChild(fit);
    box.appendChild(buttons);
    box.appendChild(YearList());
    fromInput.addEventListener('change', ApplyDates);
    toInput.addEventListener('change', ApplyDates);
    all.addEventListener('click', function () { SetDates('', ''); });
    fit.addEventListener('click', FitShown);
    L.DomEvent.disableClickPropagation(box);
    L.DomEvent.disableScrollPropagation(box);
    return box;
  };
  // Counts by year and, under each year, by month; a click sets the range.
  function YearList() {
    var years = new Map(), undated = 0;
    for (var i = 0; i < N; i++) {
      var t = D.t[i];
      if (!t) { undated++; continue; }
      var y = Math.floor(t / 1e10), m = Math.floor(t / 1e8) % 100;
      var year = years.get(y) || { count: 0, months: new Map() };
      year.count++;
      year.months.set(m, (year.months.get(m) || 0) + 1);
      years.set(y, year);
    }
    var most = 1;
    years.forEach(function (y) { most = Math.max(most, y.count); });
    var box = El('div', { class: 'years' });
    Array.from(years.keys()).sort().forEach(function (y) {
      var year = years.get(y);
      var button = El('button', { type: 'button', 'data-year': String(y),
                                  title: 'Show ' + y }, y + ': ' + year.count);
      var bar = El('span', { class: 'bar' });
      bar.style.width = Math.max(1, Math.round(80 * year.count / most)) + 'px';
      button.appendChild(bar);
      button.addEventListener('click', function () {
        SetDates(y + '-01-01', y + '-12-31');
        box.querySelectorAll('.month').forEach(function (b) {
          b.hidden = b.getAttribute('data-year') !== String(y);
        });
      });
      box.appendChild(button);
      Array.from(year.months.keys()).sort(function (a, b) { return a - b; }).forEach(function (m) {
        var last = new Date(Date.UTC(y, m, 0)).getUTCDate();
        var month = El('button', { type: 'button', class: 'month', 'data-year': String(y),
                                   'data-month': String(m) },
                       y + '-' + Pad(m) + ': ' + year.months.get(m));
        month.hidden = true;
        month.addEventListener('click', function () {
          SetDates(y + '-' + Pad(m) + '-01', y + '-' + Pad(m) + '-' + Pad(last));
        });
        box.appendChild(month);
      });
    });
    if (undated) box.appendChild(El('div', { class: 'undated' }, 'No date: ' + undated));
    return box;
  }
  function SetDates(from, to) {
    fromInput.value = from;
    toInput.value = to;
    ApplyDates();
  }
  // Photos without a date-time are shown only while no date is set.
  function ApplyDates() {
    var from = DateNumber(fromInput.value, false), to = DateNumber(toInput.value, true);
    if (from === null && to === null) { Show(All()); return; }
    var list = [];
    for (var i = 0; i < N; i++) {
      var t = D.t[i];
      if (t && (from === null || t >= from) && (to === null || t <= to)) list.push(i);
    }
    Show(Int32Array.from(list));
  }
  function All() {
    var list = new Int32Array(N);
    for (var i = 0; i < N; i++) list[i] = i;
    return list;
  }
  function UpdateCount() {
    if (countLine) countLine.textContent = shown.length + ' of ' + N + ' photos';
  }
  function FitShown() {
    if (!shown.length && !track) return;
    var bounds = track ? track.getBounds() : L.latLngBounds([]);
    for (var q = 0; q < shown.length; q++) bounds.extend([drawLat[shown[q]], lng[shown[q]]]);
    map.fitBounds(bounds, { padding: [30, 30], maxZoom: 16 });
  }
  dates.addTo(map);

  window.openMap = {
    map: map, layers: layers, popup: popup, ShowPopup: ShowPopup, route: null,
    ready: false, count: N, shown: shown, Name: Name, DateTime: DateTime,
    Thumbnail: Thumbnail, distance: distance, lat: lat, lng: lng, data: D, track: track, drawLat: drawLat,
    OpenGallery: OpenGallery, SetDates: SetDates, FitShown: FitShown,
    drawnMarkers: function () { return drawn; },
    indexed: function () { return indexReady; },
    gallery: function () { return { open: !gallery.hidden, members: members.slice(), selected: selected,
                                     viewer: !viewer.hidden ? members[selected] : null }; },
    indexOf: function (i) { return Array.prototype.indexOf.call(shown, i); }
  };
  shown = All();
  FitShown();
  if (!N && !track) map.setView([0, 0], 2);
  // Ready once, when the first markers have been painted and the page takes
  // input again.
  firstDrawn = function () { requestAnimationFrame(function () {
    setTimeout(function () {
      window.openMap.readyAt = performance.now();
      window.openMap.ready = true;
      // A user who moves the map at once comes first: a worker starts on
      // the index once the map has stood still for a moment.
      if (!OpenMapClusters.atOnce) {
        held = true;
        OpenMapClusters.post({ type: 'pause' });
      }
      PostLoad();
      Settled();
    }, 0);
  }); };
  Show(shown);
})();
