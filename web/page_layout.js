// The page's layout for the screen it is on. Where the window fits, it keeps its
// own layout, centred, and grows by whole device pixels per pixel of the picture
// while the screen has room, so that the picture stays sharp; where it does not
// fit, the body's class "narrow" lets the style sheet set the picture the full
// width with the controls at a size for touch beneath it, or beside it on a low
// screen ("low"). The failure report is placed over the picture, clear of the
// controls that its words name.
'use strict';

orvanePage.extend(function (shared) {
  var frame = document.getElementById('window');
  var holder = document.getElementById('window-holder');
  var header = document.querySelector('.page-header');
  var canvas = shared.canvas;
  // The window's outer size: the client area, the frame's 4 pixels on each side
  // and the caption bar's 19.
  var outerWidth = shared.description.clientSize[0] + 8;
  var outerHeight = shared.description.clientSize[1] + 8 + 19;
  var sidePadding = 32;
  // The panel's width and the gap before it.
  var panelWidth = 320;

  function fit() {
    var width = document.documentElement.clientWidth;
    var height = window.innerHeight;
    var wide = width - sidePadding >= outerWidth && height - 16 >= outerHeight;
    document.body.classList.toggle('narrow', !wide);
    document.body.classList.toggle('low', !wide && width > height && height < 600);
    // A screen too low for the header above the window puts the header beneath it.
    document.body.classList.toggle('short',
      wide && header.offsetHeight + outerHeight + 24 > height);
    frame.style.transform = '';
    if (!wide) {
      header.style.removeProperty('--content-width');
      holder.style.width = '';
      holder.style.height = '';
      // Drawn smaller than its pixels, the one-pixel profile line would break up
      // pixel by pixel.
      var shown = canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1);
      canvas.style.imageRendering = shown < canvas.width ? 'auto' : '';
      return;
    }
    canvas.style.imageRendering = '';
    var ratio = window.devicePixelRatio || 1;
    // The panel beside the window where the screen can hold both at the window's
    // own size, else beneath it.
    var beside = width - sidePadding >= outerWidth + panelWidth;
    var room = Math.min((width - sidePadding - (beside ? panelWidth : 0)) / outerWidth,
      (height - header.offsetHeight - 24) / outerHeight);
    // Each square of the field is 8 pixels of the picture: grown by a number of
    // eighths of a device pixel per pixel, every square keeps a whole number of
    // device pixels, and a whole number of device pixels per pixel keeps every
    // pixel so too.
    var steps = 8 * ratio;
    var scale = Math.max(1, Math.floor(room * steps + 1e-9) / steps);
    holder.style.width = outerWidth * scale + 'px';
    holder.style.height = outerHeight * scale + 'px';
    frame.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
    // The header over the window and the panel together, as wide as they are. A
    // header made narrower grows taller and leaves the window less room, so the
    // fit that its resizing brings settles after a step or two.
    var panel = document.querySelector('.panel').getBoundingClientRect();
    var shown = holder.getBoundingClientRect();
    var right = panel.top < shown.bottom ? panel.right : shown.right;
    header.style.setProperty('--content-width',
      Math.round(right - Math.min(shown.left, panel.left)) + 'px');
    // The picture's corner on a whole device pixel, wherever the centring put it.
    var corner = canvas.getBoundingClientRect();
    var dx = Math.round(corner.left * ratio) / ratio - corner.left;
    var dy = Math.round(corner.top * ratio) / ratio - corner.top;
    if (dx || dy) {
      frame.style.transform = 'translate(' + dx + 'px, ' + dy + 'px)' +
        (scale === 1 ? '' : ' scale(' + scale + ')');
    }
  }

  // Over the middle of the picture, below its top edge, and within the screen.
  var report = document.getElementById('error-report');
  function placeReport() {
    var picture = canvas.getBoundingClientRect();
    var box = report.getBoundingClientRect();
    var left = picture.left + (picture.width - box.width) / 2;
    var top = Math.max(picture.top + 8, 8);
    left = Math.max(8, Math.min(left, window.innerWidth - box.width - 8));
    report.style.setProperty('--report-left', Math.round(left) + 'px');
    report.style.setProperty('--report-top', Math.round(top) + 'px');
  }
  report.addEventListener('shown', placeReport);

  function refit() {
    fit();
    if (report.open) placeReport();
  }
  fit();
  window.addEventListener('resize', refit);
  // The header's height sets the room left for the window, and the panel beside it
  // moves the window's corner as the centring places the two.
  var watcher = new ResizeObserver(function () { requestAnimationFrame(refit); });
  watcher.observe(header);
  watcher.observe(document.querySelector('.panel'));
});
