// Draws what a stand-in map holds on a blank canvas inside the page's map
// element: each marker as a dot with its icon above it, the polylines, and the
// open info window. Clicking a dot or an icon runs the marker's click handlers.
(() => {
  const kPadding = 48;

  // A plain equirectangular view of the rectangle, centred in the element; a
  // rectangle of zero size (one marker) is drawn around its centre.
  function Projection(view, width, height) {
    const midLat = (view.north + view.south) / 2;
    const midLng = (view.east + view.west) / 2;
    const xScale = Math.cos((midLat * Math.PI) / 180);
    const spanX = Math.max((view.east - view.west) * xScale, 1e-4);
    const spanY = Math.max(view.north - view.south, 1e-4);
    const scale = Math.min(
      Math.max(width - 2 * kPadding, 1) / spanX,
      Math.max(height - 2 * kPadding, 1) / spanY,
    );
    return (lat, lng) => ({
      x: width / 2 + (lng - midLng) * xScale * scale,
      y: height / 2 - (lat - midLat) * scale,
    });
  }

  function Place(node, { x, y }) {
    node.style.left = `${x}px`;
    node.style.top = `${y}px`;
  }

  function DrawPolylines(layer, polylines, project) {
    const svgNs = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(svgNs, 'svg');
    svg.setAttribute('class', 'standin-paths');
    svg.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%';
    for (const line of polylines) {
      const node = document.createElementNS(svgNs, 'polyline');
      node.setAttribute(
        'points',
        line.points.map((p) => {
          const { x, y } = project(p.lat, p.lng);
          return `${x},${y}`;
        }).join(' '),
      );
      node.setAttribute('fill', 'none');
      node.setAttribute('stroke', line.color);
      node.setAttribute('stroke-opacity', String(line.opacity ?? 1));
      node.setAttribute('stroke-width', String(line.weight ?? 1));
      svg.appendChild(node);
    }
    layer.appendChild(svg);
  }

  function DrawMarkers(layer, markers, project) {
    markers.forEach((marker, index) => {
      const at = project(marker.lat, marker.lng);
      const dot = document.createElement('div');
      dot.className = 'standin-dot';
      dot.dataset.marker = String(index);
      dot.style.cssText =
        'position:absolute;width:10px;height:10px;margin:-5px 0 0 -5px;' +
        'border-radius:50%;background:#c00;border:1px solid #fff;cursor:pointer';
      Place(dot, at);
      const icon = document.createElement('img');
      icon.className = 'standin-icon';
      icon.dataset.marker = String(index);
      icon.alt = '';
      icon.style.cssText =
        'position:absolute;transform:translate(-50%,-100%);cursor:pointer';
      icon.src = marker.icon;
      Place(icon, at);
      for (const node of [icon, dot]) {
        node.addEventListener('click', () => marker.onClick());
      }
      layer.append(icon, dot);
    });
  }

  // The info window never takes clicks, so markers under it stay clickable.
  function DrawInfo(layer, info, project) {
    const box = document.createElement('div');
    box.className = 'standin-info';
    box.style.cssText =
      'position:absolute;transform:translate(12px,-100%);max-width:320px;' +
      'background:#fff;border:1px solid #888;padding:6px 8px;font:13px sans-serif;' +
      'pointer-events:none;box-shadow:0 1px 4px rgba(0,0,0,.3)';
    Place(box, project(info.lat, info.lng));
    if (info.titleHtml !== undefined) {
      const title = document.createElement('div');
      title.className = 'standin-info-title';
      title.style.fontWeight = 'bold';
      title.innerHTML = info.titleHtml;
      box.appendChild(title);
    }
    const body = document.createElement('div');
    body.className = 'standin-info-body';
    body.innerHTML = info.bodyHtml;
    box.appendChild(body);
    layer.appendChild(box);
  }

  window.__standInCanvas = {
    // scene: {label, view: {north, south, east, west} or null, markers:
    // [{lat, lng, icon, onClick}], polylines: [{points, color, opacity,
    // weight}], info: {lat, lng, titleHtml, bodyHtml} or null}
    draw(element, scene) {
      // As the real services do: the element keeps its size, the map is drawn
      // in a layer inside it.
      if (getComputedStyle(element).position === 'static') {
        element.style.position = 'relative';
      }
      element.style.overflow = 'hidden';
      let layer = element.querySelector(':scope > .standin-layer');
      if (!layer) {
        layer = document.createElement('div');
        layer.className = 'standin-layer';
        layer.style.cssText =
          'position:absolute;left:0;top:0;right:0;bottom:0;background:#f4f2ec;' +
          'background-image:linear-gradient(#e2ded4 1px,transparent 1px),' +
          'linear-gradient(90deg,#e2ded4 1px,transparent 1px);' +
          'background-size:40px 40px';
        element.appendChild(layer);
      }
      layer.replaceChildren();
      const label = document.createElement('div');
      label.className = 'standin-label';
      label.style.cssText =
        'position:absolute;left:8px;top:6px;font:12px monospace;color:#555';
      label.textContent = scene.label;
      layer.appendChild(label);
      if (!scene.view) return;
      const project = Projection(
        scene.view, element.clientWidth, element.clientHeight);
      DrawPolylines(layer, scene.polylines, project);
      DrawMarkers(layer, scene.markers, project);
      if (scene.info) DrawInfo(layer, scene.info, project);
    },
  };
})();
