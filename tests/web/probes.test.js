// The page's probe panel in headless chromium: probes placed from the panel and from
// the picture's right button record what orvane-trace records after the same
// actions (the downloaded CSV is its `series`, byte for byte), the graph on the page
// is its `probe-image`, pixel for pixel, and bad placings are refused with the
// window's words and change nothing.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { closeTab, heldAfter, openTab, singleFile, useBrowser } = require('./pages');
const { heldLink } = require('./session_link');
const { traceFiles, readPpm } = require('./trace');


const browser = useBrowser({ acceptDownloads: true });

const openPage = (address, viewport = { width: 900, height: 900 }) =>
  openTab(browser(), address, viewport);
const closePage = closeTab;

async function placeAtCell(tab, column, row) {
  await tab.getByLabel('Column i').fill(String(column));
  await tab.getByLabel('Row j').fill(String(row));
  await tab.getByRole('button', { name: 'Add probe at cell' }).click();
}

// The picture's menu opened by the right button over the middle of cell (i, j),
// and its item of that name chosen.
async function fromMenuAtCell(tab, column, row, item) {
  const picture = tab.locator('#Image1');
  const box = await picture.boundingBox();
  const scale = box.width / 801;
  await picture.click({ button: 'right',
    position: { x: (8 * column + 4) * scale, y: (8 * row + 4) * scale } });
  await tab.getByRole('menuitem', { name: item, exact: true }).click();
}

// The graph canvas's red, green and blue bytes at the next display refresh.
async function graphRgb(tab) {
  const base64 = await tab.evaluate(async () => {
    await new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown)));
    const graph = document.getElementById('probe-graph');
    const rgba = graph.getContext('2d').getImageData(0, 0, graph.width, graph.height).data;
    let text = '';
    for (let k = 0; k < rgba.length; k += 4) text += String.fromCharCode(rgba[k], rgba[k + 1], rgba[k + 2]);
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

async function readoutCount(tab) {
  return tab.locator('#probe-readouts li').count();
}

describe('the probes record what orvane-trace records', () => {
  test('the CSV and the graph after probes placed while held are the trace\'s', async () => {
    const tab = await openPage(heldLink(singleFile, 40));
    await heldAfter(tab, 40);
    await placeAtCell(tab, 13, 12);
    await fromMenuAtCell(tab, 40, 12, 'Add probe here');
    await tab.getByLabel('Passes shown').selectOption('200');
    await tab.getByRole('button', { name: 'Run' }).click();
    // Held by a click once the run has gone on past pass 300, at whatever pass that is.
    await tab.waitForFunction(() => globalThis.Module.orvanePage.passesMade() >= 300);
    await tab.locator('#Image1').click();
    await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
    const held = await tab.evaluate(() => globalThis.Module.orvanePage.passesMade());
    await tab.getByRole('button', { name: 'Fit' }).click();
    assert.equal(await readoutCount(tab), 2);
    assert.match(await tab.locator('#probe-readouts li').first().textContent(),
      /cell \(13, 12\): p = -?\d/);

    const [download] = await Promise.all([tab.waitForEvent('download'),
      tab.getByRole('button', { name: 'Save probe data' }).click()]);
    assert.equal(download.suggestedFilename(), 'probes.csv');
    const saved = fs.readFileSync(await download.path());
    const traced = traceFiles(['run 40', 'probe add 13 12', 'probe add 40 12', 'probe window 200',
      `run ${held - 40}`, 'probe fit', 'series {probes.csv}', 'probe-image {graph.ppm}'],
    ['probes.csv', 'graph.ppm']);
    assert.ok(saved.equals(traced['probes.csv']), 'the CSV is the trace\'s series');
    assert.equal(saved.toString().split('\n').length, 1 + (held - 40) + 1);

    const shown = await graphRgb(tab);
    const expected = readPpm(traced['graph.ppm']);
    assert.ok(shown.equals(expected), 'the graph is the trace\'s probe-image');

    // The menu on a probe takes it away again.
    await fromMenuAtCell(tab, 40, 12, 'Remove probe');
    await tab.waitForFunction(() => document.querySelectorAll('#probe-readouts li').length === 1);

    const shots = process.env.ORVANE_PROBE_SHOTS;
    if (shots) {
      await fromMenuAtCell(tab, 40, 12, 'Add probe here');
      await tab.getByRole('button', { name: 'Run' }).click();
      await tab.waitForFunction(() => globalThis.Module.orvanePage.passesBegun() > 900);
      await tab.getByRole('button', { name: 'Hold' }).click();
      await tab.screenshot({ path: path.join(shots, 'page-desktop.png'), fullPage: true });
      await tab.setViewportSize({ width: 390, height: 844 });
      await tab.screenshot({ path: path.join(shots, 'page-390.png'), fullPage: true });
    }
    await closePage(tab);
  });
});

describe('bad placings are refused with the window\'s words', () => {
  test('a cell outside the grid, a second probe on a cell and a fifth probe', async () => {
    const tab = await openPage(heldLink(singleFile, 10));
    await heldAfter(tab, 10);
    const message = tab.locator('#probe-message');
    const spoken = () => tab.locator('#notices').textContent();
    await placeAtCell(tab, 101, 12);
    assert.equal(await message.textContent(),
      'No probe at cell (101, 12): the grid runs from cell (0, 0) to (100, 50)');
    assert.equal(await spoken(),
      'No probe at cell (101, 12): the grid runs from cell (0, 0) to (100, 50).');
    // An empty field names no cell.
    await placeAtCell(tab, '', 3);
    assert.match(await message.textContent(), /^No probe at cell \(-1, 3\)/);
    for (const [column, row] of [[1, 1], [2, 2], [3, 3], [4, 4]]) await placeAtCell(tab, column, row);
    assert.equal(await message.textContent(), '');
    assert.equal(await spoken(), 'A probe is placed on cell (4, 4), 4 of 4 probes.');
    await placeAtCell(tab, 2, 2);
    assert.equal(await message.textContent(), 'There is a probe at cell (2, 2) already');
    await placeAtCell(tab, 5, 5);
    assert.equal(await message.textContent(),
      'No probe at cell (5, 5): there are 4 probes already, the most there can be');
    await tab.waitForFunction(() => document.querySelectorAll('#probe-readouts li').length === 4);
    const series = await tab.evaluate(() => globalThis.Module.orvaneProbes.series());
    assert.equal(series, 'pass,p(1 1),hex(1 1),p(2 2),hex(2 2),p(3 3),hex(3 3),p(4 4),hex(4 4)\n');
    await tab.getByRole('button', { name: 'Remove the probe at cell (3, 3)' }).click();
    await tab.waitForFunction(() => document.querySelectorAll('#probe-readouts li').length === 3);
    assert.equal(await spoken(), 'The probe on cell (3, 3) is removed.');
    await tab.getByRole('button', { name: 'Remove all probes' }).click();
    await tab.waitForFunction(() => document.querySelectorAll('#probe-readouts li').length === 0);
    assert.equal(await spoken(), 'Every probe is removed.');
    await closePage(tab);
  });
});
