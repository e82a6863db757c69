// The window's behaviour in the page: focus and selection, the keys, the
// mouse, the error box and closing, around the core in WebAssembly. The
// controls, their order and which handler each click runs come from the
// window description, in the markup.
import {decimalSeparatorOf, startCalculator} from './start.js';
import {byId} from './dom.js';

const form = byId('Form1');
const cycle = form.dataset.tabOrder.split(' ').map(byId);
const defaultButton = byId(form.dataset.defaultButton);
const isButton = (element) => element instanceof HTMLButtonElement && form.contains(element);
const isEdit = (element) => element instanceof HTMLInputElement && form.contains(element);
const errorBox = byId('ErrorBox');
const errorText = byId('ErrorText');
const errorCaption = byId('ErrorCaption');

// --- the core ------------------------------------------------------------

// The core and the language's decimal separator are made on the
// browser's other threads (start.js) while the handlers below are attached,
// so that what is typed at first paint follows the window's rules (an
// Enter before the core is ready waits for it).
const start = startCalculator();
let core = null;
const coreReady = start.core.then((module) => {
    core = module;
    return module;
});
// The separator as the core takes it, a character's code: the language's
// if the core can use it, or the point; 0 until it is known.
let separator = 0;
const usableSeparator = (c) => (c.length === 1 && core._tax_usable_separator(c.charCodeAt(0)) ? c : '.').charCodeAt(0);
const separatorKnown = Promise.all([coreReady, start.separator]).then(([, c]) => {
    // Unless the language has changed since (the handler below).
    if (separator === 0) separator = usableSeparator(c);
});
window.addEventListener('languagechange', () => {
    if (core) separator = usableSeparator(decimalSeparatorOf(navigator.language));
});

// A text handed to the core as UTF-8 for the length of one call.
function withCoreText(module, text, use) {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    try {
        module.stringToUTF8(text, pointer, size);
        return use(pointer);
    } finally {
        module._free(pointer);
    }
}
// The tax text, or throws the failure's message. Before the separator
// is known the core answers what any separator answers alike, and says
// when it needs the separator.
async function calculate(salary, base) {
    const kNeedsSeparator = 2;
    const ask = () => withCoreText(core, salary, (s) => withCoreText(core, base, (b) => core._tax_calculate(s, b, separator)));
    let answer = ask();
    if (answer === kNeedsSeparator) {
        // Said on the page, so that whoever waits on it (a test) sees
        // that the input was taken and is held for the separator.
        document.body.dataset.waiting = 'separator';
        await separatorKnown;
        delete document.body.dataset.waiting;
        answer = ask();
    }
    const text = core.UTF8ToString(core._tax_text());
    if (answer !== 1) throw new Error(text);
    return text;
}

// --- the error box -------------------------------------------------------

// The caption and the text are the window's box's, from the core.
let focusBeforeError = null;
function showError(message) {
    focusBeforeError = document.activeElement;
    errorCaption.textContent = core.UTF8ToString(core._tax_box_caption());
    errorText.textContent = withCoreText(core, message, (m) => core.UTF8ToString(core._tax_box_text(m)));
    errorBox.showModal();
    byId('ErrorOk').focus();
}
const errorOk = byId('ErrorOk');
errorOk.addEventListener('click', () => errorBox.close());
// A modal box keeps the keyboard on its one button: a click on its text
// or beside it gives the focus back to OK, and Tab stays there.
errorBox.addEventListener('click', (event) => {
    if (event.target !== errorOk) errorOk.focus();
});
errorBox.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') {
        event.preventDefault();
        errorOk.focus();
    }
});
errorBox.addEventListener('close', () => {
    // The focus goes back where it was, its selection as it was.
    if (focusBeforeError && form.contains(focusBeforeError)) {
        restoring = true;
        focusBeforeError.focus();
        restoring = false;
    }
});

// --- the handlers the description binds ------------------------------------

const handlers = {
    async Button1Click() {
        await coreReady;
        // Both texts are read before anything is written: on a failure
        // the tax field keeps its text.
        const salary = byId('Edit1').value;
        const base = byId('Edit2').value;
        let tax;
        try {
            tax = await calculate(salary, base);
        } catch (failure) {
            showError(failure.message);
            return;
        }
        byId('Edit3').value = tax;
        // Said to a screen reader, which does not watch the field.
        byId('WindowStatus').textContent = tax;
    },
    Button2Click() {
        // A page may close only a window it opened (an installed app's
        // window, say); otherwise it closes as far as a page can.
        window.close();
        document.body.classList.add('closed');
        form.hidden = true;
        byId('Closed').hidden = false;
    },
    Edit1Click() {
        byId('Edit1').value = '';
    },
};
// On a touch screen a tap in a field that has the focus and has been
// typed into only moves the caret, as a phone user does to correct a
// digit; any other tap runs the field's handler, as a click on the
// window does.
let focusBeforePress = null;
const typedInto = new WeakSet();
form.addEventListener('pointerdown', () => { focusBeforePress = document.activeElement; }, true);
form.addEventListener('input', (event) => typedInto.add(event.target));
form.addEventListener('focusin', (event) => typedInto.delete(event.target));
for (const element of form.querySelectorAll('[data-onclick]')) {
    const handler = handlers[element.dataset.onclick];
    element.addEventListener('click', (event) => {
        // An edit's click is a left press and release inside it, once
        // for a double click.
        if (isEdit(element) && (event.button !== 0 || event.detail > 1)) return;
        if (isEdit(element) && event.pointerType === 'touch' && focusBeforePress === element &&
            typedInto.has(element)) {
            return;
        }
        handler();
    });
}

// --- focus ---------------------------------------------------------------

// An edit entered other than by the mouse has its whole text selected.
// Which control a press is giving the focus to is remembered until that
// control has it: a press into the control that already has the focus
// gives none, and the next focus (a Tab, however soon) is the keyboard's.
let pressedInto = null;
let restoring = false;
form.addEventListener('mousedown', (event) => {
    // A press on anything but an edit or a button (a label, the group,
    // the picture) leaves the focus where it is, as on the window.
    if (!isEdit(event.target) && !isButton(event.target)) {
        event.preventDefault();
        return;
    }
    pressedInto = event.button === 0 && event.target !== document.activeElement ? event.target : null;
});
form.addEventListener('keydown', () => { pressedInto = null; }, true);
// A label names its field for screen readers; a click on it does
// nothing, as on the window.
for (const label of form.querySelectorAll('label')) label.addEventListener('click', (event) => event.preventDefault());
form.addEventListener('focusin', (event) => {
    const target = event.target;
    if (isEdit(target) && target !== pressedInto && !restoring) target.select();
    pressedInto = null;
    // The button Enter would click: the focused one, or the default one.
    const active = isButton(target) ? target : defaultButton;
    for (const button of form.querySelectorAll('button')) button.classList.toggle('active', button === active);
});

// After the window's last control the keyboard goes on to the links
// beside the window (to the other view, say), then round to the first
// control: the window's cycle, with nothing on the page out of reach.
const pageLinks = () => [...document.querySelectorAll('.views a, #WindowNote a')]
    .filter((link) => link.getClientRects().length > 0);
function moveFocus(from, step, ring = [...cycle, ...pageLinks()]) {
    const i = ring.indexOf(from);
    ring[((i < 0 ? 0 : i) + step + ring.length) % ring.length].focus();
}

// --- the keys --------------------------------------------------------------

document.addEventListener('keydown', (event) => {
    if (errorBox.open || document.body.classList.contains('closed') || form.hidden) return;
    const focused = document.activeElement;
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey &&
        pageLinks().includes(focused)) {
        event.preventDefault();
        moveFocus(focused, event.shiftKey ? -1 : 1);
        return;
    }
    // The window's keys are the window's: a link beside it keeps its own.
    if (focused !== document.body && !form.contains(focused)) return;
    const alt = event.altKey;
    const modified = event.shiftKey || event.ctrlKey || alt || event.metaKey;
    switch (event.key) {
        case 'Enter':
            // Enter that commits an input method's composition is the
            // input method's.
            if (event.isComposing || event.keyCode === 229) return;
            event.preventDefault();
            if (modified) return;
            (isButton(focused) ? focused : defaultButton).click();
            return;
        case 'Escape':
            // No button answers Escape.
            event.preventDefault();
            return;
        case 'Tab':
            if (event.ctrlKey || alt) return;
            event.preventDefault();
            moveFocus(focused, event.shiftKey ? -1 : 1);
            return;
        case 'ArrowRight':
        case 'ArrowDown':
        case 'ArrowLeft':
        case 'ArrowUp':
            // The arrows stay with an edit; on a button they move the
            // focus within the group.
            if (!isButton(focused) || alt) return;
            event.preventDefault();
            moveFocus(focused, event.key === 'ArrowRight' || event.key === 'ArrowDown' ? 1 : -1, cycle);
            return;
        default:
    }
}, true);

// --- the picture ---------------------------------------------------------

// The picture is small (the logo: 81 by 33 pixels). Where it is shown
// larger, on a dense screen or in the layout for phones, its pixels are
// enlarged as they are into a picture of the size shown, sharp instead
// of blurred. The size shown is the box's (the style sets it), never the
// picture's own, which grows with each enlargement. Each picture is
// decoded once and drawn again only when the factor it is enlarged by
// changes (a resize fires many times while a window is dragged).
const pictures = [...form.querySelectorAll('.image img')].map((img) => {
    const picture = {img, original: img.src, decoded: new Image(), factor: 1};
    picture.decoded.onload = () => drawAtDensity(picture);
    picture.decoded.src = picture.original;
    return picture;
});
function drawAtDensity(picture) {
    const {img, original, decoded} = picture;
    if (!decoded.complete || decoded.naturalWidth === 0) return;
    const shown = img.getBoundingClientRect().width;
    const factor = Math.max(1, Math.ceil(shown * window.devicePixelRatio / decoded.naturalWidth));
    if (factor === picture.factor) return;
    picture.factor = factor;
    if (factor === 1) {
        img.src = original;
        return;
    }
    const canvas = document.createElement('canvas');
    canvas.width = decoded.naturalWidth * factor;
    canvas.height = decoded.naturalHeight * factor;
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(decoded, 0, 0, canvas.width, canvas.height);
    img.src = canvas.toDataURL('image/png');
}
const drawPicturesAtDensity = () => pictures.forEach(drawAtDensity);
window.addEventListener('resize', drawPicturesAtDensity);

// --- start ---------------------------------------------------------------

if (!form.hidden) cycle[0].focus();
// The window answers every key once its separator is known.
export const windowReady = separatorKnown.then(() => performance.mark('tax-ready'));
