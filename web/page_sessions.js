// The page's sessions: the run saved as a file or put into a link, and a session
// opened from a file, a file dropped on the page or a link, replayed at full speed
// in slices between the browser's turns and then held, with its verdict on the page
// and in the live region. A link holds the session in its fragment (#s= and the
// text compressed with deflate and in base64url), which the browser never sends to
// a server. A session that cannot be opened changes nothing of the page's run.
'use strict';

var orvaneSessions = (function () {
  // Longer links than this some browsers, mail programs and chats cut or refuse.
  var MostLinkLength = 8000;
  var LinkMark = '#s=';
  var FileName = 'session.orvane';
  var FileType = 'application/x-orvane-session';
  // Passes between two looks at the clock, and the milliseconds of a slice.
  var PassesPerStep = 256;
  var SliceLength = 12;

  var parts = {};
  var replay = null;  // {cancelled}
  var slices = new MessageChannel();
  slices.port1.onmessage = function () { replaySlice(); };

  function element(tag, attributes, parent, text) {
    var made = document.createElement(tag);
    Object.keys(attributes).forEach(function (name) { made.setAttribute(name, attributes[name]); });
    if (text) made.textContent = text;
    parent.appendChild(made);
    return made;
  }

  // Shown on the page and spoken in the live region.
  function tell(sentence) {
    parts.verdict.textContent = sentence;
    Module.orvanePage.speak(sentence);
  }

  function refuse(fault) {
    tell(UTF8ToString(Module._OrvaneSessionRefused(withString(fault))));
  }

  // A string in the program's memory for one call; freed at the next.
  var lastString = 0;
  function withString(text) {
    if (lastString) _free(lastString);
    lastString = allocateUTF8(text);
    return lastString;
  }

  // The bytes as a session: replayed, or refused with the line named.
  function open(bytes) {
    var pointer = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, pointer);
    var refused = Module._OrvaneSessionOpen(pointer, bytes.length);
    _free(pointer);
    if (refused) {
      tell(UTF8ToString(refused));
      return;
    }
    tell('Replaying the session…');
    parts.progress.value = 0;
    parts.replaying.hidden = false;
    // A replay under way goes on with the new session in its next slice.
    if (replay) {
      replay.cancelled = false;
      return;
    }
    replay = {cancelled: false};
    slices.port2.postMessage(null);
  }

  function replaySlice() {
    var end = performance.now() + SliceLength;
    var done = false;
    while (!replay.cancelled && !(done = Module._OrvaneSessionAdvance(PassesPerStep) !== 0) &&
      performance.now() < end) {}
    parts.progress.value = Module._OrvaneSessionProgress();
    if (!done && !replay.cancelled) {
      slices.port2.postMessage(null);
      return;
    }
    replay = null;
    parts.replaying.hidden = true;
    // The page speaks the notice when its run takes the replay over.
    parts.verdict.textContent = UTF8ToString(Module._OrvaneSessionFinish());
    Module.orvanePage.wakeUp();
  }

  function openFile(file) {
    var refused = Module._OrvaneSessionSizeFault(file.size);
    if (refused) {
      tell(UTF8ToString(refused));
      return;
    }
    file.arrayBuffer().then(function (buffer) { open(new Uint8Array(buffer)); }, function (error) {
      refuse('cannot read ' + file.name + ': ' + error.message);
    });
  }

  function sessionText() {
    var text = Module._OrvaneSessionText();
    if (!text) tell('Nothing has run yet: there is no session to save.');
    return text ? UTF8ToString(text) : null;
  }

  function save() {
    var text = sessionText();
    if (text === null) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: FileType}));
    link.download = FileName;
    link.click();
    // The browser reads the file in its own time; a minute is ample.
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function base64url(bytes) {
    var text = '';
    for (var k = 0; k < bytes.length; k += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(k, k + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('the link\'s session is not base64url');
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, function (c) { return c.charCodeAt(0); });
  }

  function compressed(text) {
    var stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(stream).arrayBuffer().then(function (buffer) {
      return new Uint8Array(buffer);
    });
  }

  // The inflated bytes, read no further than one byte past the most a session
  // holds, so that a small link cannot fill the memory.
  function inflated(bytes) {
    var most = Module._OrvaneSessionMostBytes();
    var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'))
      .getReader();
    var chunks = [];
    var length = 0;
    function next() {
      return reader.read().then(function (read) {
        if (!read.done) {
          chunks.push(read.value);
          length += read.value.length;
          if (length <= most) return next();
          reader.cancel();
        }
        var whole = new Uint8Array(length);
        var at = 0;
        chunks.forEach(function (chunk) { whole.set(chunk, at); at += chunk.length; });
        return whole;
      }, function () {
        throw new Error('the link\'s session is damaged: it does not inflate');
      });
    }
    return next();
  }

  function addressWithout() {
    return location.href.split('#')[0];
  }

  function copyLink() {
    var text = sessionText();
    if (text === null) return;
    compressed(text).then(function (bytes) {
      var link = addressWithout() + LinkMark + base64url(bytes);
      if (link.length > MostLinkLength) {
        tell('The session is too long for a link (' + link.length + ' characters, at most ' +
          MostLinkLength + '): save it as a file instead.');
        parts.save.focus();
        return;
      }
      history.replaceState(null, '', link);
      return navigator.clipboard.writeText(link).then(function () {
        tell('The link to this session is copied.');
      }, function () {
        tell('The link to this session is in the address bar; it could not be copied.');
      });
    });
  }

  // A page opened out of sight starts its run once shown (page.js), and a replay
  // taken over before that start would be lost to it: the link waits as well.
  function openLink() {
    if (!location.hash.startsWith(LinkMark)) return;
    if (document.visibilityState !== 'visible') {
      document.addEventListener('visibilitychange', openLink, {once: true});
      return;
    }
    new Promise(function (read) { read(fromBase64url(location.hash.slice(LinkMark.length))); })
      .then(inflated).then(open, function (error) { refuse(error.message); });
  }

  function build(holder) {
    parts.copy = element('button', {type: 'button', id: 'copy-link',
      title: 'Puts this session into the address and copies it'}, holder, 'Copy link');
    parts.save = element('button', {type: 'button', id: 'save-session',
      'aria-keyshortcuts': 'Control+Shift+S',
      title: 'Saves this session as a file, ' + FileName + ' (Ctrl+Shift+S)'}, holder,
      'Save session');
    parts.open = element('button', {type: 'button', id: 'open-session',
      'aria-keyshortcuts': 'Control+O',
      title: 'Opens a session file and replays it; a file dropped on the page does the same ' +
        '(Ctrl+O)'}, holder, 'Open session');
    parts.file = element('input', {type: 'file', id: 'session-file', hidden: '',
      accept: '.orvane,' + FileType}, holder);
    parts.replaying = element('span', {id: 'session-replaying', hidden: ''}, holder);
    element('label', {for: 'session-progress'}, parts.replaying, 'Replaying');
    parts.progress = element('progress', {id: 'session-progress', max: 1, value: 0},
      parts.replaying);
    parts.cancel = element('button', {type: 'button', id: 'cancel-replay'}, parts.replaying,
      'Cancel');
    parts.verdict = element('output', {id: 'session-verdict'}, holder);
  }

  function start() {
    var holder = document.getElementById('sessions');
    if (!holder) return;
    build(holder);
    parts.copy.addEventListener('click', copyLink);
    parts.save.addEventListener('click', save);
    parts.open.addEventListener('click', function () { parts.file.click(); });
    parts.file.addEventListener('change', function () {
      if (parts.file.files.length) openFile(parts.file.files[0]);
      parts.file.value = '';
    });
    parts.cancel.addEventListener('click', function () { if (replay) replay.cancelled = true; });
    document.addEventListener('dragover', function (event) {
      if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes('Files')) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function (event) {
      if (!event.dataTransfer || !event.dataTransfer.files.length) return;
      event.preventDefault();
      openFile(event.dataTransfer.files[0]);
    });
    document.addEventListener('keydown', function (event) {
      if (!event.ctrlKey || event.altKey || event.metaKey) return;
      var key = event.key.toLowerCase();
      if (key === 's' && event.shiftKey) {
        event.preventDefault();
        save();
      } else if (key === 'o' && !event.shiftKey) {
        event.preventDefault();
        parts.file.click();
      }
    });
    window.addEventListener('hashchange', openLink);
    openLink();
  }

  return {start: start, save: save, open: function () { parts.file.click(); }};
})();

// The sessions' part of the page starts once the window is built, with their items
// in the picture's menu.
orvanePage.extend(function () {
  orvaneSessions.start();
  orvaneMenu.handle('SaveSession', {act: orvaneSessions.save});
  orvaneMenu.handle('OpenSession', {act: orvaneSessions.open});
});
