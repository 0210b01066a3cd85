// The canvas's picture as bytes, against orvane-trace's picture after the same
// scenario.
'use strict';

const assert = require('node:assert/strict');
const { tracePicture } = require('./trace');

// The canvas's red, green and blue bytes, row after row, once the picture of the
// last pass has been put on it at the next display refresh.
async function canvasRgb(tab) {
  const base64 = await tab.evaluate(async () => {
    await new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown)));
    const canvas = document.getElementById('Image1');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let k = 0; k < rgba.length; k += 0x8000) {
      text += String.fromCharCode.apply(null, rgba.subarray(k, k + 0x8000));
    }
    return btoa(text);
  });
  const rgba = Buffer.from(base64, 'base64');
  const rgb = Buffer.alloc((rgba.length / 4) * 3);
  for (let pixel = 0; pixel < rgba.length / 4; ++pixel) rgba.copy(rgb, 3 * pixel, 4 * pixel, 4 * pixel + 3);
  return rgb;
}

async function assertShowsTrace(tab, scenario) {
  const shown = await canvasRgb(tab);
  const expected = tracePicture(scenario).rgb;
  assert.ok(shown.equals(expected), `the picture is not the trace's of [${scenario.join('; ')}]`);
}

module.exports = { canvasRgb, assertShowsTrace };
