// The forms' fields in every view of today's law: amounts as people type
// them, read by the engine; a field's problem beside it; what Enter, a
// change and the first press into a field do.
import {byId, control} from './dom.js';
import {ask, lawLoaded} from './law.js';
import {language, say} from './words.js';

// An amount as typed, with full-width digits and point (２００００．５) read
// as the digits they are.
export const typedText = (input) => input.value.normalize('NFKC').trim();
export const plainAmount = /^\d+(\.\d{1,2})?$/;
// An amount field's figure as the engine reads it ("1.5万", "¥30,000" as
// 15000.00 and 30000.00), or as typed where it cannot be read (or the law
// is not there yet), for its problem to name it. (Plain yuan stays as
// typed.)
export const amountText = (input) => {
    const typed = typedText(input);
    if (typed === '' || plainAmount.test(typed) || !lawLoaded()) return typed;
    const read = ask({command: 'amount', text: typed});
    return read.error ? typed : read.amount;
};
// What is wrong with an amount, in taxcalc's words, or ''.
export const amountProblem = (text) => ask({command: 'amount', text}).error?.message ?? '';

export function markField(field, problemElement, problem) {
    problemElement?.classList.remove('reading');
    if (problem === '') field.removeAttribute('aria-invalid');
    else field.setAttribute('aria-invalid', 'true');
    if (problemElement) {
        problemElement.replaceChildren(problem);
        problemElement.lang = problem === '' ? '' : language();
    }
}

// A field's problem next to it, or how a figure typed in another form than
// plain yuan was read ("读作 15000.00 元").
export function markAmount(field, problem, reading) {
    const problemElement = byId(field.id + 'Problem');
    markField(field, problemElement, problem);
    const shown = problem === '' && reading !== null && !plainAmount.test(typedText(field)) ? reading : null;
    problemElement?.classList.toggle('reading', shown !== null);
    if (shown !== null) {
        problemElement.replaceChildren(say('readAs', {amount: shown}));
        problemElement.lang = language();
    }
}
// Fields' amounts marked next to them (an empty one counts zero); true when
// all can be read.
export function markAmounts(fields) {
    let ok = true;
    for (const field of fields) {
        const problem = amountText(field) === '' ? '' : amountProblem(amountText(field));
        markAmount(field, problem, typedText(field) === '' ? null : amountText(field));
        ok = ok && problem === '';
    }
    return ok;
}

// Whether a view shows a problem: its own, or a field's.
export const problemShown = (problemId, form) =>
    byId(problemId).textContent !== '' || form.querySelector('[aria-invalid=true]') !== null;

export function showProblem(id, text) {
    const element = byId(id);
    element.textContent = text;
    element.lang = text === '' ? '' : language();
}

// A field entered by a tap, a click or the keyboard has its whole text
// selected, so that what is typed replaces it; a tap into the field that
// already has the focus only moves the caret, to mend a digit.
let justEntered = null;
export function selectOnEntry(form) {
    form.addEventListener('focusin', (event) => {
        if (!(event.target instanceof HTMLInputElement) || !event.target.classList.contains('amount')) return;
        event.target.select();
        justEntered = event.target;
    });
    // The release of the press that gave the focus would put the caret
    // where it was pressed and lose the selection.
    form.addEventListener('mouseup', (event) => {
        if (event.target === justEntered) event.preventDefault();
        justEntered = null;
    });
    form.addEventListener('keydown', () => { justEntered = null; }, true);
}

// Enter in any field computes, but not while an input method is composing
// (Enter then commits the text): a text field submits by itself, a list or
// a check box is made to.
export function submitOnEnter(form) {
    form.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.isComposing || event.keyCode === 229) return;
        if (event.target instanceof HTMLSelectElement || event.target.type === 'checkbox') {
            event.preventDefault();
            form.requestSubmit();
        }
    });
}
// A result shown is out of date as soon as an input changes: marked as the
// last one (and read so) until the next computation.
export function staleOnInput(form, result) {
    const mark = () => { if (!result.hidden) result.classList.add('stale'); };
    form.addEventListener('input', mark);
    form.addEventListener('change', mark);
}

// On a phone a result begins below the screen: it is brought into view with
// the focus on its heading, where a screen reader reads on.
export function bringIntoView(heading) {
    heading.tabIndex = -1;
    heading.focus({preventScroll: true});
    heading.scrollIntoView({block: 'start'});
}

// A form's row: a label and its field, or a check box and its label.
export function fieldRow(label, input, check) {
    const row = control('div', {className: check ? 'field check' : 'field'});
    const text = control('label', {htmlFor: input.id, textContent: label});
    row.append(...(check ? [input, text] : [text, input]));
    return row;
}

// A helper's sum goes into its field only when asked; its note then says
// what figure it replaced.
export function fillFromHelper(fieldId, sum, applyId, noteId, [applied, replacing]) {
    const field = byId(fieldId);
    const before = field.value.trim();
    field.value = sum;
    byId(applyId).hidden = true;
    byId(noteId).textContent = before !== '' && before !== sum ? say(replacing, {amount: sum, before})
                                                               : say(applied, {amount: sum});
}
