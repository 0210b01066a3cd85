// The page's probe panel, below the window: up to four probes on cells of the
// picture, their graph (drawn by the program, so the same pixels as the desktop's),
// each probe's readout, and the record as a CSV file that the browser downloads.
// The picture's right button (a long press on a phone) places a probe on the cell
// under it, or removes the one there. Everything is asked of the program, which
// acts in the browser's turn: between two passes of the run.
'use strict';

var orvaneProbes = (function () {
  var CellPixels = 8;
  var graph = null;
  var graphContext = null;
  var graphData = null;
  var markers = null;
  var picture = null;
  var shownAt = -1;  // the passes begun when the panel was last shown
  var stale = true;

  function element(tag, attributes, parent, text) {
    var made = document.createElement(tag);
    Object.keys(attributes).forEach(function (name) { made.setAttribute(name, attributes[name]); });
    if (text !== undefined) made.textContent = text;
    if (parent) parent.appendChild(made);
    return made;
  }

  function text(pointer) { return UTF8ToString(pointer); }

  function tell(reason) {
    document.getElementById('probe-message').textContent = reason;
  }

  // A placing or removal by the program; its refusal, if any, is shown here. The
  // program tells a screen reader of either in the live region, #notices.
  function act(call, column, row) {
    var reason = text(call(column, row));
    tell(reason);
    changed();
    return reason;
  }

  function changed() { stale = true; }

  function addProbe(column, row) { return act(Module._OrvaneAddProbe, column, row); }
  function removeProbe(column, row) { return act(Module._OrvaneRemoveProbe, column, row); }

  function readouts() {
    var lines = text(Module._OrvaneProbeReadouts()).split('\n');
    var last = lines.pop().split('\t');
    return {
      probes: lines.map(function (line) {
        var f = line.split('\t');
        return {colour: f[0], cell: f[1], column: Number(f[2]), row: Number(f[3]), value: f[4],
          hex: f[5], peak: f[6], meanSquare: f[7], period: f[8]};
      }),
      scale: last[0],
      shownPasses: Number(last[1]),
    };
  }

  function showGraph() {
    var pixels = Module._OrvaneProbeGraph();
    graphData.data.set(HEAPU8.subarray(pixels, pixels + graphData.data.length));
    graphContext.putImageData(graphData, 0, 0);
  }

  function showReadouts(now) {
    document.getElementById('probe-scale-top').textContent = '+' + now.scale;
    document.getElementById('probe-scale-bottom').textContent = '\u2212' + now.scale;
    document.getElementById('probe-oldest').textContent = '\u2212' + (now.shownPasses - 1);
    var list = document.getElementById('probe-readouts');
    var hex = document.getElementById('probe-hex').checked;
    while (list.children.length > now.probes.length) list.lastChild.remove();
    now.probes.forEach(function (probe, index) {
      var item = list.children[index];
      if (!item) {
        item = element('li', {}, list);
        element('span', {class: 'probe-swatch', 'aria-hidden': 'true'}, item, '\u25a0');
        element('span', {class: 'probe-words'}, item);
        element('button', {type: 'button', class: 'probe-remove'}, item, 'Remove');
      }
      item.querySelector('.probe-swatch').style.color = probe.colour;
      var words = probe.cell + ': ' + probe.value + (hex ? ' (' + probe.hex + ')' : '') + '; ' +
        probe.peak + '; ' + probe.meanSquare + '; ' + probe.period;
      var shown = item.querySelector('.probe-words');
      if (shown.textContent !== words) shown.textContent = words;
      var remove = item.querySelector('.probe-remove');
      remove.setAttribute('aria-label', 'Remove the probe at ' + probe.cell);
      remove.onclick = function () { removeProbe(probe.column, probe.row); };
    });
    document.getElementById('probe-remove-all').disabled = now.probes.length === 0;
    showMarkers(now.probes);
  }

  // A frame in the probe's colour around its cell, with a black edge outside it, on
  // a layer of its own above the picture.
  function showMarkers(probes) {
    var context = markers.getContext('2d');
    context.clearRect(0, 0, markers.width, markers.height);
    probes.forEach(function (probe) {
      var x = probe.column * CellPixels;
      var y = probe.row * CellPixels;
      context.fillStyle = '#000';
      context.fillRect(x - 3, y - 3, CellPixels + 6, CellPixels + 6);
      context.clearRect(x - 2, y - 2, CellPixels + 4, CellPixels + 4);
      context.fillStyle = probe.colour;
      context.fillRect(x - 2, y - 2, CellPixels + 4, CellPixels + 4);
      context.clearRect(x, y, CellPixels, CellPixels);
    });
  }

  // The markers lie exactly over the picture, wherever the layout puts it.
  function followPicture() {
    var place = [picture.offsetLeft, picture.offsetTop, picture.offsetWidth, picture.offsetHeight];
    if (String(place) === markers.dataset.place) return;
    markers.dataset.place = String(place);
    markers.style.left = place[0] + 'px';
    markers.style.top = place[1] + 'px';
    markers.style.width = place[2] + 'px';
    markers.style.height = place[3] + 'px';
  }

  // Once per display refresh, and only when a pass or an action changed something.
  function frame() {
    followPicture();
    var passes = Module._OrvanePassesBegun();
    if (stale || passes !== shownAt) {
      stale = false;
      shownAt = passes;
      showGraph();
      showReadouts(readouts());
    }
    requestAnimationFrame(frame);
  }

  function saveSeries() {
    var csv = new Blob([text(Module._OrvaneProbeSeries())], {type: 'text/csv'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(csv);
    link.download = 'probes.csv';
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function buildPanel() {
    var panel = element('section', {id: 'probes', class: 'probes', 'aria-labelledby': 'probes-title'});
    document.querySelector('.stage').after(panel);
    element('h2', {id: 'probes-title'}, panel, 'Probes');

    var place = element('div', {class: 'probe-row'}, panel);
    element('label', {for: 'probe-column'}, place, 'Column i');
    element('input', {id: 'probe-column', type: 'number', min: 0, max: 100, value: 13}, place);
    element('label', {for: 'probe-row'}, place, 'Row j');
    element('input', {id: 'probe-row', type: 'number', min: 0, max: 50, value: 12}, place);
    element('button', {id: 'probe-add', type: 'button'}, place, 'Add probe at cell');
    element('button', {id: 'probe-remove-all', type: 'button'}, place, 'Remove all probes');
    document.getElementById('probe-add').addEventListener('click', function () {
      var column = document.getElementById('probe-column').value;
      var row = document.getElementById('probe-row').value;
      // A field that holds no whole number names no cell, which the program refuses.
      var whole = function (v) { return /^-?\d+$/.test(v) ? Number(v) : -1; };
      addProbe(whole(column), whole(row));
    });
    document.getElementById('probe-remove-all').addEventListener('click', function () {
      Module._OrvaneRemoveAllProbes();
      tell('');
      changed();
    });

    var box = element('div', {id: 'probe-graph-box'}, panel);
    var scale = element('div', {id: 'probe-scale', 'aria-hidden': 'true'}, box);
    element('span', {id: 'probe-scale-top'}, scale);
    element('span', {}, scale, '0');
    element('span', {id: 'probe-scale-bottom'}, scale);
    var width = Module._OrvaneProbeGraphWidth();
    var height = Module._OrvaneProbeGraphHeight();
    graph = element('canvas', {id: 'probe-graph', width: width, height: height, role: 'img',
      'aria-label': 'Probe graph: the pressure at each probe over the shown passes'}, box);
    graphContext = graph.getContext('2d');
    graphData = graphContext.createImageData(width, height);
    var time = element('div', {id: 'probe-time', 'aria-hidden': 'true'}, box);
    element('span', {id: 'probe-oldest'}, time);
    element('span', {}, time, 'passes');
    element('span', {}, time, 'now');

    var choices = element('div', {class: 'probe-row'}, panel);
    element('label', {for: 'probe-shown'}, choices, 'Passes shown');
    var shown = element('select', {id: 'probe-shown'}, choices);
    text(Module._OrvaneProbeChoices()).split('\n').filter(Boolean).forEach(function (line) {
      var parts = line.split('\t');
      element('option', {value: parts[0]}, shown, parts[1]);
    });
    shown.value = String(readouts().shownPasses);
    shown.addEventListener('change', function () {
      Module._OrvaneShowProbePasses(Number(shown.value));
      changed();
    });
    element('button', {id: 'probe-fit', type: 'button'}, choices, 'Fit');
    document.getElementById('probe-fit').addEventListener('click', function () {
      Module._OrvaneFitProbeScale();
      changed();
    });
    var hexLabel = element('label', {class: 'probe-hex'}, choices);
    element('input', {id: 'probe-hex', type: 'checkbox'}, hexLabel);
    hexLabel.appendChild(document.createTextNode(' Hex digits'));
    document.getElementById('probe-hex').addEventListener('change', changed);
    element('button', {id: 'probe-save', type: 'button'}, choices, 'Save probe data');
    document.getElementById('probe-save').addEventListener('click', saveSeries);

    element('ul', {id: 'probe-readouts', 'aria-label': 'Probe readouts'}, panel);
    element('p', {id: 'probe-message'}, panel);
  }

  // The layer of markers lies over the picture, at its place in the window.
  function buildMarkers(description) {
    var image = description.controls.filter(function (c) { return c.kind === 'image'; })[0];
    picture = document.getElementById(image.name);
    markers = element('canvas', {id: 'probe-markers', width: image.bounds[2],
      height: image.bounds[3], 'aria-hidden': 'true'});
    picture.after(markers);
    followPicture();
  }

  // The cell under the point where the picture's menu opened; none when the menu was
  // opened from the keyboard or away from the picture.
  function cellOfMenu() {
    var at = orvaneMenu.openedAt();
    if (!at) return null;
    var box = picture.getBoundingClientRect();
    var column = Math.floor((at.x - box.left) / box.width * picture.width / CellPixels);
    var row = Math.floor((at.y - box.top) / box.height * picture.height / CellPixels);
    if (column < 0 || row < 0 || column * CellPixels >= picture.width ||
      row * CellPixels >= picture.height) return null;
    return {column: column, row: row};
  }

  function probeAt(cell) {
    return cell && readouts().probes.some(function (p) {
      return p.column === cell.column && p.row === cell.row;
    });
  }

  // The probes' items of the picture's menu.
  function handleMenuItems() {
    orvaneMenu.handle('AddProbeHere', {
      act: function () { var cell = cellOfMenu(); addProbe(cell.column, cell.row); },
      enabled: function () { var cell = cellOfMenu(); return cell !== null && !probeAt(cell); },
    });
    orvaneMenu.handle('RemoveProbe', {
      act: function () { var cell = cellOfMenu(); removeProbe(cell.column, cell.row); },
      enabled: function () { return probeAt(cellOfMenu()); },
    });
    orvaneMenu.handle('RemoveAllProbes', {
      act: function () { document.getElementById('probe-remove-all').click(); },
      enabled: function () { return readouts().probes.length > 0; },
    });
    orvaneMenu.handle('AddProbeAtCell', {
      act: function () { document.getElementById('probe-column').focus(); },
    });
    orvaneMenu.handle('ShowProbes', {
      act: function () { document.getElementById('probes').scrollIntoView(); },
    });
    orvaneMenu.handle('SaveProbeData', {act: saveSeries});
  }

  function start() {
    // A clear while the run is held makes no pass: any action of the person may
    // have changed the record, and the panel looks again at the next refresh.
    ['click', 'keydown', 'change'].forEach(function (kind) {
      document.addEventListener(kind, changed, true);
    });
    buildPanel();
    buildMarkers(JSON.parse(UTF8ToString(Module._OrvaneWindowDescription())));
    handleMenuItems();
    requestAnimationFrame(frame);
  }

  return {
    start: start,
    // For tests: the record as the CSV, and the graph's image data as shown.
    series: function () { return text(Module._OrvaneProbeSeries()); },
    addProbe: addProbe,
  };
})();

Module.orvaneProbes = orvaneProbes;
// The panel is built once the page has built the window.
(function () {
  var startPage = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    startPage();
    orvaneProbes.start();
  };
})();
