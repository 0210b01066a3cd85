// Measures how long the page takes to redraw the probes' graph, four probes over a
// full record, for each choice of shown passes: the program's drawing and the
// canvas's copy of it, as a display refresh does them.
//   node tests/web/probe-graph-times.js [PAGE]
// PAGE is build-wasm/web/orvane.html unless given. A measurement, not a test.
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchBrowser } = require('./browser');
const { heldLink } = require('./session_link');

const page = process.argv[2] ||
  path.resolve(__dirname, '..', '..', 'build-wasm', 'web', 'orvane.html');

async function main() {
  const browser = await launchBrowser();
  try {
    const tab = await browser.context.newPage();
    await tab.goto(heldLink(pathToFileURL(page).href, 5000));
    await tab.waitForFunction(() => globalThis.Module?.orvanePage?.holding());
    // Four probes from the first pass on: run again from a cleared field.
    await tab.evaluate(() => {
      for (const [i, j] of [[13, 12], [15, 12], [45, 12], [70, 30]]) {
        globalThis.Module.orvaneProbes.addProbe(i, j);
      }
    });
    await tab.getByRole('button', { name: 'Clear' }).click();
    await tab.getByRole('button', { name: 'Run' }).click();
    await tab.waitForFunction(() => globalThis.Module.orvanePage.passesBegun() >= 10000);
    await tab.getByRole('button', { name: 'Hold' }).click();
    await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
    for (const shown of ['200', '1000', '5000']) {
      await tab.getByLabel('Passes shown').selectOption(shown);
      const milliseconds = await tab.evaluate(() => {
        const graph = document.getElementById('probe-graph');
        const context = graph.getContext('2d');
        const data = context.createImageData(graph.width, graph.height);
        const redraws = 400;
        const began = performance.now();
        for (let k = 0; k < redraws; ++k) {
          const pixels = globalThis.Module._OrvaneProbeGraph();
          data.data.set(globalThis.HEAPU8.subarray(pixels, pixels + data.data.length));
          context.putImageData(data, 0, 0);
        }
        return (performance.now() - began) / redraws;
      });
      console.log(`${shown} passes shown: ${milliseconds.toFixed(3)} ms a redraw`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
