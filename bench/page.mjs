// The page's weight and start: how many bytes it transfers (gzipped, as a
// web host sends it) and the time from navigation to a ready salary field,
// beside a static page with the same markup and no core, in the same run.
//
//   node bench/page.mjs [PAGE_DIR]     (default build-wasm/web; run scripts/web.sh or the wasm build first)
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';

const require = createRequire(path.resolve('web/package.json'));
const puppeteer = require('puppeteer-core');

const pageDir = process.argv[2] ?? 'build-wasm/web';
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';

const single = path.join(pageDir, 'tax-calculator.html');
const site = path.join(pageDir, 'site');
const siteBytes = fs.readdirSync(site).filter((f) => !f.startsWith('icon-') || f === 'icon-48.png')
    .reduce((sum, f) => sum + gzipped(path.join(site, f)), 0);
console.log(`self-contained page: ${kb(fs.statSync(single).size)}, ${kb(gzipped(single))} gzipped`);
console.log(`installable page (index, manifest, worker, tab icon): ${kb(siteBytes)} gzipped`);
console.log(`markup alone: ${kb(gzipped(path.join(pageDir, 'markup-only.html')))} gzipped`);

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
});
// Median milliseconds from navigation to the moment the field can take a
// salary: the core loaded and the field focused, or (for the markup alone)
// the document parsed.
async function startTime(file, ready) {
    const times = [];
    for (let i = 0; i < 21; ++i) {
        const page = await browser.newPage();
        await page.goto(pathToFileURL(file).href);
        times.push(await page.evaluate(ready));
        await page.close();
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
}
const withCore = await startTime(single, () => new Promise((resolve) => {
    const done = () => resolve(performance.getEntriesByName('tax-ready')[0].startTime);
    if (performance.getEntriesByName('tax-ready').length) done();
    else new PerformanceObserver(done).observe({entryTypes: ['mark']});
}));
const markupOnly = await startTime(path.join(pageDir, 'markup-only.html'),
    () => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd);
console.log(`navigation to a ready field: ${withCore.toFixed(1)} ms; markup alone ${markupOnly.toFixed(1)} ms; ` +
            `ratio ${(withCore / markupOnly).toFixed(2)} (median of 21, one browser)`);
await browser.close();
