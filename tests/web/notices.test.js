// What the page's live region says as the person acts: the sentences the desktop
// window speaks for the same actions, from the window's one list of them.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { closeTab, openTab, singleFile, useBrowser } = require('./pages');
const { heldLink } = require('./session_link');

const browser = useBrowser();

async function spoken(tab, sentence) {
  await tab.waitForFunction((text) => document.getElementById('notices').textContent === text,
    sentence);
}

test('the live region speaks each action as the desktop does', async () => {
  const tab = await openTab(browser(), heldLink(singleFile, 20));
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
  await closeTab(tab);
});
