// The served page as an installable application: its service worker keeps the
// served folder for use without a network. A page opened from a file has none.
'use strict';

if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  navigator.serviceWorker.register('service-worker.js').catch(function (failure) {
    // The page runs as well without it; only the copy for offline use is missing.
    console.warn('Orvane: the page will not be kept for offline use: ' + failure.message);
  });
}
