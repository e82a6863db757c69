// The views speak Chinese or English: the browser's first preference
// between the two, or what the person chose with the switch. The Chinese
// words are the markup's own; the English, and the phrases put together
// here, are the catalogue the page shares with the year window
// (messages/words.json). The law's words come from the engine in the
// same language.
import words from './words.json';
import {stored} from './storage.js';

const languageKey = 'tax-page-language';
function preferredLanguage() {
    const chosen = stored.get(languageKey);
    if (chosen === 'en' || chosen === 'zh-CN') return chosen;
    const first = (navigator.languages ?? [navigator.language]).find((l) => /^(zh|en)\b/i.test(l)) ?? 'zh';
    return first.toLowerCase().startsWith('en') ? 'en' : 'zh-CN';
}
let current = preferredLanguage();
export const language = () => current;
// The other language, kept for the next visit.
export function switchLanguage() {
    current = current === 'en' ? 'zh-CN' : 'en';
    stored.set(languageKey, current);
}

export const say = (key, marks = {}) => words.phrases[key][current].replace(/\{(\w+)\}/g, (_, name) => marks[name]);
export const monthName = (m) => (current === 'en' ? say('monthNames').split(' ')[m - 1] : say('month', {month: m}));

// The Chinese of each element the catalogue names, read once.
const chineseWords = new Map();
export const elementsSaid = () => chineseWords.size > 0;
// Every element the catalogue names, in the language.
export function sayElements() {
    for (const entry of words.elements) {
        // A selector may name several elements of the same words (a button in each view).
        for (const element of document.querySelectorAll(entry.select)) {
            const read = () => (entry.attribute ? element.getAttribute(entry.attribute) : element.textContent);
            if (!chineseWords.has(entry.select)) chineseWords.set(entry.select, read());
            const text = current === 'en' ? entry.en : chineseWords.get(entry.select);
            if (entry.attribute) element.setAttribute(entry.attribute, text);
            else element.textContent = text;
        }
    }
}

// What the views say again in a new language.
const listeners = [];
export const onLanguage = (listener) => listeners.push(listener);
export function languageChanged() {
    for (const listener of listeners) listener();
}
