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
  for (let pixel = 0; pixel < rgba.length / 4; ++pixel) {
    assert.equal(rgba[4 * pixel + 3], 255, 'the canvas is opaque everywhere');
    rgba.copy(rgb, 3 * pixel, 4 * pixel, 4 * pixel + 3);
  }
  return rgb;
}

async function assertShowsTrace(tab, scenario) {
  const shown = await canvasRgb(tab);
  const expected = tracePicture(scenario).rgb;
  if (shown.equals(expected)) return;
  let first = -1;
  let differing = 0;
  for (let k = 0; k < expected.length; k += 3) {
    if (shown.compare(expected, k, k + 3, k, k + 3) === 0) continue;
    if (first < 0) first = k / 3;
    ++differing;
  }
  const hex = (bytes, k) => bytes.subarray(3 * k, 3 * k + 3).toString('hex');
  assert.fail(`${differing} pixels differ from the trace of [${scenario.join('; ')}]; the first ` +
    `at x ${first % 801}, y ${Math.floor(first / 801)}: ${hex(shown, first)} against ` +
    `${hex(expected, first)}`);
}

module.exports = { canvasRgb, assertShowsTrace };
