// Frame rate of the browser build in headless Chromium (software WebGL, frames driven by
// requestAnimationFrame), over SECONDS of "GamePlay1" after it has settled, with the
// milliseconds per frame that the game's own code takes (from its input to its present,
// as the page's frame statistics count it).
// Usage: bench/web-fps/run.sh [SITE_DIR] [SECONDS]
import { openPage, shapes, sleep, start, waitForScene } from '../../tests/web/browser.mjs';

const [site, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 20);
const { base, browser, stop } = await start(site);
try {
  for (const [name, shape] of Object.entries(shapes)) {
    const { context, page } = await openPage(browser, shape);
    await page.goto(base + '?scene=GamePlay1&seed=0');
    await waitForScene(page, 'GamePlay1', 60);
    await sleep(3000);
    await page.evaluate(() => Module.ldStats.reset());
    await sleep(seconds * 1000);
    const s = await page.evaluate(() => ({ ...Module.ldStats, now: performance.now() }));
    const elapsed = (s.now - s.since) / 1000;
    console.log(`${name} ${shape.width}x${shape.height} @${shape.deviceScaleFactor}: ${s.frames} frames in ` +
                `${elapsed.toFixed(1)} s = ${(s.frames / elapsed).toFixed(1)} fps; game code ` +
                `${(s.busyMs / s.frames).toFixed(2)} ms per frame`);
    await context.close();
  }
} finally {
  await stop();
}
