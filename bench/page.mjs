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
console.log(`installable page (index, core script and module, manifest, worker, tab icon): ${kb(siteBytes)} gzipped`);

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

// Milliseconds from the start of navigation until 475 is shown for 5000
// typed and Enter pressed as soon as the salary field has the focus.
async function answered(url) {
    const page = await browser.newPage();
    // The moment the answer is written, seen from inside the page.
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('DOMContentLoaded', () => {
            const status = document.getElementById('WindowStatus');
            new MutationObserver(() => {
                if (status.textContent === '475') window.answeredAt ??= performance.now();
            }).observe(status, {childList: true, characterData: true, subtree: true});
        });
    });
    const navigation = page.goto(url, {waitUntil: 'load'});
    // Polled from here while the page loads: the old document's context may
    // go away under a poll, which is then made again.
    for (;;) {
        const focused = await page.evaluate(() => document.activeElement?.id).catch(() => undefined);
        if (focused === 'Edit1') break;
        await new Promise((resolve) => setTimeout(resolve, 2));
    }
    await page.keyboard.type('5000');
    await page.keyboard.press('Enter');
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
        if (what === 'fromDisk') runs.fromDisk.push(await answered(fileUrl('tax-calculator.html')));
        if (what === 'served') runs.served.push(await answered(site.url));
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
