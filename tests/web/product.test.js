// The page as a product in headless chromium: it loads under a strict
// Content-Security-Policy and says so when it cannot load; axe-core finds nothing
// at desktop and phone sizes; a screen reader hears every change; the layout fits
// each screen with the picture at whole device pixels and still orvane-trace's
// bytes; the failure report hides none of the controls it names; the picture's menu
// opens by the right button, a long press and the keys; and the served folder
// installs and runs offline.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { launchBrowser } = require('./browser');
const { built, closeTab, openTab, singleFile } = require('./pages');
const { assertShowsTrace } = require('./picture');
const { serve } = require('./serve');
const { sessionLink } = require('./session_link');
const { tracePicture, traceSession } = require('./trace');

const site = path.join(built, 'site');
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const strictPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

const desktop = { width: 1280, height: 800 };
const phone = { width: 390, height: 844 };
const phoneLandscape = { width: 844, height: 390 };

let mouse;  // a desktop browser, without touch
let touch;  // a phone's: touch, and three device pixels to the CSS pixel
before(async () => {
  if (!fs.existsSync(path.join(built, 'orvane.html'))) throw new Error('run scripts/web first');
  mouse = await launchBrowser();
  touch = await launchBrowser({ hasTouch: true, deviceScaleFactor: 3 });
});
after(async () => {
  if (mouse) await mouse.close();
  if (touch) await touch.close();
});

const openPage = (browser, address, viewport = desktop) => openTab(browser, address, viewport);
const closePage = closeTab;

async function running(tab, passes = 10) {
  await tab.waitForFunction((n) => globalThis.Module?.orvanePage?.passesBegun() > n, passes);
}

// Holds the run by a click (or a tap) on the picture, and gives the passes made.
async function holdByPicture(tab, how = 'click') {
  await tab.locator('#Image1')[how]();
  await tab.waitForFunction(() => globalThis.Module.orvanePage.holding());
  return tab.evaluate(() => globalThis.Module.orvanePage.passesBegun());
}

async function spoken(tab, sentence) {
  await tab.waitForFunction((text) => document.getElementById('notices').textContent === text,
    sentence);
}

// Every rule of axe-core, the experimental ones too, over the whole page.
async function axeViolations(tab) {
  await tab.evaluate(axeSource);
  return tab.evaluate(async () => {
    const rules = {};
    for (const rule of globalThis.axe.getRules(['experimental'])) rules[rule.ruleId] = { enabled: true };
    rules['target-size'] = { enabled: true };
    const result = await globalThis.axe.run(document, { rules });
    return result.violations.map((violation) => `${violation.id} (${violation.impact}): ` +
      violation.nodes.map((node) => node.target.join(' ')).join(', '));
  });
}

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

describe('loading', () => {
  test('under a strict policy the served page has its styles and runs', async () => {
    const server = await serve(site, { headers: { 'Content-Security-Policy': strictPolicy } });
    try {
      const tab = await openPage(mouse, server.address);
      const blocked = [];
      tab.on('console', (message) => {
        if (/Content Security Policy/i.test(message.text())) blocked.push(message.text());
      });
      await running(tab, 50);
      const styles = await tab.evaluate(() => ({
        face: getComputedStyle(document.getElementById('window')).backgroundColor,
        picture: getComputedStyle(document.getElementById('Image1')).position,
      }));
      assert.deepEqual(styles, { face: 'rgb(212, 208, 200)', picture: 'absolute' });
      assert.deepEqual(blocked, []);
      await closePage(tab);
    } finally {
      await server.stop();
    }
  });

  test('the controls stay hidden until the program has loaded', async () => {
    const tab = await mouse.context.newPage();
    await tab.route('**/orvane.html', async (route) => {
      // The page's markup as it arrives, before its script has run.
      const text = fs.readFileSync(path.join(built, 'orvane.html'), 'utf8');
      await route.fulfill({ contentType: 'text/html', body: text.replace(/<script[\s\S]*<\/script>/, '') });
    });
    await tab.goto(singleFile);
    assert.equal(await tab.locator('#loading-message').textContent(), 'Loading the simulation…');
    assert.equal(await tab.locator('#window-holder').isVisible(), false);
    assert.equal(await tab.locator('#speed').isVisible(), false);
    await tab.close();
  });

  const failures = [
    {
      name: 'without WebAssembly',
      setUp: async (tab) => tab.addInitScript(() => { delete globalThis.WebAssembly; }),
      words: /does not run WebAssembly/,
    },
    {
      name: 'when the policy does not allow WebAssembly',
      headers: { 'Content-Security-Policy': "default-src 'self'; script-src 'self'" },
      words: /security policy does not allow WebAssembly/,
    },
    { name: 'when index.wasm is missing', missing: ['index.wasm'], words: /index\.wasm, could not be loaded/ },
  ];
  for (const failure of failures) {
    test(`a load failure says why: ${failure.name}`, async () => {
      const server = await serve(site, { headers: failure.headers, missing: failure.missing });
      try {
        const tab = await mouse.context.newPage();
        if (failure.setUp) await failure.setUp(tab);
        await tab.goto(server.address);
        const message = tab.locator('#loading-message');
        await tab.waitForFunction(() => document.body.classList.contains('failed'));
        assert.match(await message.textContent(), /^The simulation cannot start: /);
        assert.match(await message.textContent(), failure.words);
        assert.equal(await message.isVisible(), true);
        assert.equal(await tab.locator('#window-holder').isVisible(), false);
        assert.equal(await tab.locator('#speed').isVisible(), false);
        await tab.close();
      } finally {
        await server.stop();
      }
    });
  }
});

describe('the small faults', () => {
  test('nothing has the focus on load', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab);
    assert.equal(await tab.evaluate(() => document.activeElement === document.body), true);
    await closePage(tab);
  });

  test('Ctrl+Right while the run goes on does nothing, wherever the focus is', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab);
    const slider = tab.locator('#ScrollBar1');
    await slider.focus();
    const before = await slider.inputValue();
    await tab.keyboard.press('Control+ArrowRight');
    await tab.keyboard.press('Control+ArrowRight');
    assert.equal(await slider.inputValue(), before);
    assert.equal(await tab.evaluate(() => globalThis.Module.orvanePage.holding()), false);
    await closePage(tab);
  });
});

describe('speech', () => {
  test('the live region says what a click on the picture, Step and Clr did', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab);
    const passes = await holdByPicture(tab);
    await spoken(tab, 'The simulation is held.');
    await tab.getByRole('button', { name: 'Step' }).click();
    await spoken(tab, `One pass made, now at pass ${passes + 1}.`);
    await tab.locator('#Button5').click();
    await spoken(tab, 'The field is cleared.');
    await tab.locator('#Image1').click();
    await spoken(tab, 'The simulation runs.');
    await closePage(tab);
  });

  test('the run button keeps its name, and is pressed exactly while the run goes on', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab);
    const button = tab.locator('#Button4');
    const state = async () => [await button.textContent(), await button.getAttribute('aria-pressed')];
    const name = await button.getAttribute('aria-label');
    assert.deepEqual(await state(), ['Hold', 'true']);
    await holdByPicture(tab);
    assert.deepEqual(await state(), ['Run', 'false']);
    assert.equal(await button.getAttribute('aria-label'), name);
    for (const caption of ['Run', 'Hold']) assert.match(name, new RegExp(caption, 'i'));
    await closePage(tab);
  });

  test('the picture\'s description gives the pass and the largest pressure', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab, 50);
    const passes = await holdByPicture(tab);
    const description = () => tab.evaluate(() => document.getElementById('Image1-state').textContent);
    await tab.waitForFunction((n) => document.getElementById('Image1-state').textContent
      .startsWith(`Held at pass ${n}.`), passes);
    assert.match(await description(), /The largest pressure is -?[0-9.e+-]+, at cell \(\d+, \d+\)\./);
    // Each description is read once, where the control is, not again in the page;
    // the Speed select has its own.
    assert.equal(await tab.locator('#descriptions').isHidden(), true);
    assert.match(await tab.evaluate(() => document.getElementById(
      document.getElementById('speed').getAttribute('aria-describedby')).textContent),
    /^Full speed, or a steady number of passes per second\.$/);
    await closePage(tab);
  });

  for (const [size, viewport, browser] of [['1280 × 800', desktop, () => mouse],
    ['390 × 844 with touch', phone, () => touch]]) {
    test(`axe-core finds nothing at ${size}, running, held, with the help and the menu open`, async () => {
      const tab = await openPage(browser(), singleFile, viewport);
      await running(tab);
      assert.deepEqual(await axeViolations(tab), [], 'running');
      await holdByPicture(tab);
      await tab.locator('.help summary').click();
      assert.deepEqual(await axeViolations(tab), [], 'held, with the help open');
      await tab.locator('#menu-button').click();
      await tab.getByRole('menu').waitFor();
      assert.deepEqual(await axeViolations(tab), [], 'with the menu open');
      await closePage(tab);
    });
  }
});

describe('a layout for every screen', () => {
  // Where the picture and the page's parts are, in CSS pixels of the page.
  async function layout(tab) {
    return tab.evaluate(() => {
      const box = (selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return { x: r.x, y: r.y + scrollY, width: r.width, height: r.height };
      };
      return {
        picture: box('#Image1'), frame: box('#window'), panel: box('.panel'),
        ratio: devicePixelRatio, pageWidth: document.documentElement.scrollWidth,
      };
    });
  }

  // Every square of the field (8 pixels of the picture) on a whole number of device
  // pixels, from a corner on a whole device pixel.
  function assertWholeDevicePixels(shown) {
    const { picture, ratio } = shown;
    const perPixel = (picture.width * ratio) / 801;
    // Within the float rounding of the layout's units.
    const whole = (value) => Math.abs(value - Math.round(value)) < 1e-3;
    assert.ok(whole(8 * perPixel), `${perPixel} device pixels to a picture's pixel`);
    assert.ok(whole(picture.height * ratio / 401 - perPixel) && perPixel >= 1);
    for (const at of [picture.x, picture.y]) assert.ok(whole(at * ratio), `a corner at ${at}`);
  }

  const desktops = [
    { viewport: { width: 1024, height: 600 }, browser: () => mouse, scale: 1, beside: false },
    { viewport: { width: 1024, height: 768 }, browser: () => mouse, scale: 9 / 8, beside: false },
    { viewport: desktop, browser: () => mouse, scale: 1, beside: true },
    { viewport: { width: 1920, height: 1080 }, browser: () => mouse, scale: 15 / 8, beside: true },
    { viewport: { width: 2560, height: 1440 }, browser: () => mouse, scale: 21 / 8, beside: true },
    { viewport: { width: 1280, height: 800 }, browser: () => touch, scale: 26 / 24, beside: true },
  ];
  for (const { viewport, browser, scale, beside } of desktops) {
    const ratio = browser === desktops[5].browser ? 3 : 1;
    test(`at ${viewport.width} × ${viewport.height} (${ratio} device pixels each) the window is ` +
      `centred at ${scale.toFixed(2)} times, sharp, and shows the trace's picture`, async () => {
      const tab = await openPage(browser(), singleFile, viewport);
      await running(tab);
      const shown = await layout(tab);
      assert.ok(Math.abs(shown.picture.width - 801 * scale) < 0.01, `picture ${shown.picture.width}`);
      assertWholeDevicePixels(shown);
      // The window and the panel together in the middle of the screen.
      const left = Math.min(shown.frame.x, shown.panel.x);
      const right = beside ? shown.panel.x + shown.panel.width : shown.frame.x + shown.frame.width;
      assert.ok(Math.abs(left - (viewport.width - right)) <= 2, `from ${left} to ${right}`);
      assert.equal(shown.panel.y < shown.frame.y + shown.frame.height, beside);
      // All of the window on the first screen, the header beneath it where the
      // screen is too low for both.
      assert.ok(shown.frame.y >= 0 && shown.frame.y + shown.frame.height <= viewport.height,
        `the window from ${shown.frame.y} to ${shown.frame.y + shown.frame.height}`);
      const passes = await holdByPicture(tab);
      await assertShowsTrace(tab, [`run ${passes}`]);
      await closePage(tab);
    });
  }

  // The targets that a finger uses: each at least 24 CSS pixels each way.
  async function smallTargets(tab) {
    return tab.evaluate(() => {
      const targets = document.querySelectorAll('button, input, select, summary, canvas.control');
      return [...targets].filter((target) => target.getClientRects().length > 0).map((target) => {
        // A radio or check box is used through its whole label.
        const used = target.closest('label') || target;
        const r = used.getBoundingClientRect();
        return { name: target.id || target.value || target.textContent, width: r.width, height: r.height };
      }).filter((r) => r.width < 24 || r.height < 24);
    });
  }

  for (const viewport of [phone, phoneLandscape]) {
    const landscape = viewport.width > viewport.height;
    test(`on a phone in ${landscape ? 'landscape' : 'portrait'} the picture fills its place, every ` +
      'target is large enough, and a tap holds at the trace\'s picture', async () => {
      const tab = await openPage(touch, singleFile, viewport);
      await running(tab);
      const shown = await layout(tab);
      assert.equal(shown.pageWidth, viewport.width, 'nothing spills sideways');
      assert.ok(Math.abs(shown.picture.width / shown.picture.height - 801 / 401) < 0.01);
      if (landscape) {
        // The picture beside the controls, all of the window on the first screen.
        const window = await tab.locator('#client').boundingBox();
        assert.ok(window.y >= 0 && window.y + window.height <= viewport.height,
          `the window from ${window.y} to ${window.y + window.height}`);
        assert.ok(shown.picture.width >= viewport.width / 2);
      } else {
        assert.ok(shown.picture.width >= viewport.width - 20, `picture ${shown.picture.width}`);
      }
      assert.deepEqual(await smallTargets(tab), []);
      const passes = await holdByPicture(tab, 'tap');
      await assertShowsTrace(tab, [`run ${passes}`]);
      await closePage(tab);
    });
  }
});

describe('the explanations', () => {
  test('a title, an introduction, the legend in the program\'s colours and a live readout', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab, 200);
    assert.equal(await tab.title(), 'Orvane — a damped wave field, exact to the bit');
    assert.match((await tab.locator('.introduction').textContent()).replace(/\s+/g, ' '), /Try moving F /);
    // The legend's ends and middle are the colours the picture gives a pressure of
    // minus the scale, 0 and the scale: the channels 80 + 175 and 80 over a blue of 80.
    const ends = await tab.evaluate(() => {
      const strip = document.getElementById('legend-strip');
      const pixel = (x) => [...strip.getContext('2d').getImageData(x, 0, 1, 1).data.slice(0, 3)];
      return [pixel(0), pixel(strip.width / 2), pixel(strip.width - 1)];
    });
    assert.deepEqual(ends, [[0, 255, 80], [80, 0, 80], [255, 0, 80]]);
    // The readout follows the program: running, it gives the passes per second;
    // held, its passes are the count since Clr.
    await tab.waitForFunction(() => /^[1-9][0-9,]*$/.test(
      document.getElementById('readout-rate').textContent));
    const passes = await holdByPicture(tab);
    await tab.waitForFunction((n) => document.getElementById('readout-passes').textContent ===
      new Intl.NumberFormat('en').format(n), passes);
    await tab.locator('#Button5').click();
    await tab.getByRole('group', { name: 'F multiplier' }).getByLabel('times 2').check();
    await tab.waitForFunction(() => document.getElementById('readout-frequency').textContent === '50 × 2');
    assert.match(await tab.locator('#readout-scale').textContent(), /^[0-9.e+-]+$/);
    // The help gives every control its line.
    const help = await tab.locator('#help-list dt').allTextContents();
    for (const term of ['The picture', 'F (Frequency)', 'Clr (Clear)', 'Tube width', 'Speed', 'Step']) {
      assert.ok(help.includes(term), `${term} in ${help}`);
    }
    await closePage(tab);
  });
});

// The page held just before the pass that overflows: a session sets a cell far
// beyond the waves' range; then a click on the run button runs into the overflow.
async function overflowing(browser, viewport = desktop) {
  const lines = ['reset', 'until 19', 'set pressure 50 25 ffffffffff7f'];
  const tab = await openPage(browser, sessionLink(singleFile, traceSession(lines)), viewport);
  await tab.waitForFunction(() => {
    const page = globalThis.Module?.orvanePage;
    return page && page.holding() && page.passesMade() === 19;
  });
  await tab.locator('#Button4').click();
  return tab;
}

describe('the failure report', () => {
  for (const [size, viewport, browser] of [['desktop', desktop, () => mouse],
    ['phone', phone, () => touch], ['phone in landscape', phoneLandscape, () => touch]]) {
    test(`on a ${size} it covers none of the controls it names, and its words match them`, async () => {
      const tab = await overflowing(browser(), viewport);
      const report = tab.getByRole('dialog');
      await report.waitFor();
      const explanation = await tab.locator('#error-explanation').textContent();
      const shown = await report.boundingBox();
      assert.ok(shown.x >= 0 && shown.x + shown.width <= viewport.width);
      assert.deepEqual(await axeViolations(tab), []);
      for (const control of ['#Button4', '#Button5']) {
        const caption = await tab.locator(control).textContent();
        assert.ok(explanation.includes(caption), `"${caption}" in "${explanation}"`);
        assert.equal(overlaps(shown, await tab.locator(control).boundingBox()), false, control);
      }
      await closePage(tab);
    });
  }
});

describe('the failure report names the cause', () => {
  test('a run in tube width 2 overflows, and the report names that width as the cause', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab);
    await tab.getByRole('group', { name: 'Tube width' }).getByLabel('2').check();
    await tab.getByRole('dialog').waitFor();
    assert.match(await tab.locator('#error-explanation').textContent(),
      /press it once to hold, then Run starts the simulation again\. The tube is at width 2, /);
    await closePage(tab);
  });

  test('an overflow in another tube width names no cause', async () => {
    const tab = await overflowing(mouse);
    await tab.getByRole('dialog').waitFor();
    assert.doesNotMatch(await tab.locator('#error-explanation').textContent(), /width/);
    await closePage(tab);
  });
});

describe('the picture\'s menu', () => {
  async function menuItems(tab) {
    return tab.getByRole('menu').locator('[role^="menuitem"]').evaluateAll((items) =>
      items.map((item) => item.firstChild.textContent));
  }

  test('the right button opens it at the pointer; Step, Speed and About work', async () => {
    const tab = await openPage(mouse, singleFile);
    await running(tab);
    const passes = await holdByPicture(tab);
    await tab.locator('#Image1').click({ button: 'right', position: { x: 100, y: 80 } });
    const menu = tab.getByRole('menu');
    await menu.waitFor();
    const speeds = await tab.locator('#speed option').allTextContents();
    assert.deepEqual(await menuItems(tab),
      ['Step one pass', ...speeds, 'Save picture…', 'Copy picture', 'Save session…',
        'Open session…', 'Add probe here',
        'Remove probe', 'Remove all probes', 'Add probe at cell…', 'Probe window',
        'Save probe data…', 'Describe the field', 'About Orvane']);
    // The right button neither holds nor runs.
    assert.equal(await tab.evaluate(() => globalThis.Module.orvanePage.holding()), true);
    assert.equal(await tab.evaluate(() => document.activeElement.textContent), 'Step one passCtrl+Right');
    await tab.keyboard.press('Enter');
    await tab.waitForFunction((n) => globalThis.Module.orvanePage.passesBegun() === n, passes + 1);
    assert.equal(await menu.isVisible(), false);
    await tab.keyboard.press('Shift+F10');
    await menu.waitFor();
    await menu.getByRole('menuitemradio', { name: '60 passes per second' }).click();
    assert.equal(await tab.locator('#speed').inputValue(), '60');
    await tab.keyboard.press('ContextMenu');
    await menu.getByRole('menuitem', { name: 'About Orvane' }).click();
    const about = tab.getByRole('dialog', { name: 'About Orvane' });
    await about.waitFor();
    assert.match(await about.textContent(), /MIT/);
    await about.getByText('The licence').click();
    assert.match(await about.locator('pre').textContent(), /^MIT License\n\nCopyright /);
    assert.deepEqual(await axeViolations(tab), [], 'with the About box open');
    await about.getByRole('button', { name: 'OK' }).click();
    await tab.locator('#menu-button').click();
    await menu.waitFor();
    await tab.locator('#menu-button').click();
    assert.equal(await menu.isVisible(), false);
    await tab.locator('#menu-button').click();
    await menu.waitFor();
    await tab.keyboard.press('Escape');
    assert.equal(await menu.isVisible(), false);
    assert.equal(await tab.evaluate(() => document.activeElement.id), 'menu-button');
    await closePage(tab);
  });

  test('a long press opens it without holding the run', async () => {
    const tab = await openPage(touch, singleFile, phone);
    await running(tab);
    const picture = await tab.locator('#Image1').boundingBox();
    const cdp = await touch.context.newCDPSession(tab);
    const point = { x: picture.x + picture.width / 2, y: picture.y + picture.height / 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await tab.getByRole('menu').waitFor();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const items = await menuItems(tab);
    assert.ok(items.includes('Copy picture'), String(items));
    await running(tab, await tab.evaluate(() => globalThis.Module.orvanePage.passesBegun()));
    assert.equal(await tab.evaluate(() => globalThis.Module.orvanePage.holding()), false);
    await closePage(tab);
  });

  test('Copy picture puts the picture on the clipboard as a PNG of its own pixels', async () => {
    await mouse.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const tab = await openPage(mouse, singleFile);
    await running(tab);
    const passes = await holdByPicture(tab);
    await tab.locator('#Image1').click({ button: 'right' });
    await tab.getByRole('menuitem', { name: 'Copy picture' }).click();
    await spoken(tab, 'The picture is copied to the clipboard.');
    const copied = await tab.evaluate(async () => {
      const [item] = await navigator.clipboard.read();
      const image = await createImageBitmap(await item.getType('image/png'));
      const canvas = new OffscreenCanvas(image.width, image.height);
      canvas.getContext('2d').drawImage(image, 0, 0);
      const rgba = canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data;
      let text = '';
      for (let k = 0; k < rgba.length; k += 4) text += String.fromCharCode(rgba[k], rgba[k + 1], rgba[k + 2]);
      return { width: image.width, height: image.height, rgb: btoa(text) };
    });
    assert.deepEqual([copied.width, copied.height], [801, 401]);
    assert.ok(Buffer.from(copied.rgb, 'base64').equals(tracePicture([`run ${passes}`]).rgb));
    await closePage(tab);
  });
});

describe('installable and offline', () => {
  test('Chromium finds the served page installable, and it reloads and runs offline', async () => {
    const server = await serve(site, { headers: { 'Content-Security-Policy': strictPolicy } });
    let stopped = false;
    try {
      const tab = await openPage(mouse, server.address);
      await running(tab);
      await tab.evaluate(() => navigator.serviceWorker.ready);
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const cdp = await mouse.context.newCDPSession(tab);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      assert.equal(await tab.evaluate(() =>
        document.querySelector('meta[name="theme-color"]').content), '#0a246a');
      const icon = await tab.evaluate(async () =>
        (await fetch(document.querySelector('link[rel="icon"]').href)).status);
      assert.equal(icon, 200);
      await server.stop();
      stopped = true;
      await tab.reload();
      await tab.waitForFunction(() => document.body.classList.contains('loaded'));
      await running(tab);
      await closePage(tab);
    } finally {
      if (!stopped) await server.stop();
    }
  });
});
