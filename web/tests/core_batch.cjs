#!/usr/bin/env node
// The page's core as a batch tool, for comparing its digits with taxcalc's:
// reads SALARY<TAB>BASE (or SALARY) lines from standard input and answers
// each in taxcalc's plain batch format, OK<TAB>TAX or
// ERR<TAB>CLASS<TAB>MESSAGE with control bytes escaped.
//
//   node core_batch.cjs PATH/TO/tax_core.js [--decimal-separator C] [--batch] < cases
'use strict';
const fs = require('fs');

const args = process.argv.slice(2);
const createTaxCore = require(require('path').resolve(args[0]));
let separator = '.';
for (let i = 1; i < args.length; ++i) {
    if (args[i] === '--decimal-separator') separator = args[++i];
    else if (args[i] !== '--batch') {
        process.stderr.write(`core_batch: only plain batch mode, not ${args[i]}\n`);
        process.exit(2);
    }
}

// As taxcalc's batch mode escapes a message: control bytes, DEL and the
// backslash, byte by byte.
function escaped(bytes) {
    const out = [];
    for (const byte of bytes) {
        if (byte >= 0x20 && byte !== 0x7f && byte !== 0x5c) { out.push(byte); continue; }
        const named = {0x5c: '\\\\', 0x09: '\\t', 0x0d: '\\r', 0x0a: '\\n'}[byte];
        const text = named ?? '\\x' + byte.toString(16).padStart(2, '0');
        for (const c of text) out.push(c.charCodeAt(0));
    }
    return Buffer.from(out);
}

createTaxCore().then((core) => {
    // Texts go in and out as bytes, so that input that is not UTF-8 is
    // echoed as taxcalc echoes it.
    const put = (bytes) => {
        const pointer = core._malloc(bytes.length + 1);
        core.HEAPU8.set(bytes, pointer);
        core.HEAPU8[pointer + bytes.length] = 0;
        return pointer;
    };
    const read = (pointer) => {
        let end = pointer;
        while (core.HEAPU8[end] !== 0) ++end;
        return Buffer.from(core.HEAPU8.subarray(pointer, end));
    };
    const input = fs.readFileSync(0);
    const chunks = [];
    let start = 0;
    let rejected = false;
    while (start < input.length) {
        let end = input.indexOf(0x0a, start);
        if (end < 0) end = input.length;
        let line = input.subarray(start, end);
        start = end + 1;
        if (line.length > 0 && line[line.length - 1] === 0x0d) line = line.subarray(0, line.length - 1);
        const tab = line.indexOf(0x09);
        const salary = put(tab < 0 ? line : line.subarray(0, tab));
        const base = put(tab < 0 ? Buffer.from('1000') : line.subarray(tab + 1));
        const ok = core._tax_calculate(salary, base, separator.charCodeAt(0));
        core._free(salary);
        core._free(base);
        if (ok) {
            chunks.push(Buffer.from('OK\t'), read(core._tax_text()), Buffer.from('\n'));
        } else {
            rejected = true;
            chunks.push(Buffer.from('ERR\t'), read(core._tax_failure_class()), Buffer.from('\t'),
                        escaped(read(core._tax_text())), Buffer.from('\n'));
        }
    }
    fs.writeSync(1, Buffer.concat(chunks));
    process.exitCode = rejected ? 1 : 0;
});
