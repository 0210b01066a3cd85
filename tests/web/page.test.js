// The web page in headless chromium: the picture after a known number of passes is
// orvane-trace's picture after the same passes, byte for byte, from the file opened
// from disk and from the served folder; the window's controls do what they do on
// the desktop (checked against orvane-trace scenarios of the same actions); an
// overflow shows the failure report; and the page works from the keyboard, with a
// screen reader's names and on a phone's narrow screen.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { after, describe, test } = require('node:test');
const { built, closeTab, heldAfter: heldAfterPasses, openTab, singleFile, useBrowser } =
  require('./pages');
const { assertShowsTrace, canvasRgb } = require('./picture');
const { heldLink, sessionLink } = require('./session_link');
const { tracePicture, traceSession } = require('./trace');

const browser = useBrowser({ hasTouch: true });
const openPage = (address, viewport = { width: 900, height: 640 }) =>
  openTab(browser(), address, viewport);
const closePage = closeTab;

// The run/hold button reads `caption`: at once while the run is held, and from the
// pump at the head of the next pass while it runs.
async function buttonReads(tab, caption) {
  await tab.waitForFunction((text) => document.getElementById('Button4').textContent === text,
    caption);
}

// The run is held, with this many passes made since the start of the session.
async function heldAfter(tab, passes) {
  await heldAfterPasses(tab, passes);
  assert.equal(await tab.locator('#Button4').textContent(), 'Run');
}

// Once the run has gone on to the pass given, a click on the picture holds it;
// returns the pass it is held at.
async function holdAfterPass(tab, passes) {
  await tab.waitForFunction((n) => globalThis.Module.orvanePage.passesMade() >= n, passes);
  await tab.locator('#Image1').click();
  await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
  return tab.evaluate(() => globalThis.Module.orvanePage.passesMade());
}

// The folder to serve, on a port of the loopback address that the system picks.
async function serveFolder(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
    { cwd: folder, stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((found, failed) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const match = / port (\d+)/.exec(said);
      if (match) found(Number(match[1]));
    });
    server.on('exit', (code) => failed(new Error(`the server ended with ${code}`)));
  });
  return { address: `http://127.0.0.1:${port}/index.html`, stop: () => server.kill() };
}

describe('the picture is the trace\'s picture after the same passes', () => {
  for (const passes of [1, 75]) {
    test(`opened from disk, held after ${passes} passes`, async () => {
      const tab = await openPage(heldLink(singleFile, passes));
      await heldAfter(tab, passes);
      await assertShowsTrace(tab, [`run ${passes}`]);
      await closePage(tab);
    });
  }

  test('served from the folder, held after 50 passes', async () => {
    const server = await serveFolder(path.join(built, 'site'));
    try {
      const tab = await openPage(heldLink(server.address, 50));
      await heldAfter(tab, 50);
      await assertShowsTrace(tab, ['run 50']);
      await closePage(tab);
    } finally {
      server.stop();
    }
  });
});

describe('the controls do what they do on the desktop', () => {
  test('a click on the picture holds a free run at a pass that the trace reproduces', async () => {
    const tab = await openPage(singleFile);
    await tab.waitForFunction(() => globalThis.Module?.orvanePage?.passesBegun() > 30);
    assert.equal(await tab.locator('#Button4').textContent(), 'Hold');
    await tab.locator('#Image1').click();
    await buttonReads(tab, 'Run');
    await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
    const passes = await tab.evaluate(() => globalThis.Module.orvanePage.passesBegun());
    // Held means held: no pass follows.
    await tab.evaluate(() => new Promise((later) => setTimeout(later, 100)));
    assert.equal(await tab.evaluate(() => globalThis.Module.orvanePage.passesBegun()), passes);
    await assertShowsTrace(tab, [`run ${passes}`]);
    await closePage(tab);
  });

  // Each case opens the page held after 40 passes, acts, and lets the run go on
  // past pass 100, where a click on the picture holds it again.
  const cases = [
    {
      name: 'a click on the picture runs a held run on without a reset',
      act: async (tab) => tab.locator('#Image1').click(),
      scenario: ['run 40'],
    },
    {
      name: '"Clr" while held clears the field, and "Run" starts from it with a reset',
      act: async (tab) => {
        await tab.getByRole('button', { name: 'Clear' }).click();
        await assertShowsTrace(tab, ['run 40']);
        await tab.getByRole('button', { name: 'Run' }).click();
      },
      scenario: ['run 40', 'clear'],
    },
    {
      name: 'the tube and source groups take effect in the next pass',
      act: async (tab) => {
        await tab.getByRole('group', { name: 'Tube width' }).getByLabel('1').check();
        await tab.getByRole('group', { name: 'Source' }).getByLabel('Monop').check();
        await tab.getByRole('button', { name: 'Run' }).click();
      },
      scenario: ['run 40', 'tube 1', 'source monop'],
    },
    {
      name: 'the multiplier starts a held run with the new multiplier',
      act: async (tab) => {
        await tab.getByRole('group', { name: 'F multiplier' }).getByLabel('times 3').check();
        assert.equal(await tab.locator('#Button4').textContent(), 'Hold');
      },
      scenario: ['run 40', 'mult 3'],
    },
    {
      name: 'the slider\'s keys and the profile box take effect in the next pass',
      act: async (tab) => {
        const slider = tab.getByRole('slider', { name: 'Frequency' });
        for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'PageUp']) await slider.press(key);
        await tab.getByRole('checkbox', { name: 'Axis profile' }).uncheck();
        await tab.getByRole('button', { name: 'Run' }).click();
      },
      scenario: ['run 40', 'slider 57', 'profile off'],
    },
  ];
  for (const { name, act, scenario } of cases) {
    test(name, async () => {
      const tab = await openPage(heldLink(singleFile, 40));
      await heldAfter(tab, 40);
      await act(tab);
      const held = await holdAfterPass(tab, 100);
      await assertShowsTrace(tab, [...scenario, `run ${held - 40}`]);
      await closePage(tab);
    });
  }

  test('multiplier selections during a run each take effect, and the run goes on', async () => {
    const tab = await openPage(heldLink(singleFile, 40));
    await heldAfter(tab, 40);
    const group = tab.getByRole('group', { name: 'F multiplier' });
    for (const [item, multiplier] of [['times 3', 3], ['times 1', 1], ['times 2', 2]]) {
      await group.getByLabel(item).check();
      await tab.waitForFunction((m) => globalThis.Module.orvanePage.freqMultiplier() === m,
        multiplier);
      await buttonReads(tab, 'Hold');
    }
    await tab.locator('#Image1').click();
    await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
    assert.equal(await tab.evaluate(() => globalThis.Module.orvanePage.freqMultiplier()), 2);
    await closePage(tab);
  });

  test('"Step" while held makes exactly one pass', async () => {
    const tab = await openPage(heldLink(singleFile, 40));
    await heldAfter(tab, 40);
    await tab.getByRole('button', { name: 'Step' }).click();
    await heldAfter(tab, 41);
    await assertShowsTrace(tab, ['run 41']);
    await closePage(tab);
  });
});

// A PNG file's width, height and red, green and blue bytes, decoded by the browser.
async function pngRgb(tab, png) {
  const decoded = await tab.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let k = 0; k < rgba.length; k += 4) text += String.fromCharCode(rgba[k], rgba[k + 1], rgba[k + 2]);
    return { width: image.width, height: image.height, rgb: btoa(text) };
  }, png.toString('base64'));
  return { width: decoded.width, height: decoded.height, rgb: Buffer.from(decoded.rgb, 'base64') };
}

describe('the picture\'s own keys and buttons', () => {
  const ways = [
    ['the "Save picture" button', (tab) => tab.getByRole('button', { name: 'Save picture' }).click()],
    ['Ctrl+S with the focus on the slider', async (tab) => {
      await tab.locator('#ScrollBar1').focus();
      await tab.keyboard.press('Control+s');
    }],
  ];
  for (const [way, save] of ways) {
    test(`${way} downloads the picture as a PNG of its own pixels`, async () => {
      const tab = await openPage(heldLink(singleFile, 30));
      await heldAfter(tab, 30);
      const [download] = await Promise.all([tab.waitForEvent('download'), save(tab)]);
      assert.equal(download.suggestedFilename(), 'orvane.png');
      const png = await pngRgb(tab, fs.readFileSync(await download.path()));
      assert.deepEqual([png.width, png.height], [801, 401]);
      assert.ok(png.rgb.equals(tracePicture(['run 30']).rgb), 'the PNG is the trace\'s picture');
      await closePage(tab);
    });
  }

  test('Ctrl+Right makes one pass while held', async () => {
    const tab = await openPage(heldLink(singleFile, 20));
    await heldAfter(tab, 20);
    await tab.keyboard.press('Control+ArrowRight');
    await heldAfter(tab, 21);
    await assertShowsTrace(tab, ['run 21']);
    await closePage(tab);
  });
});

describe('an overflow', () => {
  test('shows the failure report, and the run then toggles as on the desktop', async () => {
    const lines = ['reset', 'until 19', 'set pressure 50 25 ffffffffff7f'];
    const tab = await openPage(sessionLink(singleFile, traceSession(lines)));
    await heldAfter(tab, 19);
    await tab.locator('#Button4').click();
    const report = tab.getByRole('dialog');
    await report.waitFor();
    assert.equal(await tab.locator('#error-title').textContent(), 'Orvw');
    assert.equal(await tab.locator('#error-message').textContent(), 'Floating point overflow');
    const { output } = tracePicture([...lines, 'run 1', 'state']);
    assert.match(output, /^failure: Floating point overflow$/m);
    const stepCount = Number(/^StepCount (\d+)$/m.exec(output)[1]);
    assert.equal(await tab.evaluate(() => globalThis.Module.orvanePage.stepCount()), stepCount);
    // The run has ended with the button still reading "Hold".
    assert.equal(await tab.locator('#Button4').textContent(), 'Hold');
    await report.getByRole('button', { name: 'OK' }).click();
    await report.waitFor({ state: 'hidden' });
    // The next click holds, the one after starts the run again, which fails again.
    await tab.locator('#Button4').click();
    assert.equal(await tab.locator('#Button4').textContent(), 'Run');
    await tab.locator('#Button4').click();
    await report.waitFor();
    assert.equal(await tab.locator('#error-message').textContent(), 'Floating point overflow');
    await closePage(tab);
  });
});

describe('the page for the keyboard, a screen reader and a phone', () => {
  test('the first Tab reaches the slider and Tab walks the controls in the window\'s order', async () => {
    const tab = await openPage(heldLink(singleFile, 5));
    await heldAfter(tab, 5);
    const focused = () => tab.evaluate(() => {
      const control = document.activeElement.closest('.control');
      return control ? control.id : document.activeElement.id;
    });
    const order = [];
    for (let k = 0; k < 7; ++k) {
      await tab.keyboard.press('Tab');
      order.push(await focused());
    }
    assert.deepEqual(order, ['ScrollBar1', 'CheckBox2', 'RadioGroup1', 'RadioGroup2', 'Button4',
      'Button5', 'RadioGroup3']);
    // Space on the focused run button starts the run, as a click does.
    await tab.locator('#Button4').focus();
    await tab.keyboard.press('Space');
    await buttonReads(tab, 'Hold');
    await closePage(tab);
  });

  test('every control has the name a screen reader says', async () => {
    const tab = await openPage(heldLink(singleFile, 1));
    await heldAfter(tab, 1);
    const named = [
      tab.getByRole('img', { name: 'Pressure field' }),
      tab.getByRole('slider', { name: 'Frequency' }),
      tab.getByRole('checkbox', { name: 'Axis profile' }),
      tab.getByRole('group', { name: 'Tube width' }).getByRole('radio', { name: '3' }),
      tab.getByRole('group', { name: 'Source' }).getByRole('radio', { name: 'Dip' }),
      tab.getByRole('group', { name: 'F multiplier' }).getByRole('radio', { name: 'times 1' }),
      // Held: the run button's state reads as not pressed.
      tab.getByRole('button', { name: 'Run', pressed: false }),
      tab.getByRole('button', { name: 'Clear' }),
      tab.getByRole('combobox', { name: 'Speed' }),
    ];
    for (const control of named) assert.equal(await control.count(), 1, String(control));
    assert.equal(await tab.getByRole('radio', { checked: true }).count(), 3);
    assert.equal(await tab.title(), 'Orvane — a damped wave field, exact to the bit');
    assert.equal(await tab.getByRole('heading', { level: 1 }).textContent(),
      'Orvane — a damped wave field, exact to the bit');
    assert.equal(await tab.locator('#caption').textContent(), 'Orvane    Kelo 2004-04-09');
    await closePage(tab);
  });

  test('on a screen 390 pixels wide the window fits, and a tap on the picture holds', async () => {
    const tab = await openPage(singleFile, { width: 390, height: 800 });
    await tab.waitForFunction(() => globalThis.Module?.orvanePage?.passesBegun() > 10);
    const frame = await tab.locator('#window').boundingBox();
    assert.ok(frame.x >= 0 && frame.x + frame.width <= 390, `the window spans ${frame.width}`);
    const picture = await tab.locator('#Image1').boundingBox();
    assert.ok(Math.abs(picture.width / picture.height - 801 / 401) < 0.01);
    await tab.locator('#Image1').tap();
    await buttonReads(tab, 'Run');
    await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
    await closePage(tab);
  });
});
