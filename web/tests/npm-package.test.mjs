// The npm package as its users get it: the tarball npm packed, installed
// into an empty folder offline, its examples run in node and in Chromium,
// and its answers equal native taxcalc answer's for random requests.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {generator, launchIn, taxcalc} from './law_pages.mjs';
import {serveSite} from './site_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const examples = path.join(here, '../../examples/js');
const pageDir = path.resolve(process.env.TAX_PAGE_DIR ?? path.join(here, '../../build-wasm/web'));
// The package of the version built (a build folder may keep older ones).
const built = JSON.parse(fs.readFileSync(path.join(pageDir, 'npm', 'package.json'), 'utf8')).version;
const tarball = fs.readdirSync(pageDir).find((name) => name === `chenglan-taxlaw-${built}.tgz`);
let folder;
let law;
let loadTaxLaw;

before(async () => {
    assert.ok(tarball, `no packed package in ${pageDir}`);
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'taxlaw-npm-'));
    fs.writeFileSync(path.join(folder, 'package.json'), '{"name":"user","private":true,"type":"module"}');
    execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', '--loglevel=error',
                         path.join(pageDir, tarball)], {cwd: folder});
    const entry = path.join(folder, 'node_modules/@chenglan/taxlaw/index.js');
    ({loadTaxLaw} = await import(pathToFileURL(entry).href));
    law = await loadTaxLaw();
});

after(() => fs.rmSync(folder, {recursive: true, force: true}));

test('the package holds its declarations and no dependencies', () => {
    const packed = JSON.parse(fs.readFileSync(path.join(folder, 'node_modules/@chenglan/taxlaw/package.json')));
    assert.equal(packed.dependencies, undefined);
    const types = fs.readFileSync(path.join(folder, 'node_modules/@chenglan/taxlaw/index.d.ts'), 'utf8');
    for (const name of ['PayRequest', 'YearAnswer', 'ErrorAnswer', 'export function loadTaxLaw']) {
        assert.ok(types.includes(name), name);
    }
});

test('takes its module from the caller, compiled or as bytes, and refuses bytes that are no module', async () => {
    const file = path.join(folder, 'node_modules/@chenglan/taxlaw/taxlaw-core.wasm');
    const bytes = fs.readFileSync(file);
    const pay = {command: 'pay', kind: 'labour', amount: '30000.00', on: '2026-03-01'};
    for (const module of [bytes, WebAssembly.compile(bytes), await WebAssembly.compile(bytes)]) {
        assert.deepEqual((await loadTaxLaw({module})).answer(pay), law.answer(pay));
    }
    await assert.rejects(loadTaxLaw({module: new Uint8Array([0, 97, 115, 109])}), WebAssembly.CompileError);
});

test('the node example runs as documented', () => {
    fs.copyFileSync(path.join(examples, 'node-example.mjs'), path.join(folder, 'node-example.mjs'));
    const run = spawnSync(process.execPath, ['node-example.mjs'], {cwd: folder, encoding: 'utf8'});
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stdout, /^labour 30000\.00: tax 5200\.00, after tax 24800\.00$/m);
    assert.match(run.stdout, /^30000\.5 as a number: EAmount$/m);
});

test('answers equal native taxcalc answer for random requests', () => {
    const random = generator(40);
    const requests = [];
    for (let i = 0; i < 400; i++) {
        const amount = `${Math.floor(random() * 20000000) / 100}`;
        const day = `${2016 + Math.floor(random() * 12)}-0${1 + Math.floor(random() * 9)}-15`;
        switch (i % 5) {
            case 0: requests.push({command: 'pay', kind: ['labour', 'author', 'royalty'][i % 3], amount, on: day}); break;
            case 1: requests.push({command: 'month', salary: amount, on: day}); break;
            case 2: requests.push({command: 'bonus', amount, on: day}); break;
            case 3: requests.push({command: 'settle', year: 2019 + (i % 7), wages: amount, withheld: '3000'}); break;
            default: requests.push({command: 'year', months: [{month: day.slice(0, 7), salary: amount}]});
        }
    }
    const lines = requests.map((request) => JSON.stringify(request)).join('\n') + '\n';
    // Exit status 1: some requests are refused (days without a rule), as in the package.
    const run = spawnSync(taxcalc, ['answer'], {input: lines, encoding: 'utf8'});
    assert.ok(run.status === 0 || run.status === 1, run.stderr);
    const native = run.stdout.trimEnd().split('\n');
    assert.equal(native.length, requests.length);
    requests.forEach((request, i) => assert.equal(law.answerJson(JSON.stringify(request)), native[i], lines[i]));
    assert.deepEqual(law.answer(requests[0]), JSON.parse(native[0]));
});

test('a request that grows the memory is answered, and so are those after it', () => {
    const pay = {command: 'pay', kind: 'labour', amount: '30000.00', on: '2026-03-01'};
    const before = law.answerJson(JSON.stringify(pay));
    // Twenty million characters: the request's buffer and the module's
    // memory grow, which replaces the memory the package read through.
    const huge = law.answer({...pay, kind: '劳'.repeat(20_000_000)});
    assert.ok(huge.error, JSON.stringify(huge).slice(0, 200));
    assert.equal(law.answerJson(JSON.stringify(pay)), before);
    assert.match(law.answer({...pay, kind: 'x', language: 'zh'}).error.message, /[\u4e00-\u9fff]/);
});

test('the plain page example works in Chromium', async () => {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'taxlaw-page-'));
    fs.copyFileSync(path.join(examples, 'index.html'), path.join(site, 'index.html'));
    fs.cpSync(path.join(folder, 'node_modules/@chenglan/taxlaw'), path.join(site, 'taxlaw'), {recursive: true});
    const server = await serveSite(site);
    const browser = await launchIn('en-US');
    try {
        const page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(server.url);
        await page.waitForFunction(() => document.getElementById('answer').textContent !== '');
        assert.equal(await page.$eval('#answer', (node) => node.textContent), 'Tax 5200.00 yuan, after tax 24800.00 yuan.');
        await page.$eval('#amount', (node) => { node.value = '30,000'; });
        await page.click('button');
        await page.waitForFunction(() => !document.getElementById('answer').textContent.startsWith('Tax'));
        assert.match(await page.$eval('#answer', (node) => node.textContent), /30,000/);
        assert.deepEqual(errors, []);
    } finally {
        await browser.close();
        await server.close();
        fs.rmSync(site, {recursive: true, force: true});
    }
});

test("the README's JavaScript example runs as it stands", () => {
    const readme = fs.readFileSync(path.join(here, '../../README.md'), 'utf8');
    const section = readme.split('## Using the law from your program')[1].split('\n## ')[0];
    const code = section.match(/```js\n([\s\S]*?)```/)[1];
    fs.writeFileSync(path.join(folder, 'readme.mjs'), code);
    const run = spawnSync(process.execPath, ['readme.mjs'], {cwd: folder, encoding: 'utf8'});
    assert.equal(run.status, 0, run.stderr);
    const promised = [...code.matchAll(/console\.log\(.*\/\/ (.+)$/gm)].map((match) => match[1].trim());
    assert.ok(promised.length > 0);
    for (const line of promised) assert.ok(run.stdout.split('\n').includes(line), `${line} in ${run.stdout}`);
});
