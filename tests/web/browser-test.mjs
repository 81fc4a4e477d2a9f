// The browser build played in headless Chromium, at a tablet's size with a mouse and at
// a phone's with touch: the journey replay from the page's address reaches the first
// area; a fish touched through the page is discovered, and still is after a reload;
// hiding the page saves what the game keeps for a suspension; the page then starts
// offline from its cache. Screenshots of the menu and the level go
// to OUT_DIR when one is given.
// Usage: node tests/web/browser-test.mjs SITE_DIR [OUT_DIR]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { dumpTree, openPage, rects, shapes, sleep, start, waitForScene, waitInPage } from './browser.mjs';

const [site, outDir] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tests/web/browser-test.mjs SITE_DIR [OUT_DIR]');
  process.exit(2);
}
if (outDir) mkdirSync(outDir, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
}
const shot = (page, name) => (outDir ? page.screenshot({ path: join(outDir, name) }) : null);
const exited = (page, seconds) =>
  waitInPage(page, () => document.body.dataset.exitCode !== undefined, seconds, 'the end of the run');
const saved = (page) =>
  waitInPage(page, () => !Module.ldSaves.running && Module.ldSaves.saved === Module.ldSaves.asked, 20,
             'the progress saved in IndexedDB');

// The progress as the program's dump prints it, from a fresh load of the page.
async function progressAfterReload(page, lines, base) {
  const from = lines.length;
  await page.goto(base + '?dump=progress');
  await exited(page, 60);
  const text = lines.slice(from).join('\n');
  const json = text.slice(text.indexOf('{'), text.lastIndexOf('}') + 1);
  try {
    return JSON.parse(json);
  } catch {
    return { prefs: {}, unreadable: text };
  }
}

async function journey(browser, base, name, shape) {
  const { context, page, lines } = await openPage(browser, shape);
  try {
    if (outDir) {
      await page.goto(base + '?scene=Menu');
      await waitForScene(page, 'Menu', 60);
      await sleep(3000);
      await shot(page, `${name}-menu.png`);
    }
    await page.goto(base + '?seed=1&script=journey&seconds=23&dump=tree');
    await exited(page, 90);
    const tree = lines.find((l) => l.startsWith('scene '));
    check(tree === 'scene GamePlay1', `${name}: the journey replay from the address reaches GamePlay1`, tree);
    check(!lines.some((l) => l.startsWith('pageerror')), `${name}: no script errors`,
          lines.filter((l) => l.startsWith('pageerror')).join('; '));
  } finally {
    await context.close();
  }
}

async function fishAndReload(browser, base, name, shape) {
  const { context, page, lines } = await openPage(browser, shape);
  try {
    await page.goto(base + '?scene=GamePlay1&seed=0');
    await waitForScene(page, 'GamePlay1', 60);
    await sleep(2500);
    // The first swimming fish wholly on screen, touched at its middle.
    const ratio = shape.deviceScaleFactor;
    const screenW = shape.width * ratio;
    const screenH = shape.height * ratio;
    const fish = [...rects(await dumpTree(page, lines))].find(
      ([, r]) => r.tag === 'BigFish' && r.x > 0 && r.y > 0 && r.x + r.w < screenW && r.y + r.h < screenH);
    check(fish !== undefined, `${name}: a fish swims on screen`);
    if (!fish) return;
    const [fishName, r] = fish;
    const x = (r.x + r.w / 2) / ratio;
    const y = (r.y + r.h / 2) / ratio;
    const asked = await page.evaluate(() => Module.ldSaves.asked);
    if (shape.hasTouch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    await waitInPage(page, (n) => Module.ldSaves.asked > n, 10, 'a save after the touch', asked);
    await saved(page);
    await sleep(1000);
    await shot(page, `${name}-level.png`);
    const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    check(audio === 'running', `${name}: the sound runs after the first touch`, audio);

    // The page hidden (another tab, the phone locked): the game is suspended at once and
    // what it saves on the way (the found objects' file) reaches IndexedDB.
    const beforeHiding = await page.evaluate(() => Module.ldSaves.asked);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitInPage(page, (n) => Module.ldSaves.asked > n, 10, 'a save when the page is hidden', beforeHiding);
    await saved(page);

    const key = fishName.replace(/^Fish(\d+).*$/, 'fish$1');
    const progress = await progressAfterReload(page, lines, base);
    const text = JSON.stringify(progress);
    check(progress.prefs[key] === 'OK', `${name}: ${fishName} touched through the page is discovered after a reload`, text);
    check(progress.prefs.fishCount_GamePlay1 === 1, `${name}: the fish counts once`, text);
    check(Array.isArray(progress.hiddenObjects), `${name}: hiding the page wrote the found objects' file`, text);

    // Offline: the service worker serves the whole game from its cache.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    const offline = await progressAfterReload(page, lines, base);
    check(offline.prefs.fishCount_GamePlay1 === 1, `${name}: the page starts offline with the progress`,
          JSON.stringify(offline).slice(0, 200));
    await page.setOfflineMode(false);
  } finally {
    await context.close();
  }
}

const { base, browser, stop } = await start(site);
try {
  for (const [name, shape] of Object.entries(shapes)) {
    await journey(browser, base, name, shape);
    await fishAndReload(browser, base, name, shape);
  }
} catch (e) {
  check(false, 'the browser run', e.stack || String(e));
} finally {
  await stop();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
