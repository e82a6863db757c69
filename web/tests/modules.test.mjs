// The page's modules as source: each name a module uses is declared in it,
// imported, or one of the browser's own, so that a name left behind when
// code moves between modules is found here rather than by a person on the
// page. Parsed by Debian's acorn (node-acorn, found through
// NODE_PATH=/usr/share/nodejs as npm test sets it).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';

const require = createRequire(import.meta.url);
const acorn = require('acorn');
const globalsOf = require('acorn-globals');

const web = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
// The service worker is a classic script of its own, not one of the modules.
const modules = fs.readdirSync(web).filter((name) => name.endsWith('.js') && name !== 'sw.js');
// The browser's names beside the language's own.
const browser = new Set(['window', 'document', 'navigator', 'location', 'history', 'localStorage', 'performance',
    'HTMLInputElement', 'HTMLSelectElement', 'HTMLButtonElement', 'Option', 'Image', 'Blob', 'URL', 'Worker',
    'atob', 'fetch', 'process']);
const language = new Set(Object.getOwnPropertyNames(globalThis));

describe('the page\'s modules', () => {
    it('use no name they neither declare nor import, beside the browser\'s', () => {
        assert.ok(modules.includes('main.js'), modules.join());
        const unknown = modules.flatMap((name) => {
            const ast = acorn.parse(fs.readFileSync(path.join(web, name), 'utf8'), {ecmaVersion: 2022, sourceType: 'module'});
            return globalsOf(ast).map((g) => g.name).filter((n) => !browser.has(n) && !language.has(n)).map((n) => `${name}: ${n}`);
        });
        assert.deepEqual(unknown, []);
    });
});
