// What the page's live region says as the person acts: the sentences the desktop
// window speaks for the same actions, from the window's one list of them.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { launchBrowser } = require('./browser');
const { heldLink } = require('./session_link');

const built = path.resolve(__dirname, '..', '..', 'build-wasm', 'web');
const singleFile = pathToFileURL(path.join(built, 'orvane.html')).href;

let browser;
before(async () => {
  if (!fs.existsSync(path.join(built, 'orvane.html'))) throw new Error('run scripts/web first');
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
});

async function spoken(tab, sentence) {
  await tab.waitForFunction((text) => document.getElementById('notices').textContent === text,
    sentence);
}

test('the live region speaks each action as the desktop does', async () => {
  const tab = await browser.context.newPage();
  const errors = [];
  tab.on('pageerror', (error) => errors.push(error.message));
  await tab.goto(heldLink(singleFile, 20));
  await spoken(tab, 'The replay is identical to the saved run.');

  await tab.locator('#step').click();
  await spoken(tab, 'One pass made, now at pass 21.');
  await tab.keyboard.press('Shift+F10');
  await tab.getByRole('menuitem', { name: 'Describe the field' }).click();
  await tab.waitForFunction(() =>
    document.getElementById('notices').textContent.startsWith('Held at pass 21. '));
  await tab.locator('#Button5').click();
  await spoken(tab, 'The field is cleared.');
  await tab.locator('#Image1').click();
  await spoken(tab, 'The simulation runs.');
  await tab.locator('#Image1').click();
  await spoken(tab, 'The simulation is held.');
  // A multiplier selected while held starts the run, which no control in focus shows.
  await tab.locator('#RadioGroup3 input[value="1"]').check();
  await spoken(tab, 'The simulation runs.');
  assert.equal(await tab.locator('#notices').getAttribute('aria-live'), 'polite');
  await tab.close();
  assert.deepEqual(errors, []);
});
