// The page's views and the way between them: the window of 1994 at
// #window, today's law's year (the front door), settlement and payment;
// the page's language and title; one forget for all the page keeps.
import {shownLawView} from './address.js';
import {byId} from './dom.js';
import {inputsKey, stored} from './storage.js';
import {language, say} from './words.js';

const windowView = byId('Form1');

// The page's language and title: the law's views in the reader's language;
// the window of 1994 is Chinese, as designed. (The title element's own
// text: document.title would trim it.)
const titleElement = document.querySelector('title');
const designedTitle = titleElement.textContent;
export function sayTitle() {
    const law = shownLawView() !== null;
    document.documentElement.lang = law ? language() : 'zh-CN';
    windowView.lang = 'zh-CN';
    byId('WindowNote').lang = language();
    const title = law && language() === 'en' ? say('pageTitle') : designedTitle;
    if (titleElement.textContent !== title) titleElement.textContent = title;
}
export function showView() {
    // Today's law is the front door: the window of 1994 is at #window, and
    // every other address (#year of old links too) opens the year.
    const shown = shownLawView();
    const law = shown !== null;
    for (const id of ['Year', 'Settle', 'Pay']) byId(id).hidden = !law || shown[0] !== id;
    const closed = document.body.classList.contains('closed');
    windowView.hidden = law || closed;
    byId('Closed').hidden = law || !closed;
    byId('WindowNote').hidden = law;
    byId('YearLanguage').hidden = !law;
    // Beside the window, the way to today's law is its front door alone, as
    // before: the window's Tab cycle stays what it was.
    for (const id of ['ToSettle', 'ToPay']) byId(id).hidden = !law;
    // The link to the view shown is the current page's.
    const current = law ? shown[1] : 'ToWindow';
    for (const link of document.querySelectorAll('nav.views a')) {
        if (link.id === current) link.setAttribute('aria-current', 'page');
        else link.removeAttribute('aria-current');
    }
    sayTitle();
}
// The window closed by 退出 opens again from its link, as a program is
// started again from its menu entry.
byId('ToWindow').addEventListener('click', () => {
    if (!document.body.classList.contains('closed')) return;
    document.body.classList.remove('closed');
    if (location.hash === '#window') {
        showView();
        byId('Edit1').focus();
    }
});
window.addEventListener('hashchange', () => {
    showView();
    const shown = shownLawView();
    if (shown) byId(shown[0] + 'Heading').focus();
});
for (const id of ['YearHeading', 'SettleHeading', 'PayHeading']) byId(id).tabIndex = -1;
// The view the address names, shown before anything else is set up.
showView();

// One forget for everything the page keeps of what was typed, offered in
// every view: each view's inputs and results, the list of payments and
// what was carried into the settlement (the language chosen stays).
const forgetListeners = [];
export const onForget = (listener) => forgetListeners.push(listener);
export function forgetAll() {
    for (const view of ['year', 'settle', 'pay']) stored.remove(inputsKey(view));
    for (const listener of forgetListeners) listener();
    const hash = location.hash || '#year';
    history.replaceState(null, '', `${location.pathname}${hash}`);
    const said = say('forgotten');
    for (const id of ['YearStatus', 'SettleStatus', 'PayStatus']) byId(id).textContent = said;
}
// A view's forget button: everything forgotten, the focus in the view's
// first field.
export function forgetButton(buttonId, firstFieldId) {
    byId(buttonId).addEventListener('click', () => {
        forgetAll();
        byId(firstFieldId).focus();
    });
}
