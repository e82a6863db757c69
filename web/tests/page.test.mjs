// The page in a real browser: Debian's headless Chromium driven by
// puppeteer-core with real key and mouse events, controls found as a screen
// reader finds them. TAX_PAGE_DIR names the folder the wasm build made
// (tax-calculator.html and site/).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import puppeteer from 'puppeteer-core';

import {serveSite} from './site_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.TAX_PAGE_DIR ?? path.join(here, '../../build-wasm/web');
// The page opens on today's law; the window is one link away.
const fileUrl = pathToFileURL(path.join(pageDir, 'tax-calculator.html')).href;
const pageUrl = `${fileUrl}#window`;
const description = fs.readFileSync(path.join(here, '../../ui/Tax_Unit.ui'), 'utf8');

const chromiumArgs = ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'];
const launch = (language = 'en-US') => puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [...chromiumArgs, `--lang=${language}`, `--accept-lang=${language}`],
    env: {...process.env, LANGUAGE: language, LANG: `${language.replace('-', '_')}.UTF-8`},
});

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A fresh page, loaded from disk, with the core ready.
async function openPage(b = browser, url = pageUrl) {
    const page = await b.newPage();
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    return page;
}

const focusedId = (page) => page.evaluate(() => document.activeElement.id);
const valueOf = (page, id) => page.$eval(`#${id}`, (e) => e.value);
const selection = (page, id) => page.$eval(`#${id}`, (e) => [e.selectionStart, e.selectionEnd, e.value.length]);

// Types into the focused field after putting text there as a user would:
// the whole text selected, then typed over.
async function enter(page, id, text) {
    await page.focus(`#${id}`);
    await page.$eval(`#${id}`, (e) => e.select());
    await page.keyboard.type(text);
}

async function press(page, key, modifier) {
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    if (modifier) await page.keyboard.up(modifier);
}

describe('start', () => {
    it('has the focus in the salary field with the prompt selected', async () => {
        const page = await openPage();
        assert.equal(await focusedId(page), 'Edit1');
        const [start, end, length] = await selection(page, 'Edit1');
        assert.deepEqual([start, end], [0, length]);
        // So typing replaces the prompt.
        await page.keyboard.type('5000');
        await press(page, 'Enter');
        assert.equal(await valueOf(page, 'Edit3'), '475');
        await page.close();
    });

    it('carries the caption as the title', async () => {
        const page = await openPage();
        // With its trailing blank, which a browser's tab leaves out.
        assert.equal(await page.$eval('title', (t) => t.textContent), '澄岚个人所得税计算器 Ver1.0 ');
        await page.close();
    });
});

describe('keys', () => {
    it('Tab and Shift+Tab cycle salary, base, tax, calculate, exit, and the links beside the window', async () => {
        const page = await openPage();
        const seen = [];
        const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('href'));
        for (let i = 0; i < 8; ++i) {
            await press(page, 'Tab');
            seen.push(await focused());
        }
        assert.deepEqual(seen, ['Edit2', 'Edit3', 'Button1', 'Button2', 'ToWindow', 'ToYear', 'WindowNoteLink', 'Edit1']);
        await press(page, 'Tab', 'Shift');
        assert.equal(await focused(), 'WindowNoteLink');
        await press(page, 'Tab', 'Shift');
        await press(page, 'Tab', 'Shift');
        await press(page, 'Tab', 'Shift');
        assert.equal(await focusedId(page), 'Button2');
        // A link reached by the keyboard opens the other view.
        for (let i = 0; i < 2; ++i) await press(page, 'Tab');
        await press(page, 'Enter');
        await page.waitForFunction(() => !document.getElementById('Year').hidden);
        await page.close();
    });

    it('selects the whole text of an edit entered by the keyboard', async () => {
        const page = await openPage();
        await press(page, 'Tab');
        const [start, end, length] = await selection(page, 'Edit2');
        assert.deepEqual([start, end, length], [0, 4, 4]);
        // And shows where the keyboard is.
        assert.equal(await page.$eval('#Edit2', (e) => getComputedStyle(e).outlineStyle), 'solid');
        await page.close();
    });

    const arrows = [
        ['Button2', 'ArrowDown', 'Edit1'], ['Button2', 'ArrowRight', 'Edit1'], ['Button1', 'ArrowUp', 'Edit3'],
        ['Button1', 'ArrowLeft', 'Edit3'], ['Button1', 'ArrowRight', 'Button2'], ['Edit2', 'ArrowDown', 'Edit2'],
    ];
    for (const [from, key, to] of arrows) {
        it(`${key} on ${from} goes to ${to}`, async () => {
            const page = await openPage();
            await page.focus(`#${from}`);
            await press(page, key);
            assert.equal(await focusedId(page), to);
            await page.close();
        });
    }

    const enters = [
        ['Edit1', undefined, true], ['Edit2', undefined, true], ['Edit3', undefined, true], ['Button1', undefined, true],
        ['Edit1', 'Shift', false], ['Edit1', 'Control', false], ['Edit1', 'Alt', false], ['Button1', 'Shift', false],
    ];
    for (const [from, modifier, calculates] of enters) {
        it(`${modifier ? modifier + '+' : ''}Enter on ${from} ${calculates ? 'calculates' : 'does nothing'}`, async () => {
            const page = await openPage();
            await enter(page, 'Edit1', '8888.88');
            await page.focus(`#${from}`);
            await press(page, 'Enter', modifier);
            assert.equal(await valueOf(page, 'Edit3'), calculates ? '1202.776' : '本月应缴税款为');
            await page.close();
        });
    }

    it('Escape does nothing', async () => {
        const page = await openPage();
        await enter(page, 'Edit1', '5000');
        await press(page, 'Escape');
        assert.equal(await valueOf(page, 'Edit1'), '5000');
        assert.equal(await page.$eval('body', (b) => b.classList.contains('closed')), false);
        await page.close();
    });

    it('Enter on the exit button closes the page', async () => {
        const page = await openPage();
        await page.focus('#Button2');
        await press(page, 'Enter');
        assert.equal(await page.$eval('#Form1', (f) => getComputedStyle(f).display), 'none');
        assert.equal(await page.$eval('#Closed', (p) => p.hidden), false);
        // Said in the page's language, with the way on to today's law.
        assert.equal(await page.$eval('#Closed h1', (h) => h.textContent), '计算器已关闭。');
        assert.equal(await page.$eval('#Closed', (p) => p.closest('[lang]').lang), 'zh-CN');
        // Its link opens the window again, as a program is started again.
        await page.click('#ToWindow');
        await page.waitForFunction(() => !document.querySelector('#Form1').hidden);
        assert.equal(await page.$eval('#Closed', (p) => p.hidden), true);
        await enter(page, 'Edit1', '5000');
        await press(page, 'Enter');
        assert.equal(await valueOf(page, 'Edit3'), '475');
        await page.close();
    });
});

describe('mouse', () => {
    it('a click into the salary field empties it, every time', async () => {
        const page = await openPage();
        await page.click('#Edit1');
        assert.equal(await valueOf(page, 'Edit1'), '');
        await page.keyboard.type('5000');
        await page.click('#Edit1');
        assert.equal(await valueOf(page, 'Edit1'), '');
        await page.close();
    });

    // Keys that come before the browser runs its timers (a fast typist, a
    // loaded machine): the page's timers are held until the keys are done.
    it('a click into the focused salary field leaves Tab to select the base, however soon it comes', async () => {
        const page = await openPage();
        await page.click('#Edit1');
        await page.evaluate(() => {
            window.heldTimers = [];
            window.keptSetTimeout = window.setTimeout;
            window.setTimeout = (callback) => window.heldTimers.push(callback);
        });
        for (let i = 0; i < 3; ++i) {
            await page.click('#Edit1');
            await page.keyboard.type('1500');
            await press(page, 'Tab');
            assert.deepEqual(await selection(page, 'Edit2'), [0, 4, 4]);
            await page.keyboard.type('1000');
            await press(page, 'Enter');
            assert.equal(await valueOf(page, 'Edit3'), '25');
            await press(page, 'Tab', 'Shift');
            assert.equal(await focusedId(page), 'Edit1');
        }
        await page.evaluate(() => {
            window.setTimeout = window.keptSetTimeout;
            for (const callback of window.heldTimers) callback();
        });
        await page.close();
    });

    it('a click on a label does nothing, and Tab after it still selects', async () => {
        const page = await openPage();
        await page.click('#Label2');
        assert.equal(await valueOf(page, 'Edit1'), '请输入当月薪金');
        assert.equal(await focusedId(page), 'Edit1');
        await press(page, 'Tab');
        assert.deepEqual(await selection(page, 'Edit2'), [0, 4, 4]);
        await page.close();
    });

    it('a click into the base or the tax field only places the caret', async () => {
        const page = await openPage();
        for (const id of ['Edit2', 'Edit3']) {
            const before = await valueOf(page, id);
            await page.click(`#${id}`);
            assert.equal(await valueOf(page, id), before);
            const [start, end] = await selection(page, id);
            assert.equal(start, end);
        }
        await page.close();
    });

    it('clicks the buttons, and shows a hand over them', async () => {
        const page = await openPage();
        await enter(page, 'Edit1', '101000.01');
        await page.click('#Button1');
        assert.equal(await valueOf(page, 'Edit3'), '29625.0045');
        for (const id of ['Button1', 'Button2']) {
            assert.equal(await page.$eval(`#${id}`, (b) => getComputedStyle(b).cursor), 'pointer');
        }
        assert.equal(await page.$eval('#Edit1', (e) => getComputedStyle(e).cursor), 'text');
        await page.click('#Button2');
        assert.equal(await page.$eval('body', (b) => b.classList.contains('closed')), true);
        await page.close();
    });
});

describe('error box', () => {
    it('keeps the keyboard on OK after a click on its text or beside it', async () => {
        const page = await openPage();
        // Escape in the box is its OK, as in the desktop program's box; the
        // window itself ignores Escape.
        for (const [target, key] of [['#ErrorText', 'Enter'], ['#ErrorBox', ' '], ['#ErrorCaption', 'Tab'],
                                     ['#ErrorText', 'Escape']]) {
            await enter(page, 'Edit1', 'abc');
            await press(page, 'Enter');
            await page.click(target);
            assert.equal(await focusedId(page), 'ErrorOk', `after a click on ${target}`);
            await press(page, key);
            if (key === 'Tab') {
                // Tab stays in the box; Enter then closes it.
                assert.equal(await focusedId(page), 'ErrorOk');
                await press(page, 'Enter');
            }
            assert.equal(await page.$eval('#ErrorBox', (d) => d.open), false, `${key} after a click on ${target}`);
        }
        await page.close();
    });

    it('shows the stop sign, draws OK\'s focus rectangle inside it, and has a legible caption', async () => {
        const page = await openPage();
        await enter(page, 'Edit1', 'abc');
        await press(page, 'Enter');
        assert.ok(await page.$('#ErrorBox svg.icon'));
        assert.equal(await page.$eval('#ErrorOk', (b) => getComputedStyle(b).position), 'relative');
        // White on the caption's blue: at least 4.5 : 1.
        const ratio = await page.$eval('#ErrorCaption', (e) => {
            const channels = (c) => c.match(/\d+/g).slice(0, 3).map(Number).map((v) => {
                const x = v / 255;
                return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4;
            });
            const luminance = (c) => {
                const [r, g, b] = channels(c);
                return 0.2126 * r + 0.7152 * g + 0.0722 * b;
            };
            const style = getComputedStyle(e);
            const [a, b] = [luminance(style.color), luminance(style.backgroundColor)].sort((x, y) => y - x);
            return (a + 0.05) / (b + 0.05);
        });
        assert.ok(ratio >= 4.5, `contrast ${ratio}`);
        await page.close();
    });

    it('shows the message with its full stop, keeps the tax field, and gives the focus back', async () => {
        const page = await openPage();
        await enter(page, 'Edit1', 'abc');
        await press(page, 'Enter');
        const box = await page.$eval('#ErrorBox', (d) => [d.open, d.getAttribute('role'), document.activeElement.id]);
        assert.deepEqual(box, [true, 'alertdialog', 'ErrorOk']);
        assert.equal(await page.$eval('#ErrorText', (p) => p.textContent), "'abc' is not a valid floating point value.");
        assert.equal(await page.$eval('#ErrorCaption', (p) => p.textContent), 'Tax_project');
        assert.equal(await valueOf(page, 'Edit3'), '本月应缴税款为');
        await press(page, 'Enter');
        assert.equal(await page.$eval('#ErrorBox', (d) => d.open), false);
        assert.equal(await focusedId(page), 'Edit1');
        assert.equal(await valueOf(page, 'Edit1'), 'abc');
        await page.close();
    });

    const failures = [
        ['', '1000', "'' is not a valid floating point value."],
        ['1e309', 'abc', 'Floating point overflow.'],
        ['3000', '1000.5', "'1000.5' is not a valid integer value."],
    ];
    for (const [salary, base, message] of failures) {
        it(`says ${message}`, async () => {
            const page = await openPage();
            await enter(page, 'Edit1', salary);
            if (salary === '') await page.$eval('#Edit1', (e) => { e.value = ''; });
            await enter(page, 'Edit2', base);
            await page.click('#Button1');
            assert.equal(await page.$eval('#ErrorText', (p) => p.textContent), message);
            await press(page, 'Escape');
            assert.equal(await page.$eval('#ErrorBox', (d) => d.open), false);
            await page.close();
        });
    }
});

describe('decimal separator', () => {
    it('follows the browser language, and reads it again when it changes', async () => {
        const german = await launch('de-DE');
        try {
            const page = await openPage(german);
            await enter(page, 'Edit1', '1500,5');
            await press(page, 'Enter');
            assert.equal(await valueOf(page, 'Edit3'), '25,05');
            // The language changes to one with a point; then to one whose
            // separator (Arabic's U+066B) is outside ASCII, which the core
            // does not read: the point.
            for (const language of ['en-GB', 'ar-EG']) {
                await page.evaluate((tag) => {
                    Object.defineProperty(navigator, 'language', {get: () => tag, configurable: true});
                    window.dispatchEvent(new Event('languagechange'));
                }, language);
                await enter(page, 'Edit1', '1500.5');
                await press(page, 'Enter');
                assert.equal(await valueOf(page, 'Edit3'), '25.05', language);
                assert.equal(await page.$eval('#ErrorBox', (d) => d.open), false, language);
            }
        } finally {
            await german.close();
        }
    });
});

describe('decimal separator before the language is known', () => {
    // The language's separator comes from a worker after the page has
    // loaded; here its answer is held back until the test lets it through.
    async function openWithSeparatorHeld(b) {
        const page = await b.newPage();
        await page.evaluateOnNewDocument(() => {
            const held = new Promise((resolve) => { window.releaseSeparator = resolve; });
            window.Worker = class extends window.Worker {
                set onmessage(handler) {
                    super.onmessage = (event) => held.then(() => handler(event));
                }
            };
        });
        await page.goto(pageUrl);
        await page.waitForFunction(() => document.readyState === 'complete');
        return page;
    }
    const release = (page) => page.evaluate(() => window.releaseSeparator());
    const ready = (page) => page.$eval('body', (b) => b.dataset.ready === 'true');

    it('answers at once what every separator answers alike, and waits with the rest', async () => {
        const german = await launch('de-DE');
        try {
            // Digits alone and a tax without decimals: at once.
            const page = await openWithSeparatorHeld(german);
            await enter(page, 'Edit1', '5000');
            await press(page, 'Enter');
            await page.waitForFunction(() => document.querySelector('#Edit3').value === '475');
            assert.equal(await ready(page), false);
            // A decimal typed, or a tax with decimals, waits for the
            // language's separator: a comma here.
            for (const [salary, tax] of [['1500,5', '25,05'], ['1501', '25,1'], ['1500.5', null]]) {
                const held = await openWithSeparatorHeld(german);
                await enter(held, 'Edit1', salary);
                await press(held, 'Enter');
                // The page has taken the calculation and holds it.
                await held.waitForSelector('body[data-waiting="separator"]');
                assert.equal(await valueOf(held, 'Edit3'), '本月应缴税款为', salary);
                assert.equal(await held.$eval('#ErrorBox', (d) => d.open), false, salary);
                await release(held);
                if (tax) {
                    await held.waitForFunction((t) => document.querySelector('#Edit3').value === t, {}, tax);
                } else {
                    // The point is no separator in German: the window's failure.
                    await held.waitForSelector('#ErrorBox[open]');
                    assert.equal(await valueOf(held, 'Edit3'), '本月应缴税款为');
                }
                await held.close();
            }
            await page.close();
        } finally {
            await german.close();
        }
    });
});

describe('layout', () => {
    it('puts every control where the window description does', async () => {
        const page = await openPage();
        const mismatches = await page.evaluate((ui) => {
            const doc = new DOMParser().parseFromString(ui, 'application/xml');
            const form = document.getElementById('Form1').getBoundingClientRect();
            const out = [];
            const rect = (w) => {
                const r = [...w.children].find((c) => c.tagName === 'property' && c.getAttribute('name') === 'geometry')
                    .querySelector('rect');
                return ['x', 'y', 'width', 'height'].map((k) => Number(r.querySelector(k).textContent));
            };
            const [, , formWidth, formHeight] = rect(doc.querySelector('ui > widget'));
            if (form.width !== formWidth || form.height !== formHeight) out.push(['Form1', form.width, form.height]);
            for (const w of doc.querySelectorAll('ui > widget widget')) {
                let [x, y, width, height] = rect(w);
                const parent = w.parentElement.closest('widget');
                if (parent.getAttribute('class') !== 'TForm1') {
                    const [px, py] = rect(parent);
                    x += px;
                    y += py;
                }
                const element = document.getElementById(w.getAttribute('name'));
                const r = element.getBoundingClientRect();
                const got = [r.left - form.left, r.top - form.top, r.width, r.height];
                // A label without a fixed box grows with its text.
                const auto = element.classList.contains('auto');
                const want = [x, y, width, height];
                if (got.some((v, i) => (auto && i === 2 ? false : Math.round(v) !== want[i]))) {
                    out.push([w.getAttribute('name'), got, want]);
                }
            }
            return out;
        }, description);
        assert.deepEqual(mismatches, []);
        await page.close();
    });
});

describe('accessibility', () => {
    it('names every field by its label and the buttons as buttons', async () => {
        const page = await openPage();
        const tree = await page.accessibility.snapshot({interestingOnly: true});
        const nodes = [];
        const walk = (node) => { nodes.push([node.role, node.name]); (node.children ?? []).forEach(walk); };
        walk(tree);
        for (const expected of [['textbox', '薪金'], ['textbox', '基数'], ['textbox', '税款'], ['button', '计算'],
                                ['button', '退出'], ['image', 'Chenglan Studio logo']]) {
            assert.ok(nodes.some(([role, name]) => role === expected[0] && name === expected[1]),
                      `${expected} in ${JSON.stringify(nodes)}`);
        }
        await page.close();
    });

    it('the error box is an alert dialog with the focus', async () => {
        const page = await openPage();
        await enter(page, 'Edit1', 'x');
        await press(page, 'Enter');
        const tree = await page.accessibility.snapshot();
        const find = (node) => node.role === 'alertdialog' ? node : (node.children ?? []).map(find).find(Boolean);
        const dialog = find(tree);
        assert.ok(dialog, JSON.stringify(tree));
        assert.equal(dialog.name, 'Tax_project');
        const focused = await page.evaluate(() => document.activeElement.closest('[role=alertdialog]')?.id);
        assert.equal(focused, 'ErrorBox');
        await page.close();
    });
});

describe('offline', () => {
    it('replaces an installed version with a new one served with old timestamps', async () => {
        // Two builds on one host, every file but the new worker dated long
        // ago, as a copy that keeps old times would serve them: the
        // browser's HTTP cache then takes the first build's files for fresh.
        const site = path.join(pageDir, 'site');
        const second = fs.mkdtempSync(path.join(fs.realpathSync(process.env.TMPDIR ?? '/tmp'), 'tax-site-'));
        for (const name of fs.readdirSync(site)) fs.copyFileSync(path.join(site, name), path.join(second, name));
        const index = fs.readFileSync(path.join(second, 'index.html'), 'utf8');
        fs.writeFileSync(path.join(second, 'index.html'), index.replace('<meta name="description" content="', '<meta name="description" content="v2 '));
        const worker = fs.readFileSync(path.join(second, 'sw.js'), 'utf8');
        fs.writeFileSync(path.join(second, 'sw.js'), worker.replace(/tax-calculator-[0-9a-f]+/, 'tax-calculator-second'));
        let root = site;
        const oldDate = 'Mon, 01 Jan 2024 00:00:00 GMT';
        const newDate = new Date().toUTCString();
        const types = {'.html': 'text/html', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
                       '.png': 'image/png', '.wasm': 'application/wasm'};
        const server = http.createServer((request, response) => {
            const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
            const file = path.join(root, path.normalize(name));
            if (!fs.existsSync(file)) {
                response.writeHead(404).end();
                return;
            }
            const date = root === second && name === 'sw.js' ? newDate : oldDate;
            if (request.headers['if-modified-since'] === date) {
                response.writeHead(304).end();
                return;
            }
            response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                                     'Last-Modified': date});
            fs.createReadStream(file).pipe(response);
        });
        await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
        const url = `http://127.0.0.1:${server.address().port}/`;
        const description = (page) => page.$eval('meta[name=description]', (m) => m.content.slice(0, 3));
        try {
            const page = await openPage(browser, url);
            await page.evaluate(() => navigator.serviceWorker.ready);
            assert.notEqual(await description(page), 'v2 ');
            root = second;
            await page.evaluate(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                const changed = new Promise((resolve, reject) => {
                    navigator.serviceWorker.addEventListener('controllerchange', resolve);
                    setTimeout(() => reject(new Error('no new worker took over')), 20000);
                });
                await registration.update();
                await changed;
            });
            await page.reload();
            await page.waitForSelector('body[data-ready="true"]');
            assert.equal(await description(page), 'v2 ');
            await page.close();
        } finally {
            await new Promise((resolve) => server.close(resolve));
            fs.rmSync(second, {recursive: true, force: true});
        }
    });

    it('still works from a host that sends the module with the wrong type', async () => {
        const server = await serveSite(path.join(pageDir, 'site'), {'.wasm': 'application/octet-stream'});
        try {
            const page = await browser.newPage();
            const said = [];
            page.on('console', (message) => said.push(message.text()));
            await page.goto(`${server.url}#window`);
            await page.waitForSelector('body[data-ready="true"]');
            await enter(page, 'Edit1', '5000');
            await press(page, 'Enter');
            assert.equal(await valueOf(page, 'Edit3'), '475');
            // Compiled after it came, and said so.
            assert.ok(said.some((text) => text.includes('taxlaw-core.wasm: not compiled while it streamed in')), said.join('\n'));
            await page.close();
        } finally {
            await server.close();
        }
    });

    it('works offline once installed from a web host', async () => {
        const server = await serveSite(path.join(pageDir, 'site'));
        const {url, asked} = server;
        try {
            const page = await browser.newPage();
            const said = [];
            page.on('console', (message) => said.push(message.text()));
            await page.goto(url);
            await page.waitForSelector('body[data-ready="true"]');
            // The law's module is a file of its own, compiled as it streams
            // in (the page says so when it has to fall back); the
            // calculator's, small, is inside the page.
            assert.ok(asked.includes('/taxlaw-core.wasm'), asked.join(' '));
            assert.ok(!asked.includes('/tax-core.wasm'), asked.join(' '));
            assert.deepEqual(said.filter((text) => /wasm|WebAssembly/.test(text)), []);
            // The page puts its worker in itself.
            await page.evaluate(() => navigator.serviceWorker.ready);
            // Installable as an app: an id, a description, and icons of 192
            // and 512 pixels, one of them for masks.
            const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
            assert.ok(manifest.id && manifest.description && manifest.theme_color);
            for (const size of ['192x192', '512x512']) assert.ok(manifest.icons.some((i) => i.sizes === size), size);
            assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
            assert.ok(await page.$('meta[name=theme-color]'));
            await server.close();
            await page.setOfflineMode(true);
            await page.reload();
            await page.waitForSelector('body[data-ready="true"]');
            // The installed app opens on today's law, offline too.
            assert.equal(await page.$eval('#Year', (e) => e.hidden), false);
            await page.click('#YearSalary');
            await page.keyboard.type('10000');
            await page.click('#YearCompute');
            await page.waitForSelector('#YearResult:not([hidden])');
            // And the window, one link away.
            await page.click('#ToWindow');
            await page.waitForFunction(() => !document.querySelector('#Form1').hidden);
            await enter(page, 'Edit1', '5000');
            await press(page, 'Enter');
            assert.equal(await valueOf(page, 'Edit3'), '475');
            // Any address of the site is the page, offline as well; the
            // page was fetched under one address only.
            for (const address of ['index.html', 'no/such/page']) {
                await page.goto(url + address);
                await page.waitForSelector('body[data-ready="true"]');
            }
            assert.deepEqual(asked.filter((a) => a.endsWith('index.html')), []);
            await page.close();
        } finally {
            server.close();
        }
    });
});

describe('for every user', () => {
    it('cuts no text when a reader spaces it wider', async () => {
        const page = await openPage();
        // The spacing WCAG 1.4.12 asks a page to bear.
        await page.addStyleTag({content: '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
                                          'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }'});
        const cut = await page.$$eval('#Form1 .label, #Form1 .caption', (labels) => labels.filter((label) => {
            // Text is cut where the label or anything around it clips it.
            for (let e = label; e && e !== document.body; e = e.parentElement) {
                const style = getComputedStyle(e);
                if (style.overflow !== 'visible' && (e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight)) return true;
            }
            return false;
        }).map((label) => label.textContent));
        assert.deepEqual(cut, []);
        await page.close();
    });

    it('attaches its handlers before the core, and follows its rules on a slow processor', async () => {
        // The browser may paint the window while it reads the page: the
        // first script after the window's markup is the behaviour's (the
        // core is made in the head, its module compiled on other threads).
        const first = await openPage();
        const order = await first.evaluate(() => [...document.body.querySelectorAll('script')].map((script) =>
            (script.text.includes('data-onclick') ? 'behaviour' : 'other')));
        assert.equal(order[0], 'behaviour', order.join());
        await first.close();
        // A click in the salary field as soon as it shows, 5000 and Enter,
        // with the processor six times slower: the click empties the prompt
        // and the Enter waits for the core.
        for (let run = 0; run < 3; ++run) {
            const page = await browser.newPage();
            await page.emulateCPUThrottling(6);
            const loaded = page.goto(pageUrl, {waitUntil: 'load'});
            let edit = null;
            while (!edit) {
                try {
                    edit = await page.$('#Edit1');
                } catch {
                    // The page is still arriving.
                }
            }
            await edit.click();
            await page.keyboard.type('5000');
            await press(page, 'Enter');
            await loaded;
            await page.waitForFunction(() => document.querySelector('#Edit3').value === '475', {timeout: 20000});
            assert.equal(await valueOf(page, 'Edit1'), '5000');
            await page.close();
        }
    });

    it('leaves Enter to an input method that is composing', async () => {
        const page = await openPage();
        await enter(page, 'Edit1', '5000');
        await page.$eval('#Edit1', (e) => e.dispatchEvent(new KeyboardEvent('keydown', {
            key: 'Enter', keyCode: 229, isComposing: true, bubbles: true, cancelable: true})));
        assert.equal(await valueOf(page, 'Edit3'), '本月应缴税款为');
        assert.equal(await page.$eval('#ErrorBox', (d) => d.open), false);
        await press(page, 'Enter');
        assert.equal(await valueOf(page, 'Edit3'), '475');
        await page.close();
    });

    it('announces the result, names its languages and describes itself', async () => {
        const page = await openPage();
        await enter(page, 'Edit1', '5000');
        await press(page, 'Enter');
        assert.equal(await page.$eval('#WindowStatus', (e) => [e.getAttribute('aria-live'), e.textContent].join(' ')),
                     'polite 475');
        // No positive tab index: the tab order is the elements' order and the window's own cycle.
        assert.deepEqual(await page.$$eval('[tabindex]', (all) => all.filter((e) => e.tabIndex > 0).map((e) => e.id)), []);
        for (const id of ['ErrorCaption', 'ErrorText', 'ErrorOk', 'GroupBox1Caption']) {
            assert.equal(await page.$eval(`#${id}`, (e) => e.lang), 'en', id);
        }
        assert.ok((await page.$eval('meta[name=description]', (m) => m.content)).length > 20);
        await page.close();
    });
});

// A phone as its browser shows a page: narrow, dense and touched.
const phones = [
    {name: '360 × 740', width: 360, height: 740},
    {name: '390 × 844', width: 390, height: 844},
];
async function openOnPhone(phone, url = pageUrl, b = browser) {
    const page = await b.newPage();
    await page.setViewport({width: phone.width, height: phone.height, deviceScaleFactor: 3, isMobile: true,
                            hasTouch: true});
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    return page;
}
const tap = async (page, id) => {
    const box = await (await page.$(`#${id}`)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
};

describe('the logo on dense screens', () => {
    // Drawn from the box's size and the screen's density, never from its
    // own last size: resizing again and again leaves it as it is.
    for (const ratio of [1.25, 1.5, 2]) {
        it(`stays 81 pixels wide in its 81 x 33 box, drawn at twice its pixels, at ${ratio} device pixels a pixel`, async () => {
            const page = await browser.newPage();
            await page.setViewport({width: 1280, height: 800, deviceScaleFactor: ratio});
            await page.goto(pageUrl);
            await page.waitForSelector('body[data-ready="true"]');
            const drawn = () => page.waitForFunction(() => {
                const img = document.querySelector('.image img');
                return img.complete && img.naturalWidth >= img.clientWidth * devicePixelRatio;
            });
            await drawn();
            for (const width of [1200, 1280, 1100, 1280, 1000, 1280, 1150, 1280]) {
                await page.setViewport({width, height: 800, deviceScaleFactor: ratio});
                await drawn();
                // Shown 81 wide in its box (which clips its last row, as the
                // window does), at twice its pixels either way.
                const seen = await page.$eval('.image img', (img) => ({
                    box: [img.parentElement.clientWidth, img.parentElement.clientHeight],
                    shown: img.clientWidth,
                    natural: img.naturalWidth,
                    enlarged: img.naturalHeight / img.clientHeight,
                }));
                assert.deepEqual(seen, {box: [81, 33], shown: 81, natural: 162, enlarged: 2}, `after a resize to ${width}`);
            }
            await page.close();
        });
    }
});

describe('on a phone', () => {
    for (const phone of phones) {
        it(`fills ${phone.name} with legible text, large targets, a number pad and a sharp logo`, async () => {
            const page = await openOnPhone(phone);
            await page.waitForFunction(() => document.querySelector('.image img').naturalWidth >=
                                             document.querySelector('.image img').clientWidth * devicePixelRatio);
            const seen = await page.evaluate(() => {
                const form = document.getElementById('Form1');
                const texts = [...form.querySelectorAll('.label, .caption, .edit, .button')];
                const targets = [...form.querySelectorAll('.edit, .button')];
                return {
                    width: form.getBoundingClientRect().width,
                    overflow: document.documentElement.scrollWidth - innerWidth,
                    small: texts.filter((e) => parseFloat(getComputedStyle(e).fontSize) < 16).map((e) => e.id || e.className),
                    low: targets.filter((e) => e.getBoundingClientRect().height < 44).map((e) => e.id),
                    pads: targets.filter((e) => e.matches('.edit')).map((e) => e.inputMode),
                };
            });
            assert.ok(seen.width >= phone.width * 0.9, `the window is ${seen.width} px wide`);
            assert.ok(seen.overflow <= 0, `${seen.overflow} px wider than the screen`);
            assert.deepEqual(seen.small, []);
            assert.deepEqual(seen.low, []);
            assert.deepEqual(seen.pads, ['decimal', 'decimal', 'decimal']);

            await tap(page, 'Edit1');
            assert.equal(await valueOf(page, 'Edit1'), '');
            await page.keyboard.type('5000');
            await tap(page, 'Button1');
            assert.equal(await valueOf(page, 'Edit3'), '475');
            await page.close();
        });
    }

    it('keeps the number when a tap only moves the caret in the salary field', async () => {
        const page = await openOnPhone(phones[0]);
        await tap(page, 'Edit1');
        await page.keyboard.type('5000');
        await tap(page, 'Edit1');
        assert.equal(await valueOf(page, 'Edit1'), '5000');
        // Entering the field again by a tap empties it, as a click does.
        await tap(page, 'Edit2');
        await tap(page, 'Edit1');
        assert.equal(await valueOf(page, 'Edit1'), '');
        await page.close();
    });
});

// axe-core's rules (WCAG A and AA and its best practices) over each view.
const axeSource = fs.readFileSync(path.join(here, '../node_modules/axe-core/axe.min.js'), 'utf8');
async function axeViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () => (await axe.run(document)).violations.map(
        (v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}

describe('axe-core', () => {
    it('finds nothing in the window view, on a desktop and on a phone, with and without the error box', async () => {
        const desktop = await openPage();
        assert.deepEqual(await axeViolations(desktop), []);
        await enter(desktop, 'Edit1', 'x');
        await press(desktop, 'Enter');
        assert.deepEqual(await axeViolations(desktop), []);
        await desktop.close();
        const phone = await openOnPhone(phones[0]);
        assert.deepEqual(await axeViolations(phone), []);
        await phone.close();
    });

    it('finds nothing in the year view, on a desktop and on a phone', async () => {
        for (const open of [() => openPage(browser, `${fileUrl}#year`), () => openOnPhone(phones[0], `${fileUrl}#year`)]) {
            const page = await open();
            assert.deepEqual(await axeViolations(page), []);
            await page.close();
        }
    });

    it('finds nothing in the views of today\'s law with their results and problems, in both languages', async () => {
        const states = ['?y=2024&w=30000&a=2000&b=36000.01#year', '?y=2024&w=abc#year',
                        '?year=2024&wages=300000&labour=20000&bonus=36000&pension=15000&donation=100000&withheld=10000#settle',
                        '?year=2024&wages=abc#settle', '?kind=author&amount=20000&day=2024-05-01#pay',
                        '?kind=wages&amount=20000&day=2024-05-01&non_resident=1#pay'];
        for (const language of ['en-US', 'zh-CN']) {
            const b = language === 'en-US' ? browser : await launch(language);
            for (const state of states) {
                for (const open of [() => openPage(b, fileUrl + state), () => openOnPhone(phones[0], fileUrl + state, b)]) {
                    const page = await open();
                    // The address's inputs are computed, or marked, at once.
                    await page.waitForSelector('main:not([hidden]) section:not([hidden]), main:not([hidden]) [aria-invalid=true]');
                    assert.deepEqual(await axeViolations(page), [], `${language} ${state}`);
                    await page.close();
                }
            }
            if (b !== browser) await b.close();
        }
    });

    it('finds nothing once the window is closed', async () => {
        const page = await openPage();
        await page.click('#Button2');
        assert.deepEqual(await axeViolations(page), []);
        await page.close();
    });
});

describe('the special additional deductions chooser', () => {
    // In a Chinese browser, whose page is in Chinese.
    let chinese;
    before(async () => { chinese = await launch('zh-CN'); });
    after(async () => { await chinese?.close(); });
    // The sum the chooser offers, taken into the field by its button.
    async function apply(page) {
        await page.click('#ChooserApply');
        return valueOf(page, 'YearAdditional');
    }

    it('offers the amounts in force in the chosen year and fills the field when asked', async () => {
        const page = await openPage(chinese, `${fileUrl}#year`);
        await page.select('#YearYear', '2022');
        await page.click('#YearChooser summary');
        await page.click('#Choose-children_education', {clickCount: 3});
        await page.keyboard.type('2');
        await page.select('#Choose-elderly_support', 'elderly_support_shared');
        // 2022: 1000 a child, a shared elderly support at most 1000.
        assert.equal(await apply(page), '3000.00');
        // 2023: 2000 a child, 1500.
        await page.select('#YearYear', '2023');
        assert.equal(await apply(page), '5500.00');
        // Infant care exists from 2022 only.
        await page.select('#YearYear', '2021');
        assert.equal(await page.$eval('#Choose-infant_care', (e) => e.disabled), true);
        assert.equal(await apply(page), '3000.00');
        // The figure is the year's input: computing takes it.
        await page.select('#YearYear', '2024');
        await page.select('#Choose-housing', 'housing_rent_large_city');
        assert.equal(await apply(page), '7000.00');
        assert.match(await page.$eval('#ChooserNote', (e) => e.textContent), /7000\.00/);
        // Each child whole or half on its own: of two, one shared with the other parent.
        await page.click('#Choose-children_education-halves', {clickCount: 3});
        await page.keyboard.type('1');
        assert.equal(await apply(page), '6000.00');
        await page.click('#Choose-children_education-halves', {clickCount: 3});
        await page.keyboard.type('3');
        assert.match(await page.$eval('#ChooserNote', (e) => e.textContent), /子女教育：各扣一半的人数不能多于人数/);
        await page.click('#Choose-children_education-halves', {clickCount: 3});
        await page.keyboard.type('0');
        // A sibling's agreed share of the elderly support, at most the cap.
        await page.type('#Choose-elderly_support_shared-share', '600');
        assert.equal(await apply(page), '6100.00');
        // Entered again, the field's figure is replaced by what is typed.
        await page.type('#Choose-elderly_support_shared-share', '6000');
        // Said as a problem, with the cap.
        assert.match(await page.$eval('#ChooserNote', (e) => e.textContent), /约定分摊的份额最多为当年的标准，每月 1500\.00 元/);
        assert.equal(await page.$eval('#ChooserNote', (e) => e.classList.contains('problem-note')), true);
        assert.equal(await page.$eval('#ChooserApply', (e) => e.hidden), true);
        assert.equal(await valueOf(page, 'YearAdditional'), '6100.00');
        await page.close();
    });

    it('leaves a figure the person typed until they take the chooser\'s, and says what it replaced', async () => {
        const page = await openPage(chinese, `${fileUrl}#year`);
        await page.select('#YearYear', '2024');
        await page.click('#YearAdditional');
        await page.keyboard.type('2500');
        await page.click('#YearChooser summary');
        await page.click('#Choose-children_education', {clickCount: 3});
        await page.keyboard.type('2');
        await page.select('#YearYear', '2025');
        assert.equal(await valueOf(page, 'YearAdditional'), '2500');
        assert.equal(await apply(page), '4000.00');
        assert.equal(await page.$eval('#ChooserNote', (e) => e.textContent), '已填入专项附加扣除：每月 4000.00 元（原为 2500 元）。');
        await page.close();
    });
});
