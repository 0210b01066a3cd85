// What the page explains of the window: the legend of the picture's colours, drawn
// with the colours the program itself gives each pressure, and a plain-words line
// for every control, from the window's own descriptions, where a touch screen,
// which shows no tooltip, can read it too.
'use strict';

orvanePage.extend(function (shared) {
  function css(rgb) { return '#' + (0x1000000 + rgb).toString(16).slice(1); }

  var strip = document.getElementById('legend-strip');
  var legend = JSON.parse(UTF8ToString(Module._OrvaneLegend(strip.width - 1)));
  var context = strip.getContext('2d');
  legend.pressures.forEach(function (entry, x) {
    context.fillStyle = css(entry[1]);
    context.fillRect(x, 0, 1, strip.height);
  });
  document.getElementById('legend-walls').style.setProperty('--swatch', css(legend.walls));
  document.getElementById('legend-profile').style.setProperty('--swatch', css(legend.profile));

  // Each control under the caption it shows, with its name where that says more.
  var controls = shared.description.controls;
  function caption(control) {
    if (control.kind === 'image') return 'The picture';
    var label = controls.filter(function (other) { return other.labels === control.name; })[0];
    var shown = label ? label.caption : control.caption;
    var name = control.accessibleName;
    return name && name !== shown ? shown + ' (' + name + ')' : shown;
  }
  var list = document.getElementById('help-list');
  function add(term, words) {
    var entry = document.createElement('div');
    entry.appendChild(document.createElement('dt')).textContent = term;
    entry.appendChild(document.createElement('dd')).textContent = words;
    list.appendChild(entry);
  }
  controls.filter(function (control) {
    return control.kind !== 'label' && control.description;
  }).forEach(function (control) { add(caption(control), control.description); });
  shared.description.pictureMenu.forEach(function (item) {
    if (item.name === 'StepOnePass') add('Step', item.description);
    if (item.name === 'Speed') {
      add(item.caption, item.description);
      document.getElementById('speed-description').textContent = item.description;
    }
  });
});
