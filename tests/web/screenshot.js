// Writes a screenshot of the page as headless chromium shows it:
//   node tests/web/screenshot.js PAGE PNG [WIDTH]
// PAGE is a path or an address, WIDTH the window's width in CSS pixels (900).
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchBrowser } = require('./browser');

async function main() {
  const [page, png, width = '900'] = process.argv.slice(2);
  if (!page || !png || !(Number(width) > 0)) {
    console.error('usage: node tests/web/screenshot.js PAGE PNG [WIDTH]');
    process.exit(2);
  }
  const address = /^[a-z]+:/.test(page) ? page : pathToFileURL(path.resolve(page)).href;
  const browser = await launchBrowser();
  try {
    const tab = await browser.context.newPage();
    await tab.setViewportSize({ width: Number(width), height: 640 });
    const failures = [];
    tab.on('pageerror', (error) => failures.push(error.message));
    await tab.goto(address);
    // A few hundred passes, so that the waves have spread into the picture.
    await tab.waitForFunction(() => globalThis.Module?.orvanePage?.passesBegun() >= 400);
    await tab.screenshot({ path: png, fullPage: true });
    if (failures.length) throw new Error(failures.join('\n'));
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`screenshot: ${error.message}`);
  process.exit(1);
});
