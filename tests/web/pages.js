// What the browser tests share: the built page, browsers launched for a file's
// tests, and tabs on the page whose script errors fail the test that closes them.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before } = require('node:test');
const { pathToFileURL } = require('node:url');
const { launchBrowser } = require('./browser');

const built = path.resolve(__dirname, '..', '..', 'build-wasm', 'web');
const singleFile = pathToFileURL(path.join(built, 'orvane.html')).href;

// A browser with the given options for the tests of the file that calls this, from
// before the first to after the last; the function returned gives it.
function useBrowser(options = {}) {
  let browser;
  before(async () => {
    if (!fs.existsSync(path.join(built, 'orvane.html'))) throw new Error('run scripts/web first');
    browser = await launchBrowser(options);
  });
  after(async () => {
    if (browser) await browser.close();
  });
  return () => browser;
}

async function openTab(browser, address, viewport) {
  const tab = await browser.context.newPage();
  if (viewport) await tab.setViewportSize(viewport);
  tab.errors = [];
  tab.on('pageerror', (error) => tab.errors.push(error.message));
  await tab.goto(address);
  return tab;
}

async function closeTab(tab) {
  await tab.close();
  assert.deepEqual(tab.errors, [], 'the page raised script errors');
}

// The run is held, with this many passes made since the start of the session.
async function heldAfter(tab, passes) {
  await tab.waitForFunction((n) => {
    const page = globalThis.Module?.orvanePage;
    return page && page.holding() && page.passesMade() === n;
  }, passes);
}

module.exports = { built, singleFile, useBrowser, openTab, closeTab, heldAfter };
