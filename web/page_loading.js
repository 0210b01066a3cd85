// The page while the program loads: its controls stay hidden (the body's class
// "loading") until the window is built, and when the program cannot start the
// loading line says why in plain words instead.
'use strict';

(function () {
  function say(reason) {
    var text = String(reason && reason.message || reason || '');
    var why;
    if (typeof WebAssembly !== 'object') {
      why = 'this browser does not run WebAssembly, which the simulation is compiled to.';
    } else if (/CompileError|Content Security Policy|unsafe-eval|disallowed/i.test(text)) {
      why = 'the page\'s security policy does not allow WebAssembly here (its script-src ' +
        'needs \'wasm-unsafe-eval\').';
    } else if (/failed to load wasm|both async and sync fetching|404|fetch/i.test(text)) {
      why = 'its program file, index.wasm, could not be loaded from the server.';
    } else {
      why = 'the program stopped while loading' + (text ? ' (' + text + ')' : '') + '.';
    }
    var message = document.getElementById('loading-message');
    message.textContent = 'The simulation cannot start: ' + why +
      ' Reload the page to try again, or open it in a current browser.';
    document.body.classList.remove('loading');
    document.body.classList.add('failed');
  }

  Module.onAbort = function (what) {
    if (!document.body.classList.contains('loaded')) say(what);
  };
  // A failure thrown outside the program's own abort while it starts.
  window.addEventListener('error', function (event) {
    if (document.body.classList.contains('loading')) say(event.error || event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (document.body.classList.contains('loading')) say(event.reason);
  });
})();
