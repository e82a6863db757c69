// The view of the year's settlement (#settle), by today's law. As in the
// year view, every figure is the engine's, as taxcalc settle --json
// --explain writes it; this module gathers the inputs and words the answer,
// and holds what the year view and the list of payments carry into it.
import {deductionChooser} from './chooser.js';
import {byId, today} from './dom.js';
import {amountText, markAmounts, problemShown, selectOnEntry, showProblem, staleOnInput, submitOnEnter} from './fields.js';
import {ask, exactSum, lawReady} from './law.js';
import {stored} from './storage.js';
import {fillAtStart, fillSteps, keepAsTyped, keepInputs, sayAsked, showResult, yuan} from './view-parts.js';
import {forgetButton, onForget} from './views.js';
import {onLanguage, say} from './words.js';
import {onCarry} from './year.js';

// --- the settlement -------------------------------------------------------------

// The fields by the names of the settlement's items.
const settleItems = [['wages', 'SettleWages'], ['labour', 'SettleLabour'], ['author', 'SettleAuthor'],
                     ['royalty', 'SettleRoyalty'], ['bonus', 'SettleBonus'], ['special', 'SettleSpecial'],
                     ['additional', 'SettleAdditional'], ['pension', 'SettlePension'],
                     ['health_insurance', 'SettleHealth'], ['other', 'SettleOther'],
                     ['donation', 'SettleDonation'], ['reduction', 'SettleReduction'],
                     ['withheld', 'SettleWithheld']];
const settleFields = settleItems.map(([, id]) => byId(id));
const settleForm = byId('SettleForm');
const inputs = {names: settleItems.map(([name]) => name), fields: settleFields, year: byId('SettleYear'), form: settleForm};
selectOnEntry(settleForm);
submitOnEnter(settleForm);
staleOnInput(settleForm, byId('SettleResult'));

// The years: from the first of cumulative withholding to next year;
// last year first, the one settled this spring.
function offerSettleYears() {
    const first = Number(ask({command: 'year_rules'}).first_year);
    const select = byId('SettleYear');
    const chosen = select.value;
    const thisYear = new Date().getFullYear();
    select.replaceChildren();
    for (let y = first; y <= Math.max(first, thisYear + 1); ++y) select.add(new Option(String(y), String(y)));
    select.value = chosen || String(Math.max(first, thisYear - 1));
}

// The settlement's request: the year and each item given, every step
// explained.
function settlementRequest() {
    const request = {command: 'settle', year: Number(byId('SettleYear').value), explain: true};
    settleItems.forEach(([name], i) => {
        const text = amountText(settleFields[i]);
        if (text !== '') request[name] = text;
    });
    return request;
}

let lastSettlement = null;
async function settle() {
    await lawReady;
    if (!markAmounts(settleFields)) {
        byId('SettleResult').classList.add('stale');
        showProblem('SettleProblem', '');
        return;
    }
    const answer = ask(settlementRequest());
    if (answer.error) {
        byId('SettleResult').classList.add('stale');
        showProblem('SettleProblem', answer.error.message);
        byId('SettleStatus').textContent = answer.error.message;
        return;
    }
    showProblem('SettleProblem', '');
    lastSettlement = answer;
    lastSettlement.asked = {request: settlementRequest(), on: today()};
    showSettlement(lastSettlement);
    keepInputs('settle', inputs);
    byId('SettleResult').classList.remove('stale');
    showResult(byId('SettleResult'), byId('SettleResultHeading'));
    byId('SettleStatus').textContent = byId('SettleOutcome').textContent;
}

function settlementOutcome(s) {
    const amount = s.result.amount;
    const e = s.explained;
    if (s.result.kind === 'refund') return say('settleRefund', {amount});
    if (s.result.kind === 'pay') return say('settlePay', {amount});
    if (s.result.kind === 'exempt') {
        return e.exempt_because === 'income' ? say('settleExemptIncome', {amount, limit: e.exempt_income_at_most})
                                             : say('settleExemptBalance', {amount, limit: e.exempt_balance_at_most});
    }
    return say('settleNone');
}

// What a result answers, with the day it was worked out: on the screen
// and on paper.
function showSettlement(s) {
    const e = s.explained;
    byId('SettleOutcome').textContent = settlementOutcome(s);
    if (s.asked) {
        const r = s.asked.request;
        sayAsked('SettleInputsSaid', s.asked, [say('settleYearItem', {year: r.year}),
            ...settleItems.filter(([name]) => r[name] !== undefined)
                .map(([name, id]) => say('settleItem', {name: byId(id).labels[0].textContent, value: r[name]}))]);
    }
    // A deduction with a cap shows what was given where the cap bit.
    const capped = (deducted, given) => (deducted === given ? yuan(deducted) : say('settleCapped', {deducted, given}));
    const steps = [[say('stepWages'), yuan(e.wages)]];
    if (e.payments !== '0.00') steps.push([say('stepPayments'), yuan(e.payments)]);
    if (e.bonus_added !== null) steps.push([say('stepBonusAdded'), yuan(e.bonus_added)]);
    steps.push([say('stepIncome'), yuan(s.income)], [say('stepBasic'), yuan(e.basic)]);
    for (const [key, deducted, given] of [['stepSpecial', e.special, e.special],
                                          ['stepAdditional', e.additional, e.additional],
                                          ['stepPension', e.pension, e.pension_given],
                                          ['stepHealth', e.health_insurance, e.health_insurance_given],
                                          ['stepOther', e.other, e.other]]) {
        if (given !== '0.00') steps.push([say(key), capped(deducted, given)]);
    }
    if (e.donation_given !== '0.00') {
        steps.push([say('stepDonation'), e.donation === e.donation_given ? yuan(e.donation)
            : say('settleDonationCapped', {deducted: e.donation, given: e.donation_given, percent: e.donation_percent})]);
    }
    steps.push([say('stepDeductions'), yuan(s.deductions)], [say('stepTaxable'), yuan(s.taxable)],
               [say('stepRate'), s.rate_percent + '%'], [say('stepQuick'), yuan(s.quick_deduction)],
               [say('stepTaxBefore'), yuan(e.tax_before_reduction)]);
    if (e.bonus_tax !== '0.00') steps.push([say('stepBonusTax'), yuan(e.bonus_tax)]);
    if (e.reduction !== '0.00') steps.push([say('stepReduction'), yuan(e.reduction)]);
    steps.push([say('stepTax'), yuan(s.tax)], [say('stepWithheld'), yuan(s.withheld)],
               [say('stepBalance'), yuan(s.balance)]);
    fillSteps(byId('SettleSteps'), steps);

    const bonus = byId('SettleBonusResult');
    bonus.replaceChildren();
    if (s.combined !== undefined) {
        const list = document.createElement('ul');
        const item = (text) => { list.appendChild(document.createElement('li')).textContent = text; };
        if (s.separately !== null) item(say('settleSeparately', {tax: s.separately}));
        else item(say('bonusNotSeparate'));
        item(say('settleCombined', {tax: s.combined}));
        item(say('settleCheaper', {way: say('cheaper.' + s.cheaper)}));
        const heading = document.createElement('h3');
        heading.textContent = say('settleBonusHeading');
        bonus.append(heading, list);
    }
}

// The year's special additional deductions from the law's items.
const settleChooser = deductionChooser({
    prefix: 'SettleChoose-', months: 12, year: () => Number(byId('SettleYear').value), filled: () => {},
    ids: {items: 'SettleChooserItems', note: 'SettleChooserNote', sum: 'SettleChooserSum', apply: 'SettleChooserApply',
          field: 'SettleAdditional'},
});
byId('SettleYear').addEventListener('change', () => settleChooser.choose());

settleForm.addEventListener('submit', (event) => {
    event.preventDefault();
    settle();
});
// A year of withholding carried in from the year view, and settled.
// --- what the settlement holds from the other views --------------------------------

// The year view and the list of payments each carry their figures into
// the settlement as their share of its fields, kept in the browser:
// carrying again replaces that share instead of adding it a second
// time, and one source never wipes another's (nor what was typed). A
// field is what was typed in it plus each source's share.
const sharesKey = 'tax-settle-shares';
let shares = {year: '', from: {}};
try {
    const kept = JSON.parse(stored.get(sharesKey) ?? 'null');
    if (kept && typeof kept.year === 'string' && kept.from && typeof kept.from === 'object') shares = kept;
} catch {
    // Not kept by this page: nothing carried yet.
}
function carryInto(source, year, items) {
    const select = byId('SettleYear');
    const sameYear = shares.year === year && select.value === year;
    const from = sameYear ? shares.from : {};
    const replaced = [];
    settleItems.forEach(([name], i) => {
        const field = settleFields[i];
        const previous = from[source]?.[name];
        const mine = items[name];
        if (previous === undefined && mine === undefined) return;
        const others = Object.entries(from).filter(([other]) => other !== source)
            .map(([, share]) => share[name]).filter((amount) => amount !== undefined);
        // What was typed: the field less every share it holds (none
        // when it was changed to less than them, or is of another year).
        const typed = sameYear ? exactSum([amountText(field), ...[previous, ...others].filter((a) => a !== undefined).map((a) => '-' + a)]) : null;
        const value = exactSum([typed ?? '', ...others, mine ?? '']);
        if (value === null) return;
        if (previous !== undefined && previous !== mine) replaced.push(say('settleShareReplaced', {item: field.labels[0].textContent, before: previous, now: mine ?? '0.00'}));
        field.value = value === '0.00' ? '' : value;
    });
    from[source] = items;
    shares = {year, from};
    stored.set(sharesKey, JSON.stringify(shares));
    select.value = year;
    showShares(replaced);
}
// Where the settlement's figures came from, said next to it.
function showShares(replaced = []) {
    const note = byId('SettleShares');
    const parts = Object.entries(shares.from).filter(([, items]) => Object.keys(items).length > 0)
        .map(([source, items]) => say('settleShareOf.' + source, {items: Object.entries(items)
            .map(([name, amount]) => `${settleFields[settleItems.findIndex(([n]) => n === name)].labels[0].textContent} ${amount}`).join(say('listSeparator'))}));
    note.textContent = parts.length === 0 ? '' : [say('settleSharesIntro', {year: shares.year}), ...parts, ...replaced].join(' ');
    note.hidden = parts.length === 0;
}
// A source's share carried in, and the settlement worked out at once.
export function carryAndSettle(source, year, items) {
    carryInto(source, year, items);
    location.hash = '#settle';
    settleForm.requestSubmit();
}
// Forgetting the page's inputs forgets what was carried.
onForget(() => {
    shares = {year: '', from: {}};
    stored.remove(sharesKey);
    showShares();
    settleFields.forEach((field) => { field.value = ''; });
    byId('SettleResult').hidden = true;
    byId('SettleResult').classList.remove('stale');
    showProblem('SettleProblem', '');
    lastSettlement = null;
});
// The year view's figures: its wages, deductions and withholding (and
// its payments and bonus, where it has them); nothing of what is zero.
onCarry((carried) => {
    const items = {};
    for (const [name] of settleItems) {
        if (carried[name] !== undefined && carried[name] !== '0.00') items[name] = carried[name];
    }
    carryAndSettle('year', String(carried.year), items);
});

forgetButton('SettleForget', 'SettleWages');
keepAsTyped('settle', inputs);

// Said again in a new language; a problem shown, by asking again.
onLanguage(() => {
    showShares();
    settleChooser.remake();
    if (lastSettlement) showSettlement(lastSettlement);
    if (problemShown('SettleProblem', settleForm)) settle();
});

lawReady.then(() => {
    offerSettleYears();
    showShares();
    settleChooser.choose();
    fillAtStart('settle', inputs, 'SettleProblem', 'SettleStatus');
});
