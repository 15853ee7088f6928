// The Open map's clustering index: Supercluster in a worker made from the
// page's own embedded copy, started while the page is still being read, so
// that building the index of 100,000 photos never holds up the map (the page
// draws a grid of the photos in view until the index is there). For a small
// set, or where no worker can be made, the same service runs in the page and
// answers at once. PHOTO_COUNT comes from the page. The page's script sets
// `answer` (and `restart`, called when a failed worker is replaced) and calls
// `post`.
var OpenMapClusters = (function () {
  'use strict';
  // Requests: load (the shown photos as longitude, latitude pairs; answered
  // with 'full' once the index is built), clusters (a view), leaves (a
  // cluster's photos), and pause and resume (of a build under way). `later`
  // runs a function in a later task; without it an index is built at once.
  function ClusterService(reply, later) {
    var gen = -1, index = null;
    var build = null, paused = false, waiting = false;
    // Supercluster's load() a step at a time (the points' tree, then one
    // zoom level after another, from the deepest), so that a worker can stop
    // between steps while the user moves the map and the page needs both
    // cores: the build takes a core for a second or so on a slow machine.
    function Steps(xy) {
      var n = xy.length / 2, points = new Array(n);
      for (var s = 0; s < n; s++) {
        points[s] = { geometry: { coordinates: [xy[2 * s], xy[2 * s + 1]] }, s: s };
      }
      // extent 256 makes the radius screen pixels.
      var sc = new Supercluster({ radius: 60, extent: 256, maxZoom: 17, minPoints: 2 });
      var maxZoom = sc.options.maxZoom, z = maxZoom, tree = null;
      return function () {  // true once the index is whole
        if (!tree) {
          // load() with no zoom levels to cluster: only the points' tree.
          sc.options.minZoom = maxZoom + 1;
          sc.load(points);
          sc.options.minZoom = 0;
          tree = sc.trees[maxZoom + 1];
          return false;
        }
        tree = sc.trees[z] = sc._createTree(sc._cluster(tree, z));
        if (--z >= 0) return false;
        index = sc;
        return true;
      };
    }
    function Step() {
      waiting = false;
      if (!build || paused) return;
      var until = Date.now() + 15;
      while (build && Date.now() < until) {
        if (build()) {
          build = null;
          reply({ type: 'full', gen: gen });
        }
      }
      Continue();
    }
    function Continue() {
      if (!build || paused || waiting) return;
      waiting = true;
      later(Step);
    }
    // Flat rows of four: count (1: a photo), longitude, latitude, cluster id
    // or the photo's place among those shown.
    function Clusters(ask, bbox, zoom) {
      var features = index.getClusters(bbox, zoom);
      var rows = new Float64Array(features.length * 4);
      for (var k = 0; k < features.length; k++) {
        var f = features[k], c = f.geometry.coordinates, p = f.properties;
        var cluster = p && p.cluster;
        rows[4 * k] = cluster ? p.point_count : 1;
        rows[4 * k + 1] = c[0];
        rows[4 * k + 2] = c[1];
        rows[4 * k + 3] = cluster ? p.cluster_id : f.s;
      }
      reply({ ask: ask, gen: gen, rows: rows }, [rows.buffer]);
    }
    return function (m) {
      if (m.type === 'load') {
        gen = m.gen;
        index = null;
        build = Steps(m.xy);
        if (later) { Continue(); return; }
        while (!build()) {}
        build = null;
        reply({ type: 'full', gen: gen });
      } else if (m.type === 'pause') {
        paused = true;
      } else if (m.type === 'resume') {
        paused = false;
        Continue();
      } else if (m.gen !== gen || !index) {
        reply({ ask: m.ask, gen: gen });  // asked of an index since replaced
      } else if (m.type === 'clusters') {
        Clusters(m.ask, m.bbox, m.zoom);
      } else if (m.type === 'leaves') {
        var leaves = Int32Array.from(index.getLeaves(m.id, Infinity),
                                     function (f) { return f.s; }).sort();
        reply({ ask: m.ask, gen: gen, leaves: leaves }, [leaves.buffer]);
      }
    };
  }

  var self = { answer: null, restart: null, post: null, atOnce: false };
  function Deliver(m) { self.answer(m); }
  // In the page a request is answered at once.
  function InPage() {
    self.post = ClusterService(Deliver, null);
    self.atOnce = true;
  }
  // A small set is clustered in the page in a few milliseconds, sooner than
  // a worker could start.
  if (PHOTO_COUNT < 20000) {
    InPage();
    return self;
  }
  try {
    var code = document.getElementById('cluster-script').textContent +
      '\n;var service = (' + ClusterService.toString() + ')(function (m, t) { postMessage(m, t); },' +
      ' function (f) { setTimeout(f, 0); });' +
      '\nonmessage = function (e) { service(e.data); };';
    var worker = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    worker.onmessage = function (e) { Deliver(e.data); };
    worker.onerror = function (e) {
      e.preventDefault();
      worker.terminate();
      InPage();
      if (self.restart) self.restart();
    };
    self.post = function (m) { worker.postMessage(m); };
  } catch (e) {
    InPage();
  }
  return self;
})();
