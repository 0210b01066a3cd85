// The picture's menu on the page, with the items the window's description lists:
// opened by the right button on the picture, a long press on it, the Menu button
// and, wherever the focus is, the window's menu keys; and the About box.
//
// Each item is shown when the page can do it: orvaneMenu.handle(name, {act,
// enabled}) gives an item of the description its behaviour, from any of the page's
// scripts (the page leaves out Quit, as a page does not close its own tab).
'use strict';

var orvaneMenu = (function () {
  var handlers = {};
  var openedAt = null;
  return {
    handle: function (name, handler) { handlers[name] = handler; },
    handler: function (name) { return handlers[name]; },
    // Where the pointer opened the menu, in the viewport's pixels; null when the
    // keyboard or the Menu button opened it.
    openedAt: function () { return openedAt; },
    setOpenedAt: function (point) { openedAt = point; },
  };
})();

orvanePage.extend(function (shared) {
  var menu = document.getElementById('picture-menu');
  var opener = document.getElementById('menu-button');
  var canvas = shared.canvas;
  var returnFocus = null;
  var notices = document.getElementById('notices');

  function say(sentence) {
    notices.textContent = '';
    notices.textContent = sentence;
  }

  function copyPicture() {
    shared.showPicture();
    if (!navigator.clipboard || typeof ClipboardItem === 'undefined') {
      say('This browser cannot copy a picture to the clipboard; Save picture keeps it as a file.');
      return;
    }
    var png = new Promise(function (made) { canvas.toBlob(made, 'image/png'); });
    navigator.clipboard.write([new ClipboardItem({'image/png': png})]).then(function () {
      say('The picture is copied to the clipboard.');
    }, function (failure) {
      say('The picture could not be copied: ' + failure.message);
    });
  }

  var facts = JSON.parse(UTF8ToString(Module._OrvaneProgramFacts()));
  document.getElementById('about-summary').textContent = facts.summary;
  document.getElementById('about-version').textContent = facts.version;
  document.getElementById('about-licence').textContent = facts.licence;

  var stepButton = document.getElementById('step');
  orvaneMenu.handle('StepOnePass', {
    act: function () { shared.post(shared.action.StepOnePass); },
    enabled: function () { return !stepButton.disabled; },
  });
  orvaneMenu.handle('SavePicture', {act: shared.savePicture});
  orvaneMenu.handle('CopyPicture', {act: copyPicture});
  orvaneMenu.handle('DescribeField', {
    act: function () { say(UTF8ToString(Module._OrvaneFieldSummary())); },
  });
  orvaneMenu.handle('About', {act: function () { document.getElementById('about').showModal(); }});

  function item(role, text, shortcut) {
    var made = document.createElement('button');
    made.type = 'button';
    made.setAttribute('role', role);
    made.tabIndex = -1;
    made.appendChild(document.createElement('span')).textContent = text;
    if (shortcut) {
      var key = made.appendChild(document.createElement('span'));
      key.className = 'shortcut';
      key.textContent = shortcut;
      made.setAttribute('aria-keyshortcuts', shortcut.replace('Ctrl', 'Control')
        .replace('Right', 'ArrowRight'));
    }
    return made;
  }

  // The items, made afresh at each opening so that each shows its state.
  function build() {
    menu.textContent = '';
    shared.description.pictureMenu.forEach(function (entry) {
      if (entry.name === 'Speed') {
        var group = menu.appendChild(document.createElement('div'));
        group.setAttribute('role', 'group');
        group.setAttribute('aria-label', entry.caption);
        var title = group.appendChild(document.createElement('div'));
        title.className = 'group-title';
        title.setAttribute('aria-hidden', 'true');
        title.textContent = entry.caption;
        var current = document.getElementById('speed').value;
        shared.speeds.forEach(function (speed) {
          var choice = group.appendChild(item('menuitemradio', speed.caption));
          choice.setAttribute('aria-checked', String(String(speed.speed) === current));
          choice.addEventListener('click', function () {
            close();
            shared.setSpeed(speed.speed);
          });
        });
        menu.appendChild(document.createElement('div')).setAttribute('role', 'separator');
        return;
      }
      var handler = orvaneMenu.handler(entry.name);
      if (!handler) return;
      var made = menu.appendChild(item('menuitem', entry.caption, entry.shortcut));
      made.title = entry.description;
      var enabled = !handler.enabled || handler.enabled();
      if (!enabled) made.setAttribute('aria-disabled', 'true');
      made.addEventListener('click', function () {
        if (made.getAttribute('aria-disabled') === 'true') return;
        close();
        handler.act();
      });
    });
  }

  function items() { return Array.prototype.slice.call(menu.querySelectorAll('[role^="menuitem"]')); }

  function open(x, y) {
    returnFocus = document.activeElement;
    build();
    menu.hidden = false;
    opener.setAttribute('aria-expanded', 'true');
    // At the point asked for, moved in so that all of it is on the screen.
    var box = menu.getBoundingClientRect();
    var left = Math.max(4, Math.min(x, document.documentElement.clientWidth - box.width - 4));
    var top = Math.max(4, Math.min(y, window.innerHeight - box.height - 4));
    menu.style.setProperty('--menu-left', Math.round(left) + 'px');
    menu.style.setProperty('--menu-top', Math.round(top) + 'px');
    items()[0].focus();
  }

  function close() {
    if (menu.hidden) return;
    menu.hidden = true;
    opener.setAttribute('aria-expanded', 'false');
    if (returnFocus && returnFocus.focus && returnFocus !== document.body) returnFocus.focus();
    returnFocus = null;
  }

  function openOverPicture() {
    var picture = canvas.getBoundingClientRect();
    orvaneMenu.setOpenedAt(null);
    open(picture.left + picture.width / 3, picture.top + picture.height / 3);
  }

  function openAtPointer(x, y) {
    orvaneMenu.setOpenedAt({x: x, y: y});
    open(x, y);
  }

  menu.addEventListener('keydown', function (event) {
    var all = items();
    var at = all.indexOf(document.activeElement);
    var to = {ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: all.length - 1}[event.key];
    if (to !== undefined) {
      event.preventDefault();
      all[(to + all.length) % all.length].focus();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      close();
    } else if (event.key === 'Tab') {
      close();
    }
  });
  document.addEventListener('pointerdown', function (event) {
    if (!menu.hidden && !menu.contains(event.target) && !opener.contains(event.target)) close();
  }, true);

  document.addEventListener('contextmenu', function (event) {
    if (performance.now() - keyOpened < 1000) event.preventDefault();
  });
  canvas.addEventListener('contextmenu', function (event) {
    event.preventDefault();
    openAtPointer(event.clientX, event.clientY);
  });
  opener.addEventListener('click', function () {
    if (menu.hidden) openOverPicture(); else close();
  });

  // A long press on a touch screen opens the menu; the click that the lifted
  // finger makes then neither holds nor runs, nor chooses the item that opened
  // under it.
  var press = null;
  var swallowClick = false;
  canvas.addEventListener('pointerdown', function (event) {
    if (event.pointerType === 'mouse') return;
    var x = event.clientX;
    var y = event.clientY;
    press = {x: x, y: y, timer: setTimeout(function () {
      press = null;
      swallowClick = true;
      openAtPointer(x, y);
    }, 500)};
  });
  function endPress(event) {
    if (!press) return;
    var stillNear = event.type === 'pointermove' &&
      Math.hypot(event.clientX - press.x, event.clientY - press.y) < 10;
    if (stillNear) return;
    clearTimeout(press.timer);
    press = null;
  }
  ['pointerup', 'pointercancel', 'pointermove'].forEach(function (type) {
    canvas.addEventListener(type, endPress);
  });
  // A press whose lifting made no click leaves nothing to swallow for the next one.
  document.addEventListener('pointerdown', function () { swallowClick = false; }, true);
  document.addEventListener('click', function (event) {
    if (!swallowClick) return;
    swallowClick = false;
    event.stopImmediatePropagation();
    event.preventDefault();
  }, true);

  // The window's menu keys, and its keys for the items, wherever the focus is; the
  // browser's own menu, which the same keys open, stays shut.
  var keyOpened = -Infinity;
  document.addEventListener('keydown', function (event) {
    var menuKey = event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);
    if (menuKey && menu.hidden) {
      event.preventDefault();
      keyOpened = performance.now();
      openOverPicture();
    } else if (event.ctrlKey && !event.altKey && !event.shiftKey && !event.metaKey &&
      (event.key === 'c' || event.key === 'C') && !String(window.getSelection())) {
      event.preventDefault();
      copyPicture();
    }
  });
});
