// The browser build end to end in Debian's headless Chromium, driven over the DevTools protocol
// (puppeteer-core with the system browser): a first level played through real pointer events
// (buy, start, claim on the wheel, each buzz reaching navigator.vibrate), the coins and level
// kept over a reload, a start with the server gone (the offline cache), a canvas that holds a
// real picture, a save exported to the desktop game's `save dump`, a damaged save refused and a
// desktop save imported and played (started by a touch in a landscape window's letterbox); the
// sound fed from the game's mixer after the first tap and stopped with the game while the tab is
// hidden; the page installable, its offline cache holding every file of the build. Prints the
// page's size, its load time and the frame times it measured.
//
// usage: node page-test.mjs WEB_DIR MERGEFRONT_BINARY PLAYER_SAVE WORK_DIR
// PLAYER_SAVE: a player record with a full army; the desktop game rewrites it on a level with
// the largest enemy formation before the page imports it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [webDir, mergefront, playerSave, work] = process.argv.slice(2);
if (!work) {
  console.error('usage: node page-test.mjs WEB_DIR MERGEFRONT_BINARY PLAYER_SAVE WORK_DIR');
  process.exit(2);
}
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(path.join(work, 'downloads'), { recursive: true });

let passed = 0, failed = 0;
function check(what, ok, detail = '') {
  if (ok) { passed++; console.log(`ok: ${what}`); }
  else { failed++; console.log(`FAILED: ${what} ${detail}`); }
  return ok;
}

// The page's files, served from this machine only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream' };
function startServer() {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(path.resolve(webDir), path.normalize(name));
    if (!file.startsWith(path.resolve(webDir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const pageBytes = fs.readdirSync(webDir).reduce((n, f) => n + zlib.gzipSync(fs.readFileSync(path.join(webDir, f)), { level: 9 }).length, 0);
console.log(`figure: page files ${(pageBytes / 1048576).toFixed(2)} MB gzip-compressed (goal 8 MB)`);
check('the page files fit in 8 MB compressed', pageBytes <= 8 * 1048576);

let server = await startServer();
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.MF_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: path.join(work, 'profile'),
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--mute-audio', '--autoplay-policy=no-user-gesture-required'],
});
const deadline = setTimeout(() => { console.log('FAILED: the page test ran out of time'); process.exit(1); }, 240000);
const page = await browser.newPage();
await page.setViewport({ width: 450, height: 860 });
page.on('pageerror', e => console.log(`page error: ${e.message}`));
page.on('console', m => { if (m.type() === 'error') console.log(`console: ${m.text()}`); });
// The page's vibration motor, recorded: every pattern the game hands to navigator.vibrate.
await page.evaluateOnNewDocument(() => {
  window.mfVibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value: function (pattern) { window.mfVibrations.push(pattern); return true; },
  });
});
// The page's sound, watched: the audio contexts it makes and how many of the blocks it hands to
// the speakers hold more than silence.
await page.evaluateOnNewDocument(() => {
  window.mfAudio = { contexts: [], blocks: 0, loud: 0 };
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    window.mfAudio.contexts.push(this);
    Object.defineProperty(node, 'onaudioprocess', {
      configurable: true,
      set(fill) {
        node.addEventListener('audioprocess', e => {
          fill.call(node, e);
          window.mfAudio.blocks++;
          if (e.outputBuffer.getChannelData(0).some(v => v !== 0)) window.mfAudio.loud++;
        });
      },
    });
    return node;
  };
});
const cdp = await page.createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: path.join(work, 'downloads') });

const dump = () => page.evaluate(() => window.mergefront && window.mergefront.dump());
async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let d = null;
  while (Date.now() < end) {
    d = await dump().catch(() => null);
    if (d && test(d)) return d;
    await new Promise(r => setTimeout(r, 100));
  }
  const brief = d && { ...d, board: undefined, sounds: undefined, analytics: undefined };
  await page.screenshot({ path: path.join(work, 'timeout.png') }).catch(() => {});
  check(what, false, `(last dump: ${JSON.stringify(brief).slice(0, 700)})`);
  throw new Error(`timed out: ${what}`);
}
const ready = d => d.scene === 'GameScene' && d.loading === false && d.state === 'Prepare';
// A tap on a button once it stands still: a popup grows into place as it opens, and a press and
// release on a button that moved between them (a popup's lower buttons move most) is no click.
async function tap(name, touch = false) {
  let at = null, before = null;
  const end = Date.now() + 5000;
  while (Date.now() < end) {
    at = await page.evaluate(n => window.mergefront.where(n), name);
    if (at && before && at.x === before.x && at.y === before.y) break;
    before = at;
    await new Promise(r => setTimeout(r, 100));
  }
  if (!at) throw new Error(`no button ${name} to tap`);
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y, { delay: 40 });
}
async function drag(from, to) {
  const a = await page.evaluate(n => window.mergefront.where(n), from);
  const b = await page.evaluate(n => window.mergefront.where(n), to);
  if (!a || !b) throw new Error(`no board cell ${!a ? from : to} to drag`);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 10 });
  await page.mouse.up();
}
async function load() {
  await page.goto(url, { waitUntil: 'load' });
  // A player not yet asked (a fresh one, or an imported save without the answer) answers the
  // consent question first; it grows into place as it opens.
  const asked = d => ready(d) || (d.popups || []).includes('PopupGDPR');
  const d = await until('the battle board or the consent question', asked, 20);
  if (ready(d)) return d;
  await agree();
  return until('the battle board is ready', ready, 20);
}
// The consent question answered: a tap on AGREE, tried again should the popup still be open.
async function agree() {
  for (let i = 0; i < 3; ++i) {
    await tap('btnAgree');
    const end = Date.now() + 3000;
    while (Date.now() < end) {
      const d = await dump().catch(() => null);
      if (d && !(d.popups || []).includes('PopupGDPR')) return;
      await new Promise(r => setTimeout(r, 100));
    }
  }
}

try {
  // A first visit: a fresh player, asked for consent first, then on level 1.
  await page.goto(url, { waitUntil: 'load' });
  let d = await until('the consent question is asked', d => (d.popups || []).includes('PopupGDPR'), 20);
  await agree();
  d = await until('the battle board is ready', ready, 20);
  const first = await page.evaluate(() => window.mergefront.firstFrameAt);
  const interactive = await page.evaluate(() => performance.now());
  console.log(`figure: load to first frame ${first.toFixed(0)} ms; to the board taking taps ${interactive.toFixed(0)} ms`);
  check('a fresh player starts on level 1 with 512 coins', d.level === 0 && d.gold === 512, JSON.stringify(d));
  // The first tap (AGREE) started the sound, and the game's mix reaches it.
  const sound = await page.waitForFunction(() => window.mfAudio.loud > 0 && window.mfAudio, { timeout: 5000 })
    .then(h => h.jsonValue(), () => page.evaluate(() => window.mfAudio));
  const audioState = await page.evaluate(() => window.mfAudio.contexts.map(c => c.state).join());
  check('the first tap starts the sound and the mixer feeds it', audioState === 'running' && sound.loud > 0,
        `contexts ${audioState}, ${sound.loud} of ${sound.blocks} blocks not silent`);

  // The tutorial: only the ranged buy button, then a unit moved, then Start.
  await tap('btnBuyRange');
  d = await until('a tap on the ranged button buys a unit', d => d.gold === 224, 3);
  check('the bought unit stands on the board', d.board.filter(u => u.side === 'Player').length === 3);
  check('the purchase buzzes lightly through navigator.vibrate',
        JSON.stringify(await page.evaluate(() => window.mfVibrations)) === '[[15]]',
        JSON.stringify(await page.evaluate(() => window.mfVibrations)));
  await new Promise(r => setTimeout(r, 800));
  await drag('cell:0,0', 'cell:2,2');
  d = await until('the tutorial moves on once a unit was moved', d => d.tutorial && d.tutorial.running === 'None', 5);
  await tap('btnPlay', true);
  d = await until('the battle ends and the wheel opens', d => (d.popups || []).includes('PopupSpin'), 90);
  check('the first level is won', d.state === 'Win' && d.level === 1, JSON.stringify(d));
  // The wheel grows into place as it opens; a tap lands once it stands still.
  for (let i = 0; i < 4; ++i) {
    await new Promise(r => setTimeout(r, 800));
    await tap('btnClaim');
    await new Promise(r => setTimeout(r, 400));
    d = await dump();
    if (d.spin && d.spin.paid || !(d.popups || []).includes('PopupSpin')) break;
  }
  d = await until('the claim closes the wheel', d => !(d.popups || []).includes('PopupSpin'), 10);
  const gold = d.gold;
  check('the claim pays the wheel', gold > 224, JSON.stringify(d.spin));
  const buzzes = await page.evaluate(() => window.mfVibrations);
  check('every buzz the game asked for reached navigator.vibrate, the win as a longer pattern',
        d.haptics && buzzes.length === d.haptics.count && buzzes.some(p => p.length === 3),
        `${JSON.stringify(buzzes)} for ${JSON.stringify(d.haptics)}`);
  d = await until('the next level is ready', d => ready(d) && d.level === 1, 20);

  // What a reload keeps.
  await page.evaluate(() => window.mergefront.saved());
  d = await load();
  check('a reload keeps the coins and the level', d.level === 1 && d.gold === gold, `level ${d.level} gold ${d.gold}`);
  // IndexedDB holds the save files themselves, never the journal or temporaries of a commit.
  const keys = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const all = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
      all.onsuccess = () => { open.result.close(); resolve(all.result.map(String)); };
      all.onerror = () => reject(String(all.error));
    };
  }));
  check('IndexedDB holds the saves and nothing of a commit in progress',
    keys.includes('/data/UserDataPath') && keys.includes('/data/CollectionManagerPath') &&
      !keys.some(k => k.includes('.commit-journal') || k.includes('.tmp-')), keys.join(' '));

  // The canvas shows the board.
  const colours = await page.evaluate(() => {
    const c = document.getElementById('game');
    const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  });
  const canvas = await page.$('#game');
  await canvas.screenshot({ path: path.join(work, 'board.png') });
  check('the canvas holds a real picture', colours >= 64, `${colours} colours`);

  // The save, exported for the desktop game.
  await page.click('#export');
  const exported = path.join(work, 'downloads', 'UserDataPath');
  for (let i = 0; i < 50 && !fs.existsSync(exported); ++i) await new Promise(r => setTimeout(r, 100));
  let dumped = null;
  try { dumped = JSON.parse(execFileSync(mergefront, ['save', 'dump', exported], { encoding: 'utf8' })); }
  catch (e) { check('save dump reads the exported save', false, String(e)); }
  if (dumped) {
    const items = dumped.items || {};
    check('save dump reads the exported save', items.Gold === gold && items.PlayingLevel === 1,
          JSON.stringify(items));
  }

  // No network: the offline cache starts the game.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 10000 });
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check('the page installs to the home screen', installabilityErrors.length === 0, JSON.stringify(installabilityErrors));
  // Every file of the build but the worker itself, in one cache named after this build.
  const cached = await page.evaluate(async () => {
    const out = {};
    for (const k of await caches.keys()) out[k] = (await (await caches.open(k)).keys()).map(r => new URL(r.url).pathname);
    return out;
  });
  const wanted = ['/', ...fs.readdirSync(webDir).filter(f => f !== 'sw.js').map(f => `/${f}`)].sort();
  const version = (fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8').match(/const VERSION = '([^']+)'/) || [])[1];
  const held = cached[`mergefront-${version}`] || [];
  check('the offline cache holds every file of the build, in one cache named after the build',
        Object.keys(cached).length === 1 && JSON.stringify([...held].sort()) === JSON.stringify(wanted),
        `${JSON.stringify(cached)} for ${wanted.join(' ')} (version ${version})`);
  // The browser keeps its connections open: they are cut, or the close would wait for them.
  const closed = new Promise(r => server.close(r));
  server.closeAllConnections();
  await closed;
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  d = await load();
  check('with no network the game starts, with its progress', d.level === 1 && d.gold === gold);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  server = await startServer().then(s => s);

  // A damaged save (the exported one cut short) is refused with a message; the game and its
  // saved file stay as they were.
  const savedBytes = () => page.evaluate(() => Array.from(FS.readFile('/data/UserDataPath')).join());
  const before = await savedBytes();
  const damaged = path.join(work, 'damaged-save');
  fs.writeFileSync(damaged, fs.readFileSync(exported).subarray(0, 400));
  let reloaded = false;
  const onNavigate = f => { if (f === page.mainFrame()) reloaded = true; };
  page.on('framenavigated', onNavigate);
  const [refused] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), page.click('#import')]);
  await refused.accept([damaged]);
  const said = await page.waitForFunction(() => {
    const s = document.getElementById('status');
    return s.style.display !== 'none' && s.textContent.startsWith('Import failed') && s.textContent;
  }, { timeout: 5000 }).then(h => h.jsonValue(), () => '');
  await new Promise(r => setTimeout(r, 500));
  page.off('framenavigated', onNavigate);
  d = await dump();
  check('a damaged save is refused with a message and the current save is kept',
        said.includes('unchanged') && !reloaded && d.level === 1 && d.gold === gold && await savedBytes() === before,
        `said "${said}", reloaded ${reloaded}, level ${d.level} gold ${d.gold}`);

  // A desktop save imported through the page's button, then played: 15 units against 10.
  const record = JSON.parse(execFileSync(mergefront, ['save', 'dump', playerSave], { encoding: 'utf8' }));
  record.items.PlayingLevel = 51;
  record.items.Gold = 99999;
  fs.writeFileSync(path.join(work, 'desktop.json'), JSON.stringify(record));
  const desktopSave = path.join(work, 'UserDataPath');
  execFileSync(mergefront, ['save', 'write', 'UserData', path.join(work, 'desktop.json'), desktopSave]);
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), page.click('#import')]);
  await chooser.accept([desktopSave]);
  await page.waitForNavigation({ waitUntil: 'load', timeout: 20000 });
  d = await until('the imported save is loaded', ready, 20);
  check('the imported save is the one played', d.level === 51 && d.gold === 99999, `level ${d.level} gold ${d.gold}`);
  check('the imported army stands on the board', d.board.filter(u => u.side === 'Player').length === 15);
  // Started by a touch on a screen held sideways: the portrait game stands letterboxed in it.
  // (The viewport keeps its desktop kind: a change to a phone's would reload the page.)
  await page.setViewport({ width: 844, height: 390 });
  await tap('btnPlay', true);
  d = await until('a tap in the landscape letterbox starts the imported army', d => d.state === 'Playing' || d.state === 'Win' || d.state === 'Lose', 5);
  await page.setViewport({ width: 450, height: 860 });
  await new Promise(r => setTimeout(r, 3000));
  await (await page.$('#game')).screenshot({ path: path.join(work, 'battle.png') });
  const { frameMs: frames, drawMs: draws } = await page.evaluate(() => window.mergefront.dump());
  const rows = await page.evaluate(() => document.getElementById('game').height);
  if (frames) console.log(`figure: battle frames (${d.board.length} units, canvas ${rows} rows) average ${frames.avg} ms, slowest ${frames.max} ms (budget 16.7); drawing ${draws.avg} ms of them`);

  // Another tab in front: the game holds still and its sound stops; back in front, both go on.
  const audioStates = () => page.evaluate(() => window.mfAudio.contexts.map(c => c.state).join());
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
  await page.waitForFunction(() => window.mfAudio.contexts.every(c => c.state === 'suspended'), { timeout: 3000 }).catch(() => {});
  const hidden = await dump();
  await new Promise(r => setTimeout(r, 1000));
  const later = await dump();
  const hiddenAudio = await audioStates();
  check('a hidden tab holds the game and stops its sound',
        later.frame === hidden.frame && later.time === hidden.time && hiddenAudio === 'suspended',
        `frame ${hidden.frame} -> ${later.frame}, time ${hidden.time} -> ${later.time}, sound ${hiddenAudio}`);
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => window.mfAudio.contexts.every(c => c.state === 'running'), { timeout: 3000 }).catch(() => {});
  d = await until('the game goes on once its tab is shown again', d => d.frame > later.frame + 10, 5);
  check('the shown tab plays its sound again', await audioStates() === 'running', await audioStates());
} catch (e) {
  check('the page test ran to its end', false, String(e && e.stack || e));
} finally {
  clearTimeout(deadline);
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
