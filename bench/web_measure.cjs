// Measures the web build in headless Chromium as a phone: the files' sizes
// (raw and gzipped), navigation to the first frame and to the dashboard (cold:
// a new profile; cached: the service worker's copy), the CPU a resting table
// costs per second under 4x CPU throttling against a page that draws nothing,
// with the frames it drew meanwhile, and one seeded headless game in wasm.
//
//   node bench/web_measure.cjs URL BUILD_WEB_DIR      (bench/web_measure.sh runs it)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [url, dir] = process.argv.slice(2);
const sleep = ms => new Promise(r => setTimeout(r, ms));
const phone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true};

async function launch() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args,
                           userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'coinche-bench-'))});
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile'});
  return page;
}

// Milliseconds from navigation to the first drawn frame and to the dashboard's buttons.
async function startTimes(page, query) {
  const t0 = Date.now();
  await page.goto(url + 'index.html' + (query || ''));
  let first = null, dash = null;
  while (Date.now() - t0 < 60000 && dash === null) {
    const [r, d] = await page.evaluate(() => window.coinche && window.coinche.ready
      ? [window.coinche.renders(), window.coinche.targets().some(t => t.label === 'Play Now')] : [0, false]);
    if (r > 0 && first === null) first = Date.now() - t0;
    if (d) dash = Date.now() - t0;
    await sleep(20);
  }
  return {first, dash};
}

async function cpuSeconds(session) {
  const m = await session.send('Performance.getMetrics');
  return m.metrics.find(x => x.name === 'TaskDuration').value;
}

async function restingTable(browser, query) {
  const table = await phonePage(browser);
  const session = await table.target().createCDPSession();
  await session.send('Performance.enable');
  await table.goto(url + 'index.html?table=500&seed=3' + query);
  for (let i = 0; i < 300; ++i) {
    const up = await table.evaluate(() => window.coinche && window.coinche.ready &&
                                          window.coinche.targets().some(t => t.name === 'Pass'));
    if (up) break;
    await sleep(100);
  }
  await sleep(2000);  // the panel's own animation ends
  await session.send('Emulation.setCPUThrottlingRate', {rate: 4});
  const r0 = await table.evaluate(() => window.coinche.renders());
  const s0 = await table.evaluate(() => window.coinche.steps());
  const c0 = await cpuSeconds(session);
  await sleep(10000);
  const c1 = await cpuSeconds(session);
  const r1 = await table.evaluate(() => window.coinche.renders());
  const s1 = await table.evaluate(() => window.coinche.steps());
  await table.close();
  return {cpu: (c1 - c0) * 100, frames: r1 - r0, turns: s1 - s0};
}

async function main() {
  console.log('sizes:');
  let code = 0, codeGz = 0;
  for (const f of ['coinche.wasm', 'coinche.js', 'page.js', 'index.html', 'sw.js', 'coinche.data']) {
    const bytes = fs.readFileSync(path.join(dir, f));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    if (f !== 'coinche.data') { code += bytes.length; codeGz += gz; }
    console.log(`  ${f.padEnd(14)} ${(bytes.length / 1e6).toFixed(2).padStart(6)} MB raw  ${(gz / 1e6).toFixed(2).padStart(6)} MB gzipped`);
  }
  console.log(`  code in all    ${(code / 1e6).toFixed(2).padStart(6)} MB raw  ${(codeGz / 1e6).toFixed(2).padStart(6)} MB gzipped`);

  const browser = await launch();
  const page = await phonePage(browser);
  const cold = await startTimes(page, '');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.close();
  const page2 = await phonePage(browser);
  const cached = await startTimes(page2, '');
  // Between the first frame and the dashboard is the splash, whose wait, fade
  // and loading take 2.1 to 2.3 s by the game's rules.
  console.log(`start: cold first frame ${cold.first} ms, dashboard ${cold.dash} ms; ` +
              `cached first frame ${cached.first} ms, dashboard ${cached.dash} ms ` +
              `(the splash ${cached.dash - cached.first} ms of it)`);
  await page2.close();

  // A table waiting for the user (its first bid), then 10 s of rest, 4x slower
  // CPU: as a player meets it, and without the banner, whose tips change every 20 s.
  const rest = {};
  for (const [name, query] of [['with its banner', ''], ['without a banner', '&ads-fail=banner']])
    rest[name] = await restingTable(browser, query);
  const blank = await phonePage(browser);
  const bs = await blank.target().createCDPSession();
  await bs.send('Performance.enable');
  await blank.setContent('<!doctype html><canvas style="width:100vw;height:100vh"></canvas>');
  await bs.send('Emulation.setCPUThrottlingRate', {rate: 4});
  const b0 = await cpuSeconds(bs);
  await sleep(10000);
  const b1 = await cpuSeconds(bs);
  await blank.close();
  for (const [name, r] of Object.entries(rest))
    console.log(`resting table ${name}, 4x throttled, 10 s: main-thread CPU ${r.cpu.toFixed(2)} ms/s ` +
                `(a page drawing nothing: ${((b1 - b0) * 100).toFixed(2)} ms/s); ${r.frames} frames drawn, ${r.turns} loop turns`);

  // One seeded headless game (simulated clock), as the desktop's --headless.
  const h = await phonePage(browser);
  const t0 = Date.now();
  await h.goto(url + 'index.html?headless&autoplay&seed=7&table=500&games=1');
  while (!(await h.evaluate(() => window.coinche && window.coinche.exitCode !== null))) await sleep(20);
  const deals = (await h.evaluate(() => window.coinche.gameLog())).split('\n').filter(l => l.includes('"ev":"deal_end"')).length;
  console.log(`headless game (seed 7, ${deals} deals) in wasm: ${Date.now() - t0} ms from navigation`);
  await browser.close();
}
main().catch(e => { console.error(e); process.exit(1); });
