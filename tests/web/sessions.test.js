// The page's sessions in headless chromium: a session opened from a link and from a
// file dropped on the page replays to orvane-trace's picture and controls, holds,
// and says its verdict on the page and in the live region; a changed pass number is
// found at the check where it shows; a bad link or file is refused with its line
// named and leaves the run as it was; and the run is saved as a file and put in a
// link that replay to the same run, with a link too long for the cap refused.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { describe, test } = require('node:test');
const { closeTab, openTab, singleFile, useBrowser } = require('./pages');
const { canvasRgb } = require('./picture');
const { sessionLink } = require('./session_link');
const { tracePicture, traceSession } = require('./trace');

const browser = useBrowser();

// A tab on the page once its run has begun.
async function openPage(address) {
  const tab = await openTab(browser(), address);
  await tab.waitForFunction(() => globalThis.Module?.orvanePage?.passesBegun() > 0);
  return tab;
}
const closePage = closeTab;

// A minute of mixed use, with a check halfway as well as at the end.
const firstHalf = ['reset', 'until 300', 'tube 1', 'slider 70', 'until 700', 'source monop',
  'mult 2', 'until 1100'];
const secondHalf = ['profile off', 'clear', 'until 1300', 'slider 30', 'until 1500'];
function mixedSession(first = firstHalf) {
  const halfway = traceSession(first).trim().split('\n').pop();
  return traceSession([...first, halfway, ...secondHalf]);
}
const mixedLines = [...firstHalf, ...secondHalf];

// The verdict as the page shows it and as the live region says it.
async function verdictIs(tab, sentence) {
  await tab.waitForFunction((text) => document.getElementById('session-verdict').textContent ===
    text && document.getElementById('notices').textContent === text, sentence);
}

async function passesMade(tab) {
  return tab.evaluate(() => globalThis.Module.orvanePage.passesMade());
}

async function assertReplayedMixedUse(tab) {
  await verdictIs(tab, 'The replay is identical to the saved run.');
  assert.ok(await tab.evaluate(() => globalThis.Module.orvanePage.holding()));
  assert.equal(await passesMade(tab), 1500);
  assert.equal(await tab.locator('#Button4').textContent(), 'Run');
  assert.ok((await canvasRgb(tab)).equals(tracePicture(mixedLines).rgb),
    'the picture is the trace\'s');
  // The controls show what the session left.
  assert.equal(await tab.locator('#ScrollBar1').inputValue(), '30');
  assert.equal(await tab.locator('#CheckBox2').isChecked(), false);
  for (const [group, item] of [['RadioGroup1', '1'], ['RadioGroup2', '0'], ['RadioGroup3', '1']]) {
    assert.ok(await tab.locator(`#${group} input[value="${item}"]`).isChecked(), group);
  }
}

// Drops a file with these bytes on the page, as a file manager does.
async function dropFile(tab, bytes, name = 'dropped.orvane') {
  const transfer = await tab.evaluateHandle(({ base64, name: fileName }) => {
    const data = new DataTransfer();
    const content = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    data.items.add(new File([content], fileName, { type: 'application/x-orvane-session' }));
    return data;
  }, { base64: Buffer.from(bytes).toString('base64'), name });
  await tab.locator('#Image1').dispatchEvent('dragover', { dataTransfer: transfer });
  await tab.locator('#Image1').dispatchEvent('drop', { dataTransfer: transfer });
}

describe('a session replays to the trace\'s bytes and says so', () => {
  test('opened from a link', async () => {
    const tab = await openPage(sessionLink(singleFile, mixedSession()));
    await assertReplayedMixedUse(tab);
    await closePage(tab);
  });

  test('dropped on the page as a file, over a run in progress', async () => {
    const tab = await openPage(singleFile);
    await dropFile(tab, mixedSession());
    await assertReplayedMixedUse(tab);
    await closePage(tab);
  });

  test('a pass number changed by one byte differs at the first check after it', async () => {
    const changed = mixedSession().replace('until 300\n', 'until 299\n');
    const tab = await openPage(sessionLink(singleFile, changed));
    await verdictIs(tab, 'The replay differs from the saved run at pass 1100.');
    assert.equal(await passesMade(tab), 1500, 'the replay goes on to the end and holds there');
    await closePage(tab);
  });
});

describe('a session that cannot be opened changes nothing', () => {
  const bad = [
    ['a future version', '# orvane session 9\nreset\n', /^The session could not be opened: line 1: /],
    ['an action at a pass before the last', '# orvane session 1\nuntil 5\nuntil 4\n',
      /^The session could not be opened: line 3: /],
    ['a binary file', '\x89PNG\r\n\x1a\n\0\0\0\rIHDR', /^The session could not be opened: line 1: /],
    ['an empty file', '', /^The session could not be opened: the file is empty/],
  ];
  for (const [name, text, said] of bad) {
    test(`${name}, dropped on a held run`, async () => {
      const tab = await openPage(singleFile);
      await tab.locator('#Image1').click();
      await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
      const [passes, picture] = [await passesMade(tab), await canvasRgb(tab)];
      await dropFile(tab, Buffer.from(text, 'latin1'));
      await tab.waitForFunction(() => document.getElementById('session-verdict').textContent);
      assert.match(await tab.locator('#session-verdict').textContent(), said);
      assert.match(await tab.locator('#notices').textContent(), said);
      assert.equal(await passesMade(tab), passes);
      assert.ok((await canvasRgb(tab)).equals(picture), 'the picture is as it was');
      await closePage(tab);
    });
  }

  test('a damaged link: the page starts its own run as usual', async () => {
    const tab = await openPage(`${singleFile}#s=${Buffer.from('no deflate').toString('base64url')}`);
    await tab.waitForFunction(() => document.getElementById('session-verdict').textContent);
    assert.equal(await tab.locator('#session-verdict').textContent(),
      'The session could not be opened: the link\'s session is damaged: it does not inflate');
    await tab.waitForFunction(() => globalThis.Module.orvanePage.passesMade() > 20);
    assert.equal(await tab.locator('#Button4').textContent(), 'Hold');
    await closePage(tab);
  });
});

describe('the run saved as a file and as a link', () => {
  test('"Save session" and "Copy link" hold the session that replays to the run', async () => {
    const tab = await openPage(sessionLink(singleFile, mixedSession()));
    await verdictIs(tab, 'The replay is identical to the saved run.');
    // The run goes on from the replay and is held again by the person.
    await tab.locator('#Button4').click();
    await tab.waitForFunction(() => globalThis.Module.orvanePage.passesMade() > 1600);
    await tab.locator('#Image1').click();
    await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
    const held = await passesMade(tab);
    const picture = await canvasRgb(tab);

    const [download] = await Promise.all([tab.waitForEvent('download'),
      tab.getByRole('button', { name: 'Save session' }).click()]);
    assert.equal(download.suggestedFilename(), 'session.orvane');
    const saved = fs.readFileSync(await download.path(), 'utf8');
    assert.ok(saved.startsWith(mixedSession().split('\ncheck')[0]), 'the saved run begins as opened');
    const traced = tracePicture(saved.trim().split('\n'));
    assert.doesNotMatch(traced.output, /differs/);
    assert.match(traced.output, /check ok\n$/);
    assert.ok(traced.rgb.equals(picture), 'the saved session traces to the page\'s picture');

    await tab.getByRole('button', { name: 'Copy link' }).click();
    await tab.waitForFunction(() => /^The link to this session is/.test(
      document.getElementById('session-verdict').textContent));
    const address = await tab.evaluate(() => location.href);
    const fragment = /#s=([A-Za-z0-9_-]+)$/.exec(address);
    assert.ok(fragment, address);
    assert.equal(zlib.inflateRawSync(Buffer.from(fragment[1], 'base64url')).toString(), saved);
    await closePage(tab);

    const again = await openPage(address);
    await verdictIs(again, 'The replay is identical to the saved run.');
    assert.equal(await passesMade(again), held);
    await closePage(again);
  });

  test('a session too long for a link is offered as a file instead', async () => {
    // Two thousand slider moves at scattered passes deflate to far more than a link holds.
    let state = 12345;
    const lines = ['reset'];
    for (let k = 1; k <= 2000; ++k) {
      state = (state * 1103515245 + 12345) % 2147483648;
      lines.push(`until ${2 * k}`, `slider ${state % 101}`);
    }
    const tab = await openPage(singleFile);
    await dropFile(tab, traceSession(lines));
    await verdictIs(tab, 'The replay is identical to the saved run.');
    await tab.getByRole('button', { name: 'Copy link' }).click();
    await tab.waitForFunction(() => /too long for a link/.test(
      document.getElementById('session-verdict').textContent));
    assert.match(await tab.locator('#session-verdict').textContent(),
      /^The session is too long for a link \(\d+ characters, at most 8000\): save it as a file instead\.$/);
    assert.equal(await tab.evaluate(() => document.activeElement.id), 'save-session');
    assert.doesNotMatch(await tab.evaluate(() => location.href), /#s=/);
    await closePage(tab);
  });
});
