// The year view: a resident's tax year of cumulative withholding and the
// annual bonus, by today's law. Every figure comes from the engine, as
// taxcalc year --json writes it; this module only sends the form as the
// person filled it and shows the answer.
import {shownLawView} from './address.js';
import {contributionsHelper} from './contributions.js';
import {deductionChooser} from './chooser.js';
import {byId, download, today} from './dom.js';
import {amountText, bringIntoView, markAmount, markField, problemShown, selectOnEntry, showProblem, staleOnInput,
    submitOnEnter} from './fields.js';
import {ask, lawReady} from './law.js';
import {inputsKey, keepParams, stored} from './storage.js';
import {forgetButton, onForget, sayTitle} from './views.js';
import {drawChart} from './year-chart.js';
import {tableCsv, tablePicture} from './year-export.js';
import {elementsSaid, language, languageChanged, monthName, say, sayElements, switchLanguage} from './words.js';

const yearForm = byId('YearForm');
const amountFields = ['YearSalary', 'YearSpecial', 'YearAdditional', 'YearOther'].map(byId);
const monthBody = byId('YearMonthTable').tBodies[0];
const status = byId('YearStatus');

// --- the inputs ------------------------------------------------------------

// The tax years offered run from the first of cumulative withholding,
// as the engine's law gives it, to this one; until the law is loaded,
// this year alone.
const thisYear = new Date().getFullYear();
byId('YearYear').add(new Option(String(thisYear), String(thisYear)));
function offerYears(rules) {
    const select = byId('YearYear');
    const chosen = select.value;
    select.replaceChildren();
    // Up to next year, for planning: the law known for it so far.
    for (let y = rules.first_year; y <= Math.max(rules.first_year, thisYear + 1); ++y) select.add(new Option(String(y), String(y)));
    select.value = chosen;
    if (select.value !== chosen) {
        select.value = String(Math.max(rules.first_year, thisYear));
        // A year the address asked for that the law does not have.
        if (addressYear === chosen) unusedInAddress.push(`y=${chosen}`);
    }
    yearRules = rules;
    sayRules();
    fromJanuarySince = rules.from_january_since;
    lowEarnerSince = rules.low_earner_since;
    allowFromJanuary();
}
let yearRules = null;
function sayRules() {
    if (!yearRules) return;
    byId('YearSince').textContent = say('since', {year: yearRules.first_year});
    if (yearRules.from_january_since) {
        const [year, month] = yearRules.from_january_since.split('-').map(Number);
        byId('FromJanuarySince').textContent = say('fromJanuarySince', {year, month});
    }
    if (yearRules.low_earner_since) {
        const [year, month] = yearRules.low_earner_since.split('-').map(Number);
        byId('LowEarnerSince').textContent = say('fromJanuarySince', {year, month});
    }
}
// Counting from January applies to first wages from the rule's day on:
// before it the box cannot be ticked, and its label says since when.
// The low earners' rule likewise applies to tax years from its day on;
// the two exclude each other.
let fromJanuarySince = null;
let lowEarnerSince = null;
function allowFromJanuary() {
    const first = `${byId('YearYear').value}-${String(byId('YearStart').value).padStart(2, '0')}-01`;
    for (const [id, since, day] of [['YearFromJanuary', fromJanuarySince, first],
                                    ['YearLowEarner', lowEarnerSince, `${byId('YearYear').value}-01-01`]]) {
        const box = byId(id);
        const allowed = since !== null && day >= since;
        box.disabled = !allowed;
        if (!allowed) box.checked = false;
    }
}
byId('YearFromJanuary').addEventListener('change', () => {
    if (byId('YearFromJanuary').checked) byId('YearLowEarner').checked = false;
});
byId('YearLowEarner').addEventListener('change', () => {
    if (byId('YearLowEarner').checked) byId('YearFromJanuary').checked = false;
});
byId('YearYear').addEventListener('change', () => allowFromJanuary());
byId('YearStart').addEventListener('change', () => allowFromJanuary());
for (let m = 1; m <= 12; ++m) byId('YearStart').add(new Option(monthName(m), String(m)));

// One row a month; an empty cell takes the common figure above.
const monthCells = [];
for (let m = 1; m <= 12; ++m) {
    const row = monthBody.insertRow();
    row.dataset.month = String(m);
    const head = document.createElement('th');
    head.scope = 'row';
    row.appendChild(head);
    const cells = amountFields.map(() => {
        const input = document.createElement('input');
        input.className = 'amount';
        input.inputMode = 'decimal';
        input.autocomplete = 'off';
        row.insertCell().appendChild(input);
        return input;
    });
    monthCells.push(cells);
}
// A month's cells are named by the month and their column, as the
// fields above: "9月 月薪".
function nameMonths() {
    for (const row of monthBody.rows) row.cells[0].textContent = monthName(Number(row.dataset.month));
    monthCells.forEach((cells, m) => cells.forEach((input, i) => {
        input.setAttribute('aria-label', monthName(m + 1) + ' ' + amountFields[i].labels[0].textContent);
    }));
    [...byId('YearStart').options].forEach((option) => { option.text = monthName(Number(option.value)); });
}
function showMonths() {
    const start = Number(byId('YearStart').value);
    for (const row of monthBody.rows) row.hidden = Number(row.dataset.month) < start;
    amountFields.forEach((field, i) => {
        for (const cells of monthCells) cells[i].placeholder = field.value;
    });
}
// A raise from a month on: with the box ticked, a month's figure is
// carried into the later months of its column.
monthCells.forEach((cells, m) => cells.forEach((cell, i) => {
    cell.addEventListener('input', () => {
        if (!byId('YearFillLater').checked) return;
        for (let later = m + 1; later < 12; ++later) monthCells[later][i].value = cell.value;
    });
}));
byId('YearStart').addEventListener('change', showMonths);
for (const field of amountFields) field.addEventListener('input', showMonths);
showMonths();

selectOnEntry(yearForm);

lawReady.then(() => {
    const rules = ask({command: 'year_rules'});
    offerYears({...rules, first_year: Number(rules.first_year)});
});

const yearChooser = deductionChooser({
    prefix: 'Choose-', months: 1, year: () => Number(byId('YearYear').value), filled: () => showMonths(),
    ids: {items: 'ChooserItems', note: 'ChooserNote', sum: 'ChooserSum', apply: 'ChooserApply', field: 'YearAdditional'},
});
byId('YearYear').addEventListener('change', () => yearChooser.choose());
lawReady.then(() => yearChooser.choose());

// --- the social insurance and housing fund helper -------------------------------

const contributions = contributionsHelper({
    specialFields: () => [byId('YearSpecial'), ...monthCells.map((cells) => cells[1])],
    filled: () => showMonths(),
});

// A question about a likely slip, next to its field, with a button that
// takes the figure as it stands; once the figure is corrected, the
// question and its button go (nothing is left to confirm, nor in the
// Tab order).
const confirmed = new Map();
function askToConfirm(field, question) {
    const problemElement = byId(field.id + 'Problem');
    markField(field, problemElement, question);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'confirm';
    button.textContent = say('confirm');
    button.addEventListener('click', () => {
        confirmed.set(field.id, field.value);
        yearForm.requestSubmit();
    });
    problemElement.append(' ', button);
    field.addEventListener('input', () => {
        if (problemElement.contains(button)) markField(field, problemElement, '');
    }, {once: true});
}

// --- computing ----------------------------------------------------------------

// The form as typed, read by the engine's rules for it (the year_form
// request every door sends): the figure a month takes where its cell is
// empty, the salary that must be given, the likely slips asked about,
// amounts as people type them. Each problem is marked next to its field
// (a month's cell in the table, and named below it); the answer's
// months when the form could be read, else null.
const formKeys = ['salary', 'special', 'additional', 'other'];
function readForm() {
    const request = {command: 'year_form', year: Number(byId('YearYear').value), first_month: Number(byId('YearStart').value),
                     take_home: byId('YearByTakeHome').checked, bonus: byId('YearBonus').value, months: []};
    amountFields.forEach((field, i) => {
        request[formKeys[i]] = field.value;
        if (confirmed.get(field.id) === field.value) request[formKeys[i] + '_confirmed'] = true;
    });
    monthCells.forEach((cells, m) => {
        const own = {month: m + 1};
        cells.forEach((cell, i) => { if (cell.value.trim() !== '') own[formKeys[i]] = cell.value; });
        if (Object.keys(own).length > 1) request.months.push(own);
    });
    const answer = ask(request);
    // A request the engine refuses (a figure of hundreds of characters)
    // is said at the field it names.
    const problems = answer.error
        ? [{field: [...formKeys, 'bonus'].includes(answer.error.field) ? answer.error.field : 'salary', month: '0', kind: 'unreadable',
            message: answer.error.message}]
        : answer.problems;
    const commonProblem = (key) => problems.find((p) => p.field === key && p.month === '0');
    amountFields.forEach((field, i) => {
        const problem = commonProblem(formKeys[i]);
        if (problem && (problem.kind === 'salary_too_large' || problem.kind === 'above_salary')) {
            askToConfirm(field, problem.message);
            return;
        }
        markAmount(field, problem?.message ?? '', answer.common?.[formKeys[i]] ?? null);
    });
    markField(byId('YearBonus'), byId('YearBonusProblem'), commonProblem('bonus')?.message ?? '');
    const monthProblems = [];
    monthCells.forEach((cells, m) => cells.forEach((cell, i) => {
        const problem = problems.find((p) => p.field === formKeys[i] && Number(p.month) === m + 1);
        markField(cell, null, problem?.message ?? '');
        if (problem) monthProblems.push(say('monthProblem', {month: monthName(m + 1), field: amountFields[i].labels[0].textContent, problem: problem.message}));
    }));
    if (monthProblems.length > 0) byId('YearMonths').open = true;
    showProblem('YearProblem', monthProblems.join('\n'));
    return problems.length === 0 ? answer : null;
}

async function compute() {
    await lawReady;
    const form = readForm();
    if (form === null) {
        // The last result stays, marked as the last one.
        byId('YearResult').classList.add('stale');
        // Which fields, by their names.
        const marked = [...yearForm.querySelectorAll('[aria-invalid=true]')]
            .map((field) => field.labels?.[0]?.textContent ?? field.getAttribute('aria-label'));
        status.textContent = say('toMend', {fields: [...new Set(marked)].join(say('fieldsSeparator'))});
        return;
    }
    const request = {command: 'year', months: form.months, carry: true};
    if (byId('YearLowEarner').checked) request.low_earner = true;
    else if (byId('YearFromJanuary').checked) request.from_january = true;
    if (form.bonus !== null && form.bonus !== undefined) request.bonus = form.bonus;
    if (byId('YearByTakeHome').checked) {
        request.gross = true;
        // Contributions that follow the salary found: the helper's limits and rates.
        if (contributions.follow()) {
            request.contribution_rates = contributions.rates().map((rate) => rate.percent || '0');
            for (const [name, id] of [['contribution_lower', 'ContributionLower'], ['contribution_upper', 'ContributionUpper']]) {
                const limit = amountText(byId(id));
                if (limit !== '') request[name] = limit;
            }
        }
    }
    const answer = ask(request);
    if (answer.error) {
        byId('YearResult').classList.add('stale');
        showProblem('YearProblem', answer.error.message);
        status.textContent = answer.error.message;
        return;
    }
    show(answer);
}

// --- showing the answer ------------------------------------------------------

const cell = (row, text, head) => {
    const c = head ? document.createElement('th') : document.createElement('td');
    if (head) c.scope = 'row';
    c.textContent = text;
    row.appendChild(c);
};

// The engine's year: each month's figures by name, the totals', the
// bonus's choice and what the year brings to its settlement.
let lastAnswer = null;
let carried = null;
// The day the answer shown was worked out, for its exports.
let answeredOn = '';
function show(answer, quietly = false) {
    lastAnswer = answer;
    carried = answer.settlement_input ?? null;
    const months = answer.months;
    const total = answer.total;
    const bonus = answer.bonus;

    const body = byId('YearTable').tBodies[0];
    body.replaceChildren();
    // From a take-home pay, the salary found comes first.
    const head = byId('YearTable').tHead.rows[0];
    const salaryShown = months.length > 0 && months[0].salary !== undefined;
    if (salaryShown !== (head.cells[1].id === 'YearSalaryColumn')) {
        if (salaryShown) {
            const column = document.createElement('th');
            column.scope = 'col';
            column.id = 'YearSalaryColumn';
            head.insertBefore(column, head.cells[1]);
        } else {
            head.cells[1].remove();
        }
    }
    if (salaryShown) head.cells[1].textContent = say('salaryFound');
    const figures = (row, o) => {
        if (salaryShown) cell(row, o.salary);
        cell(row, o.withheld);
        cell(row, o.take_home);
        cell(row, o.cumulative_taxable);
        cell(row, o.rate_percent + '%');
        cell(row, o.cumulative_income);
        cell(row, o.cumulative_deductions);
        cell(row, o.quick_deduction);
        cell(row, o.cumulative_tax);
        cell(row, o.withheld_to_date);
    };
    for (const m of months) {
        const row = body.insertRow();
        row.dataset.month = m.month;
        cell(row, monthName(Number(m.month.slice(5))), true);
        figures(row, m);
    }
    const foot = byId('YearTable').tFoot;
    foot.replaceChildren();
    const sum = foot.insertRow();
    cell(sum, say('year'), true);
    figures(sum, total);

    // The headline: this month's withholding where the year is this
    // year's, December's (the year's last), and the year's figures.
    const now = new Date();
    const thisMonth = Number(byId('YearYear').value) === now.getFullYear()
        ? months.find((m) => Number(m.month.slice(5)) === now.getMonth() + 1) : undefined;
    const last = months[months.length - 1];
    byId('YearHeadline').textContent =
        (thisMonth && thisMonth !== last
            ? say('headlineThisMonth', {month: monthName(Number(thisMonth.month.slice(5))), withheld: thisMonth.withheld}) : '') +
        say('headlineMonth', {month: monthName(Number(last.month.slice(5))), withheld: last.withheld}) +
        say('headline', {withheld: total.withheld, take_home: total.take_home});
    // From a take-home pay: the one monthly salary to ask for, the
    // highest month's, and the months that need less.
    const askFor = byId('YearAskFor');
    askFor.hidden = !salaryShown;
    if (salaryShown) {
        const highest = months.reduce((a, m) => (Number(m.salary) > Number(a) ? m.salary : a), months[0].salary);
        const lower = months.filter((m) => m.salary !== highest)
            .map((m) => say('askForMonth', {month: monthName(Number(m.month.slice(5))), salary: m.salary}));
        askFor.textContent = lower.length === 0 ? say('askFor', {salary: highest})
            : say('askForDiffering', {salary: highest, list: lower.join(say('listSeparator'))});
    }
    drawChart(months);
    showBonus(bonus);
    sayInputs(months);
    answeredOn = today(now);
    byId('YearResult').hidden = false;
    if (quietly) return;
    byId('YearResult').classList.remove('stale');
    keepInputs();
    showProblem('YearProblem', '');
    bringIntoView(byId('YearResultHeading'));
    // The announcement: the year, and the bonus's outcome with its warning.
    let said = say('said', {year: byId('YearYear').value, withheld: total.withheld, take_home: total.take_home});
    if (bonus) {
        said += say('saidBonus', {amount: bonus.amount, cheaper: say('cheaperSaid.' + bonus.cheaper)});
        if (bonus.edge) said += say('saidEdge', {amount: bonus.edge.amount});
    }
    status.textContent = said;
}

// What the result was computed from, as typed, so that a printed or
// shared result says what it answers.
function sayInputs(months) {
    const first = Number(months[0].month.slice(5));
    const parts = amountFields.map((field) => say('inputItem', {name: field.labels[0].textContent, value: amountText(field) || '0'}));
    if (amountText(byId('YearBonus')) !== '') parts.push(say('inputBonus', {value: amountText(byId('YearBonus'))}));
    const ownMonths = monthCells.some((cells, m) => m + 1 >= first && cells.some((c) => amountText(c) !== ''));
    byId('YearInputsSaid').textContent = say('inputs', {year: byId('YearYear').value, first, list: parts.join(say('listSeparator'))}) +
        (ownMonths ? say('inputsOwnMonths') : '') + (byId('YearFromJanuary').checked ? say('inputsFromJanuary') : '') +
        (byId('YearLowEarner').checked ? say('inputsLowEarner') : '') + say('end');
}

function showBonus(bonus) {
    const element = byId('YearBonusResult');
    element.replaceChildren();
    if (!bonus) return;
    const heading = document.createElement('h2');
    heading.textContent = say('bonusHeading', {amount: bonus.amount});
    const list = document.createElement('ul');
    const item = (text) => {
        const li = document.createElement('li');
        li.textContent = text;
        list.appendChild(li);
    };
    if (bonus.separately === null) {
        item(say('bonusNotSeparate'));
    } else {
        item(say('bonusSeparately', {tax: bonus.separately, wages: bonus.wages_tax, bonus: bonus.bonus_tax}));
    }
    item(say('bonusCombined', {tax: bonus.combined}));
    item(say('bonusCheaper', {way: say('cheaper.' + bonus.cheaper)}) +
         (bonus.saving !== null && bonus.cheaper !== 'equal' ? say('bonusSaving', {amount: bonus.saving}) : ''));
    item(say('bonusAfterTax', {amount: bonus.after_tax}) + (bonus.cheaper === 'equal' ? '' : say('bonusAfterTaxCheaper')));
    item(say('bonusTakeHome', {amount: bonus.take_home_with_bonus}));
    element.append(heading, list);
    if (bonus.edge) {
        const warning = document.createElement('p');
        warning.className = 'warning';
        warning.textContent = say('bonusEdge', {edge: bonus.edge.amount, after: bonus.edge.after_tax});
        element.appendChild(warning);
    }
}

// --- keeping and sharing the inputs -------------------------------------------

// The inputs, by short names: in the browser's storage between visits,
// and in the address once computed, so that a result can be bookmarked
// or shared. A month's own figure is its column's letter and its number
// (w9 = September's salary).
const columnKeys = ['w', 's', 'a', 'o'];
function inputsAsParams() {
    const params = new URLSearchParams();
    params.set('y', byId('YearYear').value);
    params.set('m', byId('YearStart').value);
    amountFields.forEach((field, i) => { if (field.value.trim() !== '') params.set(columnKeys[i], field.value.trim()); });
    if (byId('YearBonus').value.trim() !== '') params.set('b', byId('YearBonus').value.trim());
    if (byId('YearFromJanuary').checked) params.set('j', '1');
    if (byId('YearLowEarner').checked) params.set('l', '1');
    if (byId('YearByTakeHome').checked) params.set('t', '1');
    monthCells.forEach((cells, m) => cells.forEach((cell, i) => {
        if (cell.value.trim() !== '') params.set(columnKeys[i] + (m + 1), cell.value.trim());
    }));
    return params;
}
// The parts of an address (a shared link, perhaps edited) that could not
// be used: said, and the rest kept, instead of a silent other answer.
let addressYear = null;
const unusedInAddress = [];
function fillFromParams(params, fromAddress = false) {
    if (params.has('y')) {
        // A year the list does not offer yet is added until the engine's law
        // replaces the list.
        const year = params.get('y');
        if (/^\d{4}$/.test(year)) {
            if (![...byId('YearYear').options].some((o) => o.value === year)) byId('YearYear').add(new Option(year, year));
            byId('YearYear').value = year;
            if (fromAddress) addressYear = year;
        } else if (fromAddress) {
            unusedInAddress.push(`y=${year}`);
        }
    }
    if (params.has('m')) {
        const start = byId('YearStart');
        if ([...start.options].some((o) => o.value === params.get('m'))) start.value = params.get('m');
        else if (fromAddress) unusedInAddress.push(`m=${params.get('m')}`);
    }
    amountFields.forEach((field, i) => { field.value = params.get(columnKeys[i]) ?? ''; });
    byId('YearBonus').value = params.get('b') ?? '';
    byId('YearFromJanuary').checked = params.get('j') === '1';
    byId('YearLowEarner').checked = params.get('l') === '1';
    byId('YearByTakeHome').checked = params.get('t') === '1';
    // Once the words are in place, the salary field's follow the box.
    if (elementsSaid()) {
        if (byId('YearByTakeHome').checked) sayTakeHome();
        else applyLanguage();
    }
    monthCells.forEach((cells, m) => cells.forEach((cell, i) => { cell.value = params.get(columnKeys[i] + (m + 1)) ?? ''; }));
    showMonths();
}
function keepInputs() {
    keepParams('year', inputsAsParams());
}
// What is typed is kept as it is typed, computed or not (the address
// carries it once computed).
for (const event of ['input', 'change']) {
    yearForm.addEventListener(event, () => stored.set(inputsKey('year'), inputsAsParams().toString()));
}
onForget(() => {
    fillFromParams(new URLSearchParams());
    byId('YearResult').hidden = true;
    byId('YearResult').classList.remove('stale');
    carried = null;
});
forgetButton('YearForget', 'YearSalary');
// The address's inputs come first (a shared or bookmarked result, which
// is computed at once); else the ones kept from the last visit.
const sharedInputs = new URLSearchParams(location.search);
const keptInputs = stored.get(inputsKey('year'));
if (sharedInputs.has('y')) fillFromParams(sharedInputs, true);
else if (keptInputs) fillFromParams(new URLSearchParams(keptInputs));
// Computed at once, unless a part of the address could not be used:
// then that is said, and the rest waits in the form.
if (sharedInputs.has('y')) {
    lawReady.then(() => {
        if (unusedInAddress.length === 0) {
            yearForm.requestSubmit();
            return;
        }
        const said = say('addressUnused', {parts: unusedInAddress.join(say('fieldsSeparator'))});
        showProblem('YearProblem', said);
        status.textContent = said;
    });
}

byId('YearSaveCsv').addEventListener('click', () => {
    download(new Blob(['\uFEFF' + tableCsv(answeredOn)], {type: 'text/csv;charset=utf-8'}), `${say('fileName', {year: byId('YearYear').value})}.csv`);
});

byId('YearSaveImage').addEventListener('click', () => {
    tablePicture().toBlob((blob) => download(blob, `${say('fileName', {year: byId('YearYear').value})}.png`), 'image/png');
});
byId('YearPrint').addEventListener('click', () => window.print());
// The year's wages, deductions and withholding into its settlement,
// which is worked out at once.
byId('YearToSettle').addEventListener('click', () => {
    if (carried) for (const listener of carryListeners) listener(carried);
});
// The settlement takes what the year carries.
const carryListeners = [];
export const onCarry = (listener) => carryListeners.push(listener);

// --- events -----------------------------------------------------------------

yearForm.addEventListener('submit', (event) => {
    event.preventDefault();
    compute();
});
submitOnEnter(yearForm);
staleOnInput(yearForm, byId('YearResult'));

// --- from a take-home pay -----------------------------------------------------------

// With the box ticked the salary field, and its column of the months,
// hold the take-home pay wanted; the salary is found for each month.
function sayTakeHome() {
    const byTakeHome = byId('YearByTakeHome').checked;
    const label = byId('YearSalary').labels[0];
    if (!label.dataset.salary) label.dataset.salary = label.textContent;
    label.textContent = byTakeHome ? say('takeHome') : label.dataset.salary;
    if (byTakeHome) byId('YearSalaryUnit').textContent = say('takeHomeUnit');
    byId('YearMonthTable').tHead.rows[0].cells[1].textContent = label.textContent;
    nameMonths();
}
byId('YearByTakeHome').addEventListener('change', () => {
    // The language's own words come back for the salary first.
    if (!byId('YearByTakeHome').checked) applyLanguage();
    else sayTakeHome();
});

// --- the language ---------------------------------------------------------------

function applyLanguage() {
    // The head's columns are the catalogue's; the salary found is put
    // back by the answer shown again.
    byId('YearSalaryColumn')?.remove();
    for (const part of [...document.querySelectorAll('main.year'), document.querySelector('nav.views')]) part.lang = language();
    sayElements();
    const button = byId('YearLanguage');
    button.textContent = say('language');
    button.lang = language() === 'en' ? 'zh-CN' : 'en';
    const salaryLabel = byId('YearSalary').labels[0];
    salaryLabel.dataset.salary = salaryLabel.textContent;
    nameMonths();
    sayRules();
    showMonths();
    if (byId('YearByTakeHome').checked) sayTakeHome();
    // The chooser and the helper are made again with the law's labels
    // in the language.
    contributions.remake();
    yearChooser.remake();
    if (lastAnswer) show(lastAnswer, true);
    languageChanged();
    sayTitle();
    // A problem shown is said again in the new language.
    if (problemShown('YearProblem', yearForm)) compute();
}
byId('YearLanguage').addEventListener('click', () => {
    switchLanguage();
    applyLanguage();
});

applyLanguage();
// The view opened gets the focus in its first field.
const firstField = {Year: 'YearSalary', Settle: 'SettleWages', Pay: 'PayAmount'}[shownLawView()?.[0]];
if (firstField) byId(firstField).focus();
