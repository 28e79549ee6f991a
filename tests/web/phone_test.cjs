// The web build in headless Chromium as a phone: landscape, touch only, high
// DPI. It taps through the splash to the dashboard, starts Play Now, bids and
// plays a whole deal with touches, checks the coins the store holds after a
// reload and again offline (served by the service worker alone), compares
// a seeded autoplayed table's rule events with the desktop build's log,
// counts the frames a table waiting for the user draws, and plays a short
// game by touch to its end panel.
//
//   node tests/web/phone_test.cjs BUILD_WEB_URL DESKTOP_LOG_FOR_SEED_7 OUT_DIR
// The server must serve build/web at BUILD_WEB_URL; the desktop log is that of
//   coinche --headless --autoplay --table 500 --games 1 --seed 7 --game-log FILE
// Exit 0 when every check passed, 1 when one failed, 77 when Chromium cannot start.
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const puppeteer = require('puppeteer-core');

const [baseUrl, desktopLogFile, outDir] = process.argv.slice(2);
if (!baseUrl || !desktopLogFile || !outDir) {
  console.error('usage: phone_test.cjs URL DESKTOP_LOG OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const phone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true};
const sleep = ms => new Promise(r => setTimeout(r, ms));
let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) ++passes; else ++failures;
  return ok;
}

async function launch() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args,
                           userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'coinche-chromium-'))});
}

async function openPage(browser, query) {
  const page = await browser.newPage();
  page.on('pageerror', e => console.log('page error:', e.message));
  await page.emulate({viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile'});
  await page.goto(baseUrl + 'index.html' + (query || ''));
  return page;
}

async function until(page, what, fn, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const v = await page.evaluate(fn).catch(() => null);
    if (v) return v;
    await sleep(200);
  }
  check(false, `${what} within ${seconds} s`);
  return null;
}

const screen = page => page.evaluate(() => window.coinche && window.coinche.ready ? window.coinche.screen() : '');
const targets = page => page.evaluate(() => window.coinche && window.coinche.ready ? window.coinche.targets() : []);
async function tap(page, t) { await page.touchscreen.tap(t.clientX, t.clientY); }
async function tapNamed(page, name) {
  const t = (await targets(page)).find(t => t.name === name);
  if (t) await tap(page, t);
  return !!t;
}
function logEvents(text) {
  return text.split('\n').filter(l => l.trim()).map(l => JSON.parse(l));
}
function storedChip(store) {
  try { return JSON.parse(store.myProfile).chip; } catch (e) { return null; }
}
// Whose turn it is in trick play, from the log: the deal's first player,
// then the next seat, and after four cards the trick's winner.
function seatToPlay(events) {
  let seat = null, inTrick = 0, first = null;
  for (const e of events) {
    // The auction over, the deal's first player leads the first trick.
    if (e.ev === 'contract') { seat = first; inTrick = 0; }
    if (e.ev === 'deal') { seat = first = e.first; inTrick = 0; }
    if (e.ev === 'play') { seat = (e.seat + 1) % 4; ++inTrick; }
    if (e.ev === 'trick') { seat = e.winner; inTrick = 0; }
    if (e.ev === 'deal_end' || e.ev === 'thrown_in') seat = null;
  }
  return seat;
}

async function playOneDealByTouch(page) {
  // Splash, then the dashboard (a first start may show the sign-in question).
  // Touches answer what comes up on the way: "Later", "Cancel", "Skip", "No".
  let dash = false;
  for (const end = Date.now() + 90 * 1000; !dash && Date.now() < end;) {
    const ts = await targets(page);
    dash = ts.some(t => t.label === 'Play Now');
    const answer = ts.find(t => /^(Cancel|Skip|Later|No|Not now|Close)$/i.test(t.label));
    if (answer) await tap(page, answer);
    await sleep(400);
  }
  check(dash, 'the dashboard after the splash, by touch');
  if (!dash) {
    console.log('targets:', JSON.stringify(await targets(page)));
    return false;
  }
  await page.screenshot({path: path.join(outDir, 'dashboard.png')});
  // Touch only from here on: answer any question over the dashboard, then Play Now.
  for (let i = 0; i < 50 && (await screen(page)) !== 'PlayUI'; ++i) {
    const ts = await targets(page);
    const answer = ts.find(t => /^(Cancel|Skip|Later|No|Not now|Close)$/i.test(t.label));
    const play = ts.find(t => t.label === 'Play Now');
    if (answer || play) await tap(page, answer || play);
    await sleep(500);
  }
  if (!check((await screen(page)) === 'PlayUI', 'Play Now opens the table')) return false;

  return playByTouch(page, false);
}

// Plays at the table by touch: one real bid with the slider's value and the
// first suit once a deal, then passes; cards thrown by double tap; the score
// card closed by its Close. Until the deal ends, or with toTheEnd until the
// game does and its end panel shows.
async function playByTouch(page, toTheEnd) {
  const over = log => log.some(e => toTheEnd ? e.ev === 'game_end' : (e.ev === 'deal_end' || e.ev === 'thrown_in'));
  let bids = 0, bidThisDeal = false, deals = 0, shot = false, tried = 0;
  const end = Date.now() + (toTheEnd ? 600 : 240) * 1000;
  while (Date.now() < end) {
    const log = logEvents(await page.evaluate(() => window.coinche.gameLog()));
    if (over(log)) break;
    const dealt = log.filter(e => e.ev === 'deal').length;
    if (dealt !== deals) { deals = dealt; bidThisDeal = false; }
    const ts = await targets(page);
    const names = ts.map(t => t.name);
    if (names.includes('Pass')) {
      const suit = !bidThisDeal && ts.find(t => t.name === 'Suit0');
      await tap(page, suit || ts.find(t => t.name === 'Pass'));
      if (suit) ++bids;
      bidThisDeal = true;
      await sleep(400);
      continue;
    }
    if (seatToPlay(log) === 0) {
      const hand = ts.filter(t => t.name === 'CardCell' && t.y > 560).sort((a, b) => a.x - b.x);
      if (!shot && hand.length && !toTheEnd) {
        await page.screenshot({path: path.join(outDir, 'table.png')});
        shot = true;
      }
      if (hand.length) {
        // A double tap throws a card; one that may not be played stays, and the next is tried.
        const card = hand[tried++ % hand.length];
        await tap(page, card);
        await sleep(120);
        await tap(page, card);
        await sleep(500);
        continue;
      }
    }
    tried = 0;
    const close = toTheEnd && ts.find(t => t.name === 'Close');
    if (close) await tap(page, close);
    await sleep(close ? 400 : 250);
  }
  const log = logEvents(await page.evaluate(() => window.coinche.gameLog()));
  const mine = log.filter(e => e.ev === 'play' && e.seat === 0).length;
  const done = over(log);
  const what = toTheEnd ? `a whole game played by touch (${deals} deals, ${mine} cards thrown by the user, ${bids} bids)`
                        : `a whole deal played by touch (${mine} cards thrown by the user, ${bids} bid)`;
  if (!check(done, what))
    console.log('the log ends with:\n' + log.slice(-4).map(e => JSON.stringify(e).slice(0, 160)).join('\n'));
  if (!toTheEnd) {
    await sleep(1500);
    await page.screenshot({path: path.join(outDir, 'score.png')});
  }
  return done;
}

// Every icon the manifest names is there, a picture of the size it says; a
// maskable one and the 192 and 512 pixel sizes a phone's launcher asks for.
async function checkManifestIcons(page) {
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const out = [];
    for (const icon of manifest.icons) {
      let size = null;
      try {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        size = `${bitmap.width}x${bitmap.height}`;
      } catch (e) { /* not a picture */ }
      out.push({...icon, size});
    }
    return out;
  });
  const wrong = icons.filter(i => i.size !== i.sizes);
  check(icons.length && !wrong.length, `the manifest's icons are pictures of their sizes (${icons.map(i => i.src + ' ' + i.size).join(', ')})`);
  const has = (sizes, purpose) => icons.some(i => i.sizes === sizes && i.purpose.split(' ').includes(purpose));
  check(has('192x192', 'any') && has('512x512', 'any') && has('512x512', 'maskable'),
        'the manifest has 192 and 512 pixel icons and a maskable one');
}

async function lastBalance(page) {
  const log = logEvents(await page.evaluate(() => window.coinche.gameLog()));
  const coins = log.filter(e => e.ev === 'coins');
  return coins.length ? coins[coins.length - 1].balance : null;
}

async function main() {
  let browser;
  try {
    browser = await launch();
  } catch (e) {
    console.log(`Chromium cannot start here: ${e.message.split('\n')[0]}`);
    process.exit(77);
  }
  try {
    // 1. A new player on a phone, touch only.
    let page = await openPage(browser, '');
    await checkManifestIcons(page);
    const played = await playOneDealByTouch(page);
    const ratio = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, window.innerWidth, window.innerHeight];
    });
    check(ratio[0] === phone.width * 3 && ratio[1] === phone.height * 3,
          `the canvas has the device's pixels (${ratio[0]}x${ratio[1]} for ${ratio[2]}x${ratio[3]} at 3x)`);
    const balance = played ? await lastBalance(page) : null;
    check(balance !== null, `the stake was taken (balance ${balance})`);
    const stored = storedChip(await page.evaluate(() => window.coinche.store()));
    check(stored === balance, `store() holds the balance (${stored})`);

    // 2. Reload: the store comes back from IndexedDB. The service worker is in charge by now.
    await until(page, 'the service worker controls the page', () => navigator.serviceWorker.ready.then(() => true), 20);
    await page.reload();
    await until(page, 'the game after a reload', () => window.coinche && window.coinche.ready, 60);
    await sleep(1000);
    const afterReload = storedChip(await page.evaluate(() => window.coinche.store()));
    check(afterReload === balance, `the coins after a reload (${afterReload})`);

    // 3. A second tab of the same profile says so and does not play.
    const second = await openPage(browser, '');
    await sleep(3000);
    const secondText = await second.evaluate(() => document.getElementById('message').innerText);
    check(/already open in another tab/.test(secondText) && !(await second.evaluate(() => window.coinche.ready)),
          'a second tab says the game is open elsewhere');
    await second.close();

    // 4. Offline: network gone, the page starts from the service worker's cache.
    await page.setOfflineMode(true);
    await page.reload();
    await until(page, 'the game offline', () => window.coinche && window.coinche.ready, 60);
    await sleep(1500);
    const offline = storedChip(await page.evaluate(() => window.coinche.store()));
    check(offline === balance, `the coins offline (${offline})`);
    check(await page.evaluate(() => navigator.onLine === false), 'the page knows it is offline');
    await page.screenshot({path: path.join(outDir, 'offline.png')});
    await page.close();

    // 5. The same seeded autoplayed table gives the desktop's rule events. Both
    // run on the simulated clock (headless): the flow's timed sequences then
    // meet on the same 1/60 s frames, as the desktop's log was made.
    const browser2 = await launch();
    page = await openPage(browser2, '?headless&seed=7&table=500&games=1&autoplay&game-log');
    const started = Date.now();
    const code = await until(page, 'the seeded autoplayed table to end',
                             () => window.coinche && window.coinche.exitCode !== null, 600);
    console.log(`     (the headless game took ${((Date.now() - started) / 1000).toFixed(1)} s in the browser)`);
    const rules = ev => !['coins', 'scene', 'screen'].includes(ev.ev);
    const web = logEvents(await page.evaluate(() => window.coinche.gameLog())).filter(rules).map(e => JSON.stringify(e));
    const desktop = logEvents(fs.readFileSync(desktopLogFile, 'utf8')).filter(rules).map(e => JSON.stringify(e));
    fs.writeFileSync(path.join(outDir, 'web-seed7.jsonl'), web.join('\n') + '\n');
    const firstDiff = web.findIndex((l, i) => l !== desktop[i]);
    check(code !== null && web.length > 20 && web.length === desktop.length && firstDiff < 0,
          `seed 7: ${web.length} rule events, the desktop's ${desktop.length}` +
          (firstDiff >= 0 ? `; first difference at line ${firstDiff + 1}:\n  web     ${web[firstDiff]}\n  desktop ${desktop[firstDiff]}` : ', identical'));
    await page.close();

    // 6. A table waiting for the user's bid draws nothing: once the panel has
    // risen, no frame while nothing on screen changes (the banner, whose tips
    // change now and then, is left out).
    page = await openPage(browser2, '?table=500&seed=3&ads-fail=banner');
    await until(page, 'the bidding panel', () => window.coinche && window.coinche.ready &&
                window.coinche.targets().some(t => t.name === 'Pass'), 60);
    let settled = await page.evaluate(() => window.coinche.renders());
    for (let quiet = 0, i = 0; quiet < 5 && i < 100; ++i) {
      await sleep(200);
      const r = await page.evaluate(() => window.coinche.renders());
      quiet = r === settled ? quiet + 1 : 0;
      settled = r;
    }
    await sleep(3000);
    const rest = (await page.evaluate(() => window.coinche.renders())) - settled;
    check(rest === 0, `a table waiting for the user draws no frame (${rest} drawn in 3 s)`);

    await page.close();

    // 7. A whole game by touch, to its end panel (a short one: target 200,
    // adverts off so that nothing but the game asks for a touch).
    page = await openPage(browser2, '?table=500:200&seed=5&ads-fail=all');
    const atTable = await until(page, 'the table', () => window.coinche && window.coinche.ready &&
                                window.coinche.screen() === 'PlayUI', 60);
    if (atTable && await playByTouch(page, true)) {
      const exit = await until(page, 'the end-of-game panel', () => window.coinche.targets().find(t => t.name === 'Exit'), 60);
      await page.screenshot({path: path.join(outDir, 'game_end.png')});
      check(!!exit, 'the end-of-game panel offers Exit');
    }
    await page.close();
    await browser2.close();
  } catch (e) {
    check(false, `the test ran to its end (${e.stack})`);
  } finally {
    await browser.close().catch(() => {});
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}
main();
