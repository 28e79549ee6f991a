// The page around the game: takes the query string as the game's options,
// keeps one tab per browser profile, mounts the store's folder from IndexedDB
// before the game starts, wakes the paused frame loop on input, maps the
// browser's back gesture to the back key, starts the sound on the first
// touch, registers the service worker, and gives tests and bug reports
// window.coinche.gameLog(), .store() and .screen().
'use strict';
(function () {
  const kLogFile = '/tmp/game.jsonl';
  const kDataDir = '/data';
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const message = document.getElementById('message');

  function show(text) {
    loading.classList.remove('shown');
    message.querySelector('.text').textContent = text;
    message.classList.add('shown');
  }

  // ?seed=7&table=500&autoplay  ->  --seed 7 --table 500 --autoplay
  function argumentsFromQuery(search) {
    const args = [];
    let probe = true;
    for (const [key, value] of new URLSearchParams(search)) {
      if (key === 'game-log') continue;  // this page always keeps its log
      if (key === 'network' || key === 'probe-url') probe = false;
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
    // The connection probe asks this page's own server for its "check" file.
    if (probe) args.push('--probe-url', new URL('./', location.href).href);
    args.push('--game-log', kLogFile);
    return args;
  }

  // The frame loop pauses its animation frames while nothing is due; any
  // input, a resize or the page coming back resumes them at once.
  const page = {
    timer: 0,
    sleeping: false,
    wantWake: false,
    wakeLock: null,
    sleep(seconds) {
      if (!Module.pauseMainLoop) return;
      Module.pauseMainLoop();
      page.sleeping = true;
      clearTimeout(page.timer);
      page.timer = setTimeout(page.wake, Math.max(0, seconds * 1000));
    },
    wake() {
      clearTimeout(page.timer);
      if (!page.sleeping) return;
      page.sleeping = false;
      Module.resumeMainLoop();
    },
    finished(code, why) {
      window.coinche.exitCode = code;
      if (why) show(why);
      else if (code === 0) show('Thanks for playing. Reload the page to play again.');
    },
    async updateWakeLock() {
      try {
        if (page.wantWake && !page.wakeLock && navigator.wakeLock && document.visibilityState === 'visible') {
          page.wakeLock = await navigator.wakeLock.request('screen');
          page.wakeLock.addEventListener('release', () => { page.wakeLock = null; });
        } else if (!page.wantWake && page.wakeLock) {
          await page.wakeLock.release();
        }
      } catch (e) { /* not allowed here: the screen may dim */ }
    },
  };
  for (const ev of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove',
                    'touchend', 'mousedown', 'mousemove', 'mouseup', 'keydown', 'keyup', 'wheel', 'resize',
                    'orientationchange', 'focus', 'online', 'offline'])
    window.addEventListener(ev, page.wake, {capture: true, passive: true});

  // Sound may only start from a touch or a key press. SDL's audio asks the
  // page to resume its context on the first one (a helper newer emscriptens
  // ship; this one does not).
  const audioContexts = [];
  window.autoResumeAudioContext = ctx => { if (ctx) audioContexts.push(ctx); };
  function startSound() {
    for (const ctx of audioContexts) if (ctx.state === 'suspended') ctx.resume();
  }
  for (const ev of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(ev, startSound, {capture: true, passive: true});

  // The browser's back gesture (and button) is the game's back key: one entry
  // of history is kept above the page and put back each time it is used.
  function armBack() { history.pushState({coinche: true}, ''); }
  window.addEventListener('popstate', () => {
    if (Module._coinche_back) Module._coinche_back();
    armBack();
    page.wake();
  });

  // Hidden or closing: everything the player earned is stored now.
  function suspend() { if (Module._coinche_suspend) Module._coinche_suspend(); }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') suspend();
    else { page.updateWakeLock(); page.wake(); }
  });
  window.addEventListener('pagehide', suspend);

  function takeString(ptr) {
    const s = UTF8ToString(ptr);
    Module._free(ptr);
    return s;
  }
  window.coinche = {
    exitCode: null,
    // The game log of this page's run: the JSON lines of --game-log.
    gameLog() {
      try { return new TextDecoder().decode(FS.readFile(kLogFile)); } catch (e) { return ''; }
    },
    // What --print-store prints.
    store() { return Module._coinche_store ? JSON.parse(takeString(Module._coinche_store())) : null; },
    // The name of the top screen.
    screen() { return Module._coinche_screen ? takeString(Module._coinche_screen()) : ''; },
    // The buttons a finger can press now, with where they are on the page
    // (CSS pixels): the design's 1280 x 720 is letterboxed in the canvas.
    targets() {
      if (!Module._coinche_targets) return [];
      const r = canvas.getBoundingClientRect();
      const scale = Math.min(r.width / 1280, r.height / 720);
      const left = r.left + (r.width - 1280 * scale) / 2, top = r.top + (r.height - 720 * scale) / 2;
      return JSON.parse(takeString(Module._coinche_targets()))
        .map(t => ({...t, clientX: left + t.x * scale, clientY: top + t.y * scale}));
    },
    renders() { return Module._coinche_renders ? Module._coinche_renders() : 0; },
    steps() { return Module._coinche_steps ? Module._coinche_steps() : 0; },
    ready: false,
  };

  const canvas = document.getElementById('canvas');
  window.Module = {
    canvas,
    arguments: argumentsFromQuery(location.search),
    coinchePage: page,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    preRun: [() => {
      // The store's folder lives in IndexedDB: read it back before main.
      FS.mkdir(kDataDir);
      FS.mount(IDBFS, {}, kDataDir);
      Module.addRunDependency('coinche-data');
      FS.syncfs(true, err => {
        if (err) console.error('coinche: reading IndexedDB failed', err);
        Module.removeRunDependency('coinche-data');
      });
    }],
    onRuntimeInitialized() {
      loading.classList.remove('shown');
      document.body.classList.add('playing');
      window.coinche.ready = true;
      armBack();
      canvas.focus();
    },
  };

  function startGame() {
    const script = document.createElement('script');
    script.src = 'coinche.js';
    script.onerror = () => show('The game could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(script);
  }

  // One tab per browser profile plays: the others say so, as a second copy
  // of the desktop game does.
  const kBusy = 'Coinche is already open in another tab of this browser. Close it there to play here.';
  if (navigator.locks) {
    navigator.locks.request('coinche-profile', {ifAvailable: true}, lock => {
      if (!lock) { show(kBusy); return; }
      startGame();
      return new Promise(() => {});  // held as long as this page lives
    });
  } else if (window.BroadcastChannel) {
    // Without locks (a page not served from a secure origin): ask the others.
    const channel = new BroadcastChannel('coinche-profile');
    let taken = false;
    channel.onmessage = e => {
      if (e.data === 'anyone?' && window.coinche.playing) channel.postMessage('playing');
      if (e.data === 'playing') taken = true;
    };
    channel.postMessage('anyone?');
    setTimeout(() => {
      if (taken) { show(kBusy); return; }
      window.coinche.playing = true;
      startGame();
    }, 300);
  } else {
    startGame();
  }

  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch(e => console.warn('coinche: no offline copy', e));
})();
