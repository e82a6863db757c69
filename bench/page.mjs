// The page's weight (gzipped, as a web host sends it) and its start,
// measured side by side in one run: the time until the salary field, with 5000 typed and Enter pressed as soon as the field has
// the focus, shows the tax 475, against the first paint of the same markup
// without the core (markup-only.html), alternating, from disk; the same on
// the served site; then Lighthouse's mobile performance score of the served
// site. Medians, as the machine's speed drifts.
//
//   node bench/page.mjs [ROUNDS]     (default 15; after the wasm build and
//                                      npm ci in web/)
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const fromWeb = createRequire(path.join(root, 'web/package.json'));
const puppeteer = fromWeb('puppeteer-core');
const {default: lighthouse} = await import(pathToFileURL(fromWeb.resolve('lighthouse')).href);
const {serveSite} = await import(pathToFileURL(path.join(root, 'web/tests/site_server.mjs')).href);

const rounds = Number(process.argv[2] ?? 15);
const pageDir = process.env.TAX_PAGE_DIR ?? path.join(root, 'build-wasm/web');
const fileUrl = (name) => pathToFileURL(path.join(pageDir, name)).href;

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const single = path.join(pageDir, 'tax-calculator.html');
const siteDir = path.join(pageDir, 'site');
const siteBytes = fs.readdirSync(siteDir).filter((f) => !f.startsWith('icon-') || f === 'icon-48.png')
    .reduce((sum, f) => sum + gzipped(path.join(siteDir, f)), 0);
console.log(`self-contained page: ${kb(fs.statSync(single).size)}, ${kb(gzipped(single))} gzipped`);
console.log(`installable page (index with the core's script, its module, manifest, worker, tab icon): ${kb(siteBytes)} gzipped`);

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-dev-shm-usage'],
});
const site = await serveSite(path.join(pageDir, 'site'));

// Milliseconds from the start of navigation to the first paint.
async function firstPaint(url) {
    const page = await browser.newPage();
    await page.goto(url, {waitUntil: 'load'});
    const ms = await page.evaluate(() => new Promise((resolve) => {
        const find = () => performance.getEntriesByName('first-paint')[0];
        if (find()) return resolve(find().startTime);
        new PerformanceObserver(() => find() && resolve(find().startTime)).observe({type: 'paint', buffered: true});
    }));
    await page.close();
    return ms;
}

// The keys of 5000 and Enter, as the browser's input takes them.
const digitKeys = (digit) => {
    const key = {key: digit, code: `Digit${digit}`, windowsVirtualKeyCode: digit.charCodeAt(0)};
    return [{type: 'keyDown', text: digit, unmodifiedText: digit, ...key}, {type: 'keyUp', ...key}];
};
const enterKey = {key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13};
const keys = [...[...'5000'].flatMap(digitKeys), {type: 'keyDown', text: '\r', unmodifiedText: '\r', ...enterKey},
              {type: 'keyUp', ...enterKey}];

// Milliseconds from the start of navigation until 475 is shown for 5000
// typed and Enter pressed as soon as the salary field has the focus: the
// page tells the harness when it gives the field the focus, and the keys go
// out back to back, as a fast typist's, not each waiting for the last to be
// acknowledged (those round trips are the harness's time, not the page's).
async function answered(url) {
    const page = await browser.newPage();
    const input = await page.createCDPSession();
    let focused;
    const hasFocus = new Promise((resolve) => { focused = resolve; });
    await page.exposeFunction('benchSalaryFocused', () => focused());
    // The moment the answer is written, seen from inside the page.
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('focusin', (event) => {
            if (event.target.id === 'Edit1') window.benchSalaryFocused();
        });
        // Watched from the start of parsing: the answer may come before the
        // rest of the page is read.
        const watch = (status) => new MutationObserver(() => {
            if (status.textContent === '475') window.answeredAt ??= performance.now();
        }).observe(status, {childList: true, characterData: true, subtree: true});
        const parsing = new MutationObserver(() => {
            const status = document.getElementById('WindowStatus');
            if (!status) return;
            parsing.disconnect();
            watch(status);
        });
        parsing.observe(document, {childList: true, subtree: true});
    });
    const navigation = page.goto(url, {waitUntil: 'load'});
    await hasFocus;
    await Promise.all(keys.map((event) => input.send('Input.dispatchKeyEvent', event)));
    const ms = await page.waitForFunction(() => window.answeredAt, {polling: 'raf'}).then((h) => h.jsonValue());
    await navigation;
    await page.close();
    return ms;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const runs = {staticPaint: [], fromDisk: [], served: []};
for (let i = 0; i < rounds; ++i) {
    // Alternating which goes first.
    const order = i % 2 === 0 ? ['staticPaint', 'fromDisk', 'served'] : ['served', 'fromDisk', 'staticPaint'];
    for (const what of order) {
        if (what === 'staticPaint') runs.staticPaint.push(await firstPaint(fileUrl('markup-only.html')));
        if (what === 'fromDisk') runs.fromDisk.push(await answered(fileUrl('tax-calculator.html') + '#window'));
        if (what === 'served') runs.served.push(await answered(site.url + '#window'));
    }
}
const paint = median(runs.staticPaint);
console.log(`first paint of the markup alone:        ${paint.toFixed(0)} ms (median of ${rounds})`);
for (const [what, label] of [['fromDisk', 'from disk'], ['served', 'served']]) {
    const ms = median(runs[what]);
    console.log(`475 shown for 5000 + Enter, ${label.padEnd(10)} ${ms.toFixed(0)} ms, ${(ms / paint).toFixed(2)}x`);
}

const port = Number(new URL(browser.wsEndpoint()).port);
const scores = [];
const blocking = [];
for (let i = 0; i < 3; ++i) {
    const {lhr} = await lighthouse(site.url, {port, onlyCategories: ['performance'], logLevel: 'error', output: 'json'});
    scores.push(lhr.categories.performance.score * 100);
    blocking.push(lhr.audits['total-blocking-time'].numericValue);
}
console.log(`Lighthouse mobile performance, served: ${median(scores)} (of ${scores.join(', ')}), ` +
            `total blocking time ${median(blocking).toFixed(0)} ms`);

await browser.close();
await site.close();
