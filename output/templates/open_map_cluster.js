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
  // with 'full' once the index is built), clusters (a view) and leaves (a
  // cluster's photos).
  function ClusterService(reply) {
    var gen = -1, index = null;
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
        var xy = m.xy, n = xy.length / 2, points = new Array(n);
        for (var s = 0; s < n; s++) {
          points[s] = { geometry: { coordinates: [xy[2 * s], xy[2 * s + 1]] }, s: s };
        }
        // extent 256 makes the radius screen pixels.
        index = new Supercluster({ radius: 60, extent: 256, maxZoom: 17, minPoints: 2 })
          .load(points);
        reply({ type: 'full', gen: gen });
      } else if (m.gen !== gen) {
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
    self.post = ClusterService(Deliver);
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
      '\n;var service = (' + ClusterService.toString() + ')(function (m, t) { postMessage(m, t); });' +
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
