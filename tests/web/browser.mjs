// Shared by the browser test and the frame-rate benchmark: the machine's own Chromium,
// headless and drawing in software, driven over its DevTools protocol; the built page
// served on 127.0.0.1; functions that wait on the game inside the page.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from '../../scripts/web-serve.mjs';

// puppeteer-core is installed in the build folder (tests/web/run.sh), named by
// LD_WEB_NODE_MODULES; it drives the installed browser and never downloads one.
const modules = process.env.LD_WEB_NODE_MODULES;
if (!modules) throw new Error('LD_WEB_NODE_MODULES must name the folder with puppeteer-core');
const { default: puppeteer } = await import(
  pathToFileURL(createRequire(join(modules, 'x.js')).resolve('puppeteer-core')).href);

export const shapes = {
  // A tablet-sized window with a mouse, and a 412x915 phone with touch, turned on its
  // side as the page asks (the emulated phone cannot be locked by the page itself).
  tablet: { width: 1366, height: 768, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  phone: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
};

export async function start(site, chromium = process.env.CHROMIUM || '/usr/bin/chromium') {
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'littlediver-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling'],
  });
  const stop = async () => {
    await browser.close().catch(() => {});
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { base, browser, stop };
}

// A page of its own browser context (its own IndexedDB and service worker), with every
// console line kept in `lines`.
export async function openPage(browser, shape) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(shape);
  const lines = [];
  page.on('console', (m) => lines.push(...m.text().split('\n')));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return { context, page, lines };
}

export function sleep(ms) {
  return new Promise((ok) => setTimeout(ok, ms));
}

// Waits until `predicate` (run in the page) is true; fails after `seconds`.
export async function waitInPage(page, predicate, seconds, what, arg) {
  try {
    await page.waitForFunction(predicate, { timeout: seconds * 1000, polling: 50 }, arg);
  } catch (e) {
    throw new Error(`waiting for ${what} (${seconds} s): ${e.message}`);
  }
}

export const sceneName = (page) =>
  page.evaluate(() => (window.Module && Module.calledRun ? Module.UTF8ToString(Module._ld_scene_name()) : ''));

export async function waitForScene(page, name, seconds) {
  const until = Date.now() + seconds * 1000;
  while ((await sceneName(page)) !== name) {
    if (Date.now() > until) throw new Error(`waiting for the scene ${name} (${seconds} s)`);
    await sleep(50);
  }
}

// The lines of one tree dump, taken now.
export async function dumpTree(page, lines) {
  const from = lines.length;
  await page.evaluate(() => Module._ld_dump_tree());
  await sleep(100);
  const out = lines.slice(from);
  const first = out.findIndex((l) => l.startsWith('scene '));
  return first < 0 ? [] : out.slice(first);
}

// The window-pixel rectangle of each shown object of a dump: name -> {x, y, w, h, tag}.
export function rects(tree) {
  const found = new Map();
  for (const line of tree) {
    const m = /^\s*(.+?) \[([^\]]*)\] (on|off) \(.*\) rect (-?\d+) (-?\d+) (\d+) (\d+)$/.exec(line);
    if (m && !found.has(m[1])) found.set(m[1], { tag: m[2], x: +m[4], y: +m[5], w: +m[6], h: +m[7] });
  }
  return found;
}
