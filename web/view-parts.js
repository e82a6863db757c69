// What the settlement's and the payment's views share: their results'
// steps, and their inputs kept in the browser and carried in the address.
import {byId} from './dom.js';
import {bringIntoView, showProblem} from './fields.js';
import {keepParams, inputsKey, stored} from './storage.js';
import {say} from './words.js';

// A figure with its unit, as the page words money.
export const yuan = (amount) => say('yuanAmount', {amount});

// Rows of a step table: a name and its figure.
export function fillSteps(table, steps) {
    const body = table.tBodies[0];
    body.replaceChildren();
    for (const [name, figure] of steps) {
        const row = body.insertRow();
        const head = document.createElement('th');
        head.scope = 'row';
        head.textContent = name;
        row.appendChild(head);
        row.insertCell().textContent = figure;
    }
}
// What a result answers and the day it was worked out, said above it.
export function sayAsked(id, asked, items) {
    byId(id).textContent = asked ? say('answeredFor', {inputs: items.join(say('listSeparator')), day: asked.on}) : '';
}
// The result shown, in view, the focus on its heading.
export function showResult(section, heading) {
    section.hidden = false;
    bringIntoView(heading);
}

// As in the year view: in the browser's storage, and in the address once
// computed, by the settlement's item names (or the payment's). A view's
// inputs are {names, fields, year, form}: its fields by the names they
// have in the address, and its year's list where it has one.
const valueOf = (field) => (field.type === 'checkbox' ? (field.checked ? '1' : '') : field.value.trim());
function asParams({names, fields, year}) {
    const params = new URLSearchParams();
    if (year) params.set('year', year.value);
    names.forEach((name, i) => { if (valueOf(fields[i]) !== '') params.set(name, valueOf(fields[i])); });
    return params;
}
// Once computed: kept, and in the address.
export const keepInputs = (view, inputs) => keepParams(view, asParams(inputs));
// Fills a view's fields from an address or what was kept; returns the
// parts that could not be used (a year or a choice not offered).
function fillInputs(params, {names, fields, year}) {
    const unused = [];
    const offered = (select, value) => [...select.options].some((o) => o.value === value);
    if (year && params.has('year')) {
        if (offered(year, params.get('year'))) year.value = params.get('year');
        else unused.push(`year=${params.get('year')}`);
    }
    names.forEach((name, i) => {
        const value = params.get(name) ?? '';
        if (fields[i].type === 'checkbox') fields[i].checked = value === '1';
        else if (fields[i] instanceof HTMLSelectElement && value !== '' && !offered(fields[i], value)) unused.push(`${name}=${value}`);
        else if (value !== '' || fields[i].type !== 'date') fields[i].value = value;
    });
    return unused;
}
// What is typed is kept as it is typed, computed or not.
export function keepAsTyped(view, inputs) {
    const keep = () => stored.set(inputsKey(view), asParams(inputs).toString());
    inputs.form.addEventListener('input', keep);
    inputs.form.addEventListener('change', keep);
}
// At the start, the address's inputs (computed at once) or else the ones
// kept from the last visit. A part of the address that cannot be used is
// said, and the rest kept in the form, not computed otherwise.
export function fillAtStart(view, inputs, problemId, statusId) {
    const kept = stored.get(inputsKey(view));
    const inAddress = location.hash === `#${view}` ? new URLSearchParams(location.search) : null;
    if (inAddress && [...inAddress.keys()].length > 0) {
        const unused = fillInputs(inAddress, inputs);
        if (unused.length === 0) {
            inputs.form.requestSubmit();
        } else {
            const said = say('addressUnused', {parts: unused.join(say('fieldsSeparator'))});
            showProblem(problemId, said);
            byId(statusId).textContent = said;
        }
    } else if (kept) {
        fillInputs(new URLSearchParams(kept), inputs);
    }
}
