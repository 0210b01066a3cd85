// The live readout beside the window: passes since the field was last cleared,
// passes per second, F with its multiplier and the display scale; and the picture's
// description for a screen reader, with the pass and the largest pressure. Both are
// read from the program a few times a second, which costs the run nothing.
'use strict';

orvanePage.extend(function (shared) {
  var shown = {
    passes: document.getElementById('readout-passes'),
    rate: document.getElementById('readout-rate'),
    frequency: document.getElementById('readout-frequency'),
    scale: document.getElementById('readout-scale'),
  };
  var whole = new Intl.NumberFormat('en');

  // The picture's state joins its description, after what it shows.
  var picture = shared.canvas;
  var state = document.createElement('span');
  state.id = picture.id + '-state';
  document.getElementById('descriptions').appendChild(state);
  picture.setAttribute('aria-describedby',
    ((picture.getAttribute('aria-describedby') || '') + ' ' + state.id).trim());

  var last = {passes: 0, time: performance.now()};
  function refresh() {
    var now = performance.now();
    var passes = Module._OrvanePassesBegun();
    // The rate over the last second or so, so that it settles quickly.
    if (now - last.time >= 1000) {
      shown.rate.textContent = whole.format(Math.round((passes - last.passes) * 1000 /
        (now - last.time)));
      last = {passes: passes, time: now};
    }
    shown.passes.textContent = whole.format(Module._OrvanePassesSinceClear());
    shown.frequency.textContent = Module._OrvaneSliderPosition() + ' × ' +
      Module._OrvaneFreqMultiplier();
    var scale = Module._OrvaneDisplayScale();
    shown.scale.textContent = scale > 0 ? String(Number(scale.toPrecision(6))) : '—';
    state.textContent = UTF8ToString(Module._OrvaneFieldSummary());
  }
  refresh();
  setInterval(refresh, 250);
});
