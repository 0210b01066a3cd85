// Measures the page's passes per second in headless chromium, at full speed and at
// each paced speed, and prints each against its target:
//   node tests/web/pass-rates.js [PAGE [WIDTHxHEIGHT]]
// PAGE is build-wasm/web/orvane.html unless given, the window's size in CSS pixels
// 1280x720 unless given (the page's layout follows it). A measurement, not a test: the
// machine's load moves the full-speed figure.
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchBrowser } = require('./browser');

const page = process.argv[2] ||
  path.resolve(__dirname, '..', '..', 'build-wasm', 'web', 'orvane.html');
const [width, height] = (process.argv[3] || '1280x720').split('x').map(Number);

// The rate over a window that holds enough passes to count: the first and the last
// pass seen begin the interval, polled at every display refresh.
function measure(seconds) {
  return new Promise((done) => {
    const orvane = globalThis.Module.orvanePage;
    const began = performance.now();
    let first = null;
    let last = null;
    let seen = orvane.passesBegun();
    function poll() {
      const now = performance.now();
      const passes = orvane.passesBegun();
      if (passes !== seen) {
        if (first === null) first = { passes, now };
        last = { passes, now };
        seen = passes;
      }
      if (now - began < seconds * 1000) requestAnimationFrame(poll);
      else done((last.passes - first.passes) / ((last.now - first.now) / 1000));
    }
    requestAnimationFrame(poll);
  });
}

async function main() {
  const browser = await launchBrowser();
  try {
    const tab = await browser.context.newPage();
    await tab.setViewportSize({ width, height });
    await tab.goto(pathToFileURL(page).href);
    await tab.waitForFunction(() => globalThis.Module?.orvanePage?.passesBegun() > 100);
    const speeds = await tab.evaluate(() =>
      [...document.querySelectorAll('#speed option')].map((option) => Number(option.value)));
    for (const speed of speeds) {
      await tab.selectOption('#speed', String(speed));
      await tab.waitForTimeout(300);
      const seconds = speed === 0 ? 4 : Math.max(3, 12 / speed);
      const rate = await tab.evaluate(measure, seconds);
      const against = speed === 0 ? 'target at least 3000' :
        `${(100 * (rate / speed - 1)).toFixed(1)} % from the pace`;
      console.log(`${speed === 0 ? 'full speed' : `${speed} per second`}: ` +
        `${rate.toFixed(1)} passes per second (${against})`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`pass-rates: ${error.message}`);
  process.exit(1);
});
