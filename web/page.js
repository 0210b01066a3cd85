// The page around the compiled program: it builds the window's controls from the
// window's own description, hands every action of the person to the program, puts
// the picture on the canvas once per display refresh, and hands the run loop its
// turn back when the program gives the browser one.
'use strict';

var orvanePage = (function () {
  // The window's actions by name, with the numbers the program takes them by.
  var Action = null;

  var canvas = null;
  var context = null;
  var imageData = null;
  var waiting = null;  // the run loop's turn: {wakeUp, timer}
  // The name of the control that raises each action.
  var controlFor = {};
  // A message to the page itself comes back as soon as the browser has handled what
  // waits, without the least delay of a timer.
  var turns = new MessageChannel();
  turns.port1.onmessage = function () { if (waiting) handBack(); };
  var started = false;
  // Whether the program is loaded, so that its functions may be called.
  var loaded = false;
  var runButton = null;
  var stepButton = null;
  // The page's other parts (layout, readout, menu, ...), each started with the
  // window built: see extend.
  var parts = [];

  function post(action, value) {
    Module._OrvanePost(action, value | 0);
    // A paced pass waiting for its moment takes the action at once.
    if (waiting && waiting.timer !== null) handBack();
  }

  function handBack() {
    var turn = waiting;
    waiting = null;
    if (turn.timer !== null) clearTimeout(turn.timer);
    turn.wakeUp();
  }

  function element(tag, attributes, parent) {
    var made = document.createElement(tag);
    Object.keys(attributes).forEach(function (name) { made.setAttribute(name, attributes[name]); });
    if (parent) parent.appendChild(made);
    return made;
  }

  // The place in pixels goes to the style sheet, which uses it only where the
  // window keeps its own layout.
  function place(made, bounds) {
    ['--left', '--top', '--width', '--height'].forEach(function (property, k) {
      made.style.setProperty(property, bounds[k] + 'px');
    });
  }

  // What a screen reader says of a control beyond its name, and its tooltip. The
  // words stay out of the reading order, where they would be read a second time.
  function describe(made, control) {
    if (!control.description || control.kind === 'label') return;
    var note = element('span', {id: control.name + '-description'},
      document.getElementById('descriptions'));
    note.textContent = control.description;
    made.setAttribute('aria-describedby', note.id);
    made.title = control.description;
  }

  var builders = {
    image: function (control) {
      canvas = element('canvas', {id: control.name, width: control.bounds[2],
        height: control.bounds[3], role: 'img'});
      canvas.setAttribute('aria-label', control.accessibleName || control.caption);
      canvas.addEventListener('click', function () { post(control.action); });
      context = canvas.getContext('2d');
      imageData = context.createImageData(control.bounds[2], control.bounds[3]);
      return canvas;
    },
    label: function (control) {
      var made = element('label', {id: control.name, for: control.labels});
      made.textContent = control.caption;
      return made;
    },
    scrollBar: function (control) {
      var made = element('input', {id: control.name, type: 'range', min: control.lowest,
        max: control.highest, step: control.smallChange, value: control.startValue});
      made.value = control.startValue;
      if (control.accessibleName) made.setAttribute('aria-label', control.accessibleName);
      // Page Up and Page Down move by the large change, as the window's scroll bar does.
      made.addEventListener('keydown', function (event) {
        var by = {PageUp: control.largeChange, PageDown: -control.largeChange}[event.key];
        if (by === undefined) return;
        event.preventDefault();
        made.value = Math.max(control.lowest, Math.min(control.highest, Number(made.value) + by));
        made.dispatchEvent(new Event('input'));
      });
      made.addEventListener('input', function () {
        post(control.action, Number(made.value));
      });
      return made;
    },
    checkBox: function (control) {
      var made = element('input', {id: control.name, type: 'checkbox'});
      made.checked = control.startValue !== 0;
      if (control.accessibleName) made.setAttribute('aria-label', control.accessibleName);
      made.addEventListener('change', function () {
        post(control.action, made.checked ? 1 : 0);
      });
      return made;
    },
    radioGroup: function (control) {
      var made = element('fieldset', {id: control.name});
      element('legend', {}, made).textContent = control.caption;
      var items = element('div', {class: 'items'}, made);
      items.style.setProperty('--columns', 'repeat(' + control.columns + ', 1fr)');
      control.items.forEach(function (item, index) {
        var label = element('label', {}, items);
        var radio = element('input', {type: 'radio', name: control.name, value: index}, label);
        radio.checked = index === control.startValue;
        if (control.itemNames[index]) radio.setAttribute('aria-label', control.itemNames[index]);
        label.appendChild(document.createTextNode(item));
        radio.addEventListener('change', function () {
          if (radio.checked) post(control.action, index);
        });
      });
      return made;
    },
    button: function (control) {
      var made = element('button', {id: control.name, type: 'button'});
      made.textContent = control.caption;
      // A button that stands for a state tells a screen reader that state, under a
      // name that holds both of its captions and stays as the caption changes, so
      // that it reads as "pressed" exactly while the run goes on.
      if (control.showsState) {
        made.setAttribute('aria-pressed', 'false');
        made.setAttribute('aria-label', 'Run or hold');
      }
      // A name beside the caption keeps the caption first, so that what is seen is
      // what is said: "Clr (Clear)".
      if (control.accessibleName) {
        made.setAttribute('aria-label', control.caption + ' (' + control.accessibleName + ')');
      }
      made.addEventListener('click', function () { post(control.action); });
      // The run button is the one whose state the program shows.
      if (control.action === Action.ToggleRun) runButton = made;
      return made;
    },
  };

  // The window: its caption bar and its client area, with every control at its
  // place. The focusable controls enter the page in the window's tab order, so Tab
  // walks them as it walks the window.
  function buildWindow(description) {
    var frame = document.getElementById('window');
    frame.style.setProperty('--client-width', description.clientSize[0] + 'px');
    document.getElementById('caption').textContent = description.caption;
    var client = document.getElementById('client');
    client.style.setProperty('--client-height', description.clientSize[1] + 'px');
    client.style.setProperty('--window-font',
      description.fontHeight + 'px ' + description.font + ', sans-serif');
    var ordered = description.controls.slice().sort(function (a, b) {
      var ka = a.tabOrder < 0 ? -1 : a.tabOrder;
      var kb = b.tabOrder < 0 ? -1 : b.tabOrder;
      return ka - kb;
    });
    ordered.forEach(function (control) {
      controlFor[control.action] = control.name;
      var made = builders[control.kind](control);
      made.classList.add('control', control.kind);
      place(made, control.bounds);
      describe(made, control);
      client.appendChild(made);
    });
  }

  // The run loop's speeds, outside the window's own area, with a single step.
  function buildSpeeds(speeds) {
    var choice = document.getElementById('speed');
    speeds.forEach(function (speed) {
      element('option', {value: speed.speed}, choice).textContent = speed.caption;
    });
    choice.addEventListener('change', function () {
      Module._OrvaneSetSpeed(Number(choice.value));
      if (waiting && waiting.timer !== null) handBack();
    });
    stepButton = document.getElementById('step');
    stepButton.addEventListener('click', function () { post(Action.StepOnePass); });
    document.getElementById('save-picture').addEventListener('click', savePicture);
    // The window's keys for these, wherever the focus is; Ctrl+S would otherwise
    // save the page itself.
    document.addEventListener('keydown', function (event) {
      if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return;
      if (event.key === 's' || event.key === 'S') {
        event.preventDefault();
        savePicture();
      } else if (event.key === 'ArrowRight') {
        // The step's key does nothing else, not even while the run goes on.
        event.preventDefault();
        if (!stepButton.disabled) post(Action.StepOnePass);
      }
    });
  }


  // Puts the picture of the last pass on the canvas, if it changed since.
  function showPicture() {
    var pixels = Module._OrvaneTakeChangedPicture();
    if (pixels) {
      imageData.data.set(HEAPU8.subarray(pixels, pixels + imageData.data.length));
      context.putImageData(imageData, 0, 0);
    }
  }

  function frame() {
    showPicture();
    requestAnimationFrame(frame);
  }

  // The picture of the last pass, its own 801 x 401 pixels, as a PNG file that the
  // browser downloads.
  function savePicture() {
    showPicture();
    canvas.toBlob(function (png) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(png);
      link.download = 'orvane.png';
      link.click();
      // The browser reads the file in its own time; a minute is ample.
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    }, 'image/png');
  }

  function activateWhenShown() {
    if (started || document.visibilityState !== 'visible') return;
    started = true;
    post(Action.Activate);
  }

  function start() {
    loaded = true;
    Module._OrvaneOpen();
    Action = JSON.parse(UTF8ToString(Module._OrvaneActions()));
    var description = JSON.parse(UTF8ToString(Module._OrvaneWindowDescription()));
    var speeds = JSON.parse(UTF8ToString(Module._OrvaneSpeeds()));
    buildWindow(description);
    buildSpeeds(speeds);
    // The focus stays where the browser puts it, so that no focus ring is drawn
    // before the first key.
    var shared = {description: description, speeds: speeds, action: Action, post: post,
      canvas: canvas, showPicture: showPicture, savePicture: savePicture,
      setSpeed: function (speed) {
        var choice = document.getElementById('speed');
        choice.value = String(speed);
        choice.dispatchEvent(new Event('change'));
      }};
    document.body.classList.replace('loading', 'loaded');
    parts.forEach(function (part) { part(shared); });
    requestAnimationFrame(frame);
    document.addEventListener('visibilitychange', activateWhenShown);
    activateWhenShown();
  }

  return {
    start: start,
    // A part of the page started once the window is built, with what it shares:
    // the window's description, the speeds, the actions and post, the canvas and
    // the picture's own operations.
    extend: function (part) { parts.push(part); },
    showRunButton: function (caption, running) {
      runButton.textContent = caption;
      runButton.setAttribute('aria-pressed', running ? 'true' : 'false');
      // A single step is offered while the run is held.
      if (stepButton) stepButton.disabled = running;
    },
    // A new sentence in the live region, which a screen reader speaks wherever the
    // focus is; the same sentence twice is spoken twice.
    speak: function (sentence) {
      var notices = document.getElementById('notices');
      notices.textContent = '';
      notices.textContent = sentence;
    },
    showErrorReport: function (title, message, explanation) {
      var report = document.getElementById('error-report');
      document.getElementById('error-title').textContent = title;
      document.getElementById('error-message').textContent = message;
      document.getElementById('error-explanation').textContent = explanation;
      if (!report.open) report.showModal();
      // The layout places it clear of the controls it names.
      report.dispatchEvent(new Event('shown'));
    },
    giveTurn: function (soon, delay, wakeUp) {
      waiting = {wakeUp: wakeUp, timer: soon ? null : setTimeout(handBack, delay)};
      if (soon) turns.port2.postMessage(null);
    },
    // The controls as a replayed session left them, set without raising their
    // changes.
    showControls: function (slider, profile, tube, source, multiplier) {
      document.getElementById(controlFor[Action.MoveSlider]).value = slider;
      document.getElementById(controlFor[Action.SetProfileShown]).checked = profile;
      [[Action.SelectTubeWidth, tube], [Action.SelectSource, source],
        [Action.SelectMultiplier, multiplier]].forEach(function (group) {
        document.querySelector('#' + controlFor[group[0]] + ' input[value="' + group[1] + '"]')
          .checked = true;
      });
    },
    // A paced pass waiting for its moment takes at once what the page has handed it.
    wakeUp: function () { if (waiting && waiting.timer !== null) handBack(); },
    // For tests and measurements, which may ask before the program has loaded:
    // until then nothing has run.
    passesBegun: function () { return loaded ? Module._OrvanePassesBegun() : 0; },
    // Passes made since the page opened or since the start of the session it opened.
    passesMade: function () { return loaded ? Module._OrvanePassesMade() : 0; },
    stepCount: function () { return loaded ? Module._OrvaneStepCount() : 0; },
    holding: function () { return loaded && Module._OrvaneHolding() !== 0; },
    freqMultiplier: function () { return loaded ? Module._OrvaneFreqMultiplier() : 0; },
    spoken: function () { return document.getElementById('notices').textContent; },
  };
})();

Module.orvanePage = orvanePage;
Module.onRuntimeInitialized = orvanePage.start;
