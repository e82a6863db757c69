// Today's law in the page, as every program in JavaScript has it: the npm
// package's module (@chenglan/taxlaw), the engine's requests and answers.
// Its WebAssembly module is inside the page that opens from disk; on the
// site the package fetches its own file, beside the page.
import {loadTaxLaw} from './npm/index.js';
import {embeddedModule} from './start.js';
import {language} from './words.js';

let law = null;
export const lawReady = loadTaxLaw({module: embeddedModule('LawModule')}).then((loaded) => {
    law = loaded;
});
export const lawLoaded = () => law !== null;

// A request of the law, answered by the engine: the answer's object, or
// {error: {class, message, field}} in the page's language.
export const ask = (request) => law.answer({...request, language: language() === 'en' ? 'en' : 'zh'});

// Amounts as typed added exactly, those written with a leading '-' taken
// off; null where one cannot be read.
export const exactSum = (lines) => {
    const answer = ask({command: 'sum', amounts: lines.map((line) => (line.startsWith('-')
        ? {amount: line.slice(1), less: true} : {amount: line}))});
    return answer.error ? null : answer.sum;
};
