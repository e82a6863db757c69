// The view of a payment for services, an article or a royalty, a lump sum
// or a month's wages on a day (#pay), by today's law, and the year's list
// of payments. As in the year view, every figure is the engine's, as
// taxcalc pay --json writes it; this module gathers the inputs and words
// the answer.
import {byId, today} from './dom.js';
import {amountText, markAmounts, markField, problemShown, selectOnEntry, showProblem, staleOnInput, submitOnEnter} from './fields.js';
import {ask, exactSum, lawReady} from './law.js';
import {carryAndSettle} from './settle.js';
import {stored} from './storage.js';
import {fillAtStart, fillSteps, keepAsTyped, keepInputs, sayAsked, showResult, yuan} from './view-parts.js';
import {forgetButton, onForget} from './views.js';
import {onLanguage, say} from './words.js';

// --- a payment ----------------------------------------------------------------------

const payForm = byId('PayForm');
const inputs = {
    names: ['kind', 'amount', 'exempt', 'years', 'day', 'non_resident', 'gross', 'payer'],
    fields: [byId('PayKind'), byId('PayAmount'), byId('PayExempt'), byId('PayYears'), byId('PayDate'), byId('PayNonResident'),
             byId('PayGross'), byId('PayPayer')],
    year: null,
    form: payForm,
};
selectOnEntry(payForm);
submitOnEnter(payForm);
staleOnInput(payForm, byId('PayResult'));
byId('PayDate').value = today();
// Back from the pay after tax: for wages alone.
// Lump sums taxed on their own by the annual table: a resident's, with
// the exempt limit or the years they need.
const lumpSums = ['severance', 'early-retirement', 'equity'];
const paymentKinds = ['labour', 'author', 'royalty'];
// The payments of one payer, kind and month (the key of the list's
// entries paid together), or none without a payer.
const payerKey = (payer, kind, day) => (payer === '' ? null : JSON.stringify([payer, kind, day.slice(0, 7)]));
// What the list holds of a payment's payer, kind and month, paid on or
// before its day: the earlier payments it is one payment with.
const earlierInList = (payer, kind, day) => {
    const key = payerKey(payer, kind, day);
    if (key === null) return null;
    const amounts = payList.filter((p) => payerKey(p.payer ?? '', p.kind, p.day) === key && p.day <= day).map((p) => p.amount);
    return amounts.length > 0 ? exactSum(amounts) : null;
};
const allowGross = () => {
    const kind = byId('PayKind').value;
    byId('PayGross').disabled = kind !== 'wages';
    if (byId('PayGross').disabled) byId('PayGross').checked = false;
    byId('PayNonResident').disabled = lumpSums.includes(kind);
    if (byId('PayNonResident').disabled) byId('PayNonResident').checked = false;
    byId('PayExemptField').hidden = kind !== 'severance';
    byId('PayYearsField').hidden = kind !== 'early-retirement';
    // A payer's payments of a kind within a month are one payment:
    // services, articles and royalties.
    byId('PayPayerField').hidden = !paymentKinds.includes(kind);
};
byId('PayKind').addEventListener('change', allowGross);

async function pay() {
    await lawReady;
    // Until a new answer, the last one is marked as the last.
    byId('PayResult').classList.add('stale');
    const amountField = byId('PayAmount');
    if (amountText(amountField) === '') {
        markField(amountField, byId('PayAmountProblem'), say('payAmountMissing'));
        return;
    }
    const kind = byId('PayKind').value;
    if (kind === 'severance' && amountText(byId('PayExempt')) === '') {
        markField(byId('PayExempt'), byId('PayExemptProblem'), say('payExemptMissing'));
        return;
    }
    if (!markAmounts(kind === 'severance' ? [amountField, byId('PayExempt')] : [amountField])) return;
    const years = byId('PayYears').value.normalize('NFKC').trim();
    if (kind === 'early-retirement' && !/^\d{1,2}$/.test(years)) {
        showProblem('PayProblem', say('payYearsMissing'));
        byId('PayStatus').textContent = say('payYearsMissing');
        return;
    }
    const nonResident = byId('PayNonResident').checked;
    // A resident's wages are withheld cumulatively: the year view.
    if (kind === 'wages' && !nonResident) {
        showProblem('PayProblem', say('payResidentWages'));
        byId('PayStatus').textContent = say('payResidentWages');
        return;
    }
    const day = byId('PayDate').value || today();
    const amount = amountText(amountField);
    const payer = byId('PayPayer').value.trim();
    const earlierOf = (k, d) => {
        const earlier = earlierInList(payer, k, d);
        return earlier === null ? {} : {earlier};
    };
    // A non-resident's wages: the month's by the monthly table then in force.
    const request = kind === 'severance' ? {command: kind, amount, exempt: amountText(byId('PayExempt')), on: day}
        : kind === 'early-retirement' ? {command: kind, amount, years: Number(years), on: day}
        : kind === 'equity' ? {command: kind, amount, on: day}
        : kind !== 'wages' ? {command: 'pay', kind, amount, on: day, non_resident: nonResident, ...earlierOf(kind, day)}
        : byId('PayGross').checked ? {command: 'month', net: amount, on: day} : {command: 'month', salary: amount, on: day};
    const answer = ask(request);
    if (answer.error) {
        showProblem('PayProblem', answer.error.message);
        byId('PayStatus').textContent = answer.error.message;
        return;
    }
    showProblem('PayProblem', '');
    lastPayment = {kind, gross: byId('PayGross').checked, answer, nonResident, on: today(), payer: paymentKinds.includes(kind) ? payer : ''};
    showPayment(lastPayment);
    byId('PayResult').classList.remove('stale');
    keepInputs('pay', inputs);
    showResult(byId('PayResult'), byId('PayResultHeading'));
    byId('PayStatus').textContent = byId('PayOutcome').textContent;
}
let lastPayment = null;

function showPayment({kind, gross, answer: p, nonResident, on, payer}) {
    // The kind by the name the form's list gives it.
    const kindName = [...byId('PayKind').options].find((o) => o.value === kind)?.textContent ?? kind;
    const asked = [kindName, say('payAmountItem', {value: gross ? p.after_tax_pay : (p.payment ?? p.salary ?? p.amount)}),
                   say('payDayItem', {day: p.date}), say(nonResident ? 'nonResidentItem' : 'residentItem')];
    if (p.earlier !== undefined) asked.push(say('payPayerItem', {payer, earlier: p.earlier}));
    sayAsked('PayInputsSaid', {on}, asked);
    if (kind === 'wages') {
        byId('PayAddToList').hidden = true;
        byId('PayOutcome').textContent = gross ? say('payGrossOutcome', {salary: p.salary, tax: p.tax, after: p.after_tax_pay})
                                               : say('payWagesOutcome', {tax: p.tax, after: p.after_tax_pay});
        fillSteps(byId('PaySteps'), [[say('stepMonthWages'), yuan(p.salary)], [say('stepDeduction'), yuan(p.deduction)],
                                     [say('stepTaxable'), yuan(p.taxable)], [say('stepRate'), p.rate_percent + '%'],
                                     [say('stepQuick'), yuan(p.quick_deduction)], [say('stepPayTax'), yuan(p.tax)],
                                     [say('stepAfterTax'), yuan(p.after_tax_pay)]]);
        return;
    }
    byId('PayOutcome').textContent = say('payOutcome', {tax: p.tax, after: p.after_tax});
    if (lumpSums.includes(kind)) {
        // Taxed on its own, outside the year's comprehensive income: not for the list.
        byId('PayAddToList').hidden = true;
        const steps = [[say('stepPayment'), yuan(p.amount)]];
        if (p.exempt !== undefined) steps.push([say('stepExempt'), yuan(p.exempt)]);
        if (p.years !== undefined) steps.push([say('stepYears'), p.years]);
        steps.push([say('stepTaxable'), yuan(p.taxable)], [say('stepRate'), p.rate_percent + '%'],
                   [say('stepQuick'), yuan(p.quick_deduction)], [say('stepPayTax'), yuan(p.tax)],
                   [say('stepAfterTax'), yuan(p.after_tax)]);
        fillSteps(byId('PaySteps'), steps);
        return;
    }
    // The year's list holds a resident's payments, of the payment's year.
    byId('PayAddToList').hidden = !p.resident;
    byId('PayAddToList').textContent = say('payAddToList', {year: p.date.slice(0, 4)});
    const steps = [[say('stepPayment'), yuan(p.payment)]];
    // One payment with the payer's earlier ones of the month: the
    // figures are the month's, and this one withholds what it adds.
    if (p.earlier !== undefined) steps.push([say('stepEarlier'), yuan(p.earlier)], [say('stepMonthPayments'), yuan(p.month_payments)]);
    steps.push([say('stepExpenses'), yuan(p.expenses)]);
    if (p.counted_percent !== '100') steps.push([say('stepCounted'), p.counted_percent + '%']);
    steps.push([say('stepTaxable'), yuan(p.taxable)], [say('stepRate'), p.rate_percent + '%'], [say('stepQuick'), yuan(p.quick_deduction)]);
    if (p.earlier !== undefined) steps.push([say('stepMonthTax'), yuan(p.month_tax)], [say('stepEarlierTax'), yuan(p.earlier_tax)]);
    steps.push([say('stepPayTax'), yuan(p.tax)], [say('stepAfterTax'), yuan(p.after_tax)]);
    fillSteps(byId('PaySteps'), steps);
}

payForm.addEventListener('submit', (event) => {
    event.preventDefault();
    pay();
});

// --- the year's list of payments ---------------------------------------------------------

// A resident's payments of one year, kept in the browser, carried into
// the settlement: each kind's sum, and the tax withheld on them added to
// what the settlement has withheld. The sums are the engine's.
const listKey = 'tax-pay-list';
let payList = [];
try {
    payList = JSON.parse(stored.get(listKey) ?? '[]');
} catch {
    // Not a list kept by this page: start afresh.
    payList = [];
}
if (!Array.isArray(payList)) payList = [];
const listItemText = (p) => say(p.payer ? 'payListItemPayer' : 'payListItem', {date: p.day, payer: p.payer, kind: say('kind.' + p.kind), amount: p.amount, tax: p.tax});
// Each entry's withholding by the engine, in the order paid (the day,
// then the order added): a payer's payments of a kind in a month are
// one payment, each withholding what it adds to the earlier ones' tax,
// so the list's tax is the month's payments' whatever their order.
function retaxList() {
    const paid = payList.map((p, i) => [p, i]).sort(([a, i], [b, j]) => (a.day < b.day ? -1 : a.day > b.day ? 1 : i - j));
    const before = new Map();
    for (const [p] of paid) {
        const key = payerKey(p.payer ?? '', p.kind, p.day);
        const earlier = key === null ? [] : (before.get(key) ?? []);
        const request = {command: 'pay', kind: p.kind, amount: p.amount, on: p.day};
        if (earlier.length > 0) request.earlier = exactSum(earlier);
        const answer = ask(request);
        if (!answer.error) p.tax = answer.tax;
        if (key !== null) before.set(key, [...earlier, p.amount]);
    }
}
const keepList = () => stored.set(listKey, JSON.stringify(payList));
function showList() {
    const list = byId('PayList');
    list.replaceChildren();
    payList.forEach((p, i) => {
        const item = document.createElement('li');
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.className = 'secondary';
        remove.textContent = say('payListRemove');
        remove.setAttribute('aria-label', say('payListRemoveLabel', {item: listItemText(p)}));
        remove.addEventListener('click', async () => {
            await lawReady;
            payList.splice(i, 1);
            retaxList();
            keepList();
            showList();
        });
        item.append(listItemText(p), ' ', remove);
        list.appendChild(item);
    });
    byId('PayListSection').hidden = payList.length === 0;
    if (payList.length > 0) byId('PayListHeading').textContent = say('payListHeading', {year: payList[0].day.slice(0, 4)});
}
byId('PayAddToList').addEventListener('click', () => {
    if (!lastPayment) return;
    const p = lastPayment.answer;
    let problem = '';
    if (lastPayment.kind === 'wages' || !p.resident) problem = say('payListNonResident');
    else if (payList.length > 0 && payList[0].day.slice(0, 4) !== p.date.slice(0, 4)) problem = say('payListOtherYear', {year: payList[0].day.slice(0, 4)});
    if (problem !== '') {
        showProblem('PayProblem', problem);
        byId('PayStatus').textContent = problem;
        return;
    }
    const entry = {day: p.date, kind: lastPayment.kind, amount: p.payment, tax: p.tax, payer: lastPayment.payer};
    const twin = payList.some((q) => q.day === entry.day && q.kind === entry.kind && q.amount === entry.amount &&
                                     (q.payer ?? '') === entry.payer);
    payList.push(entry);
    retaxList();
    keepList();
    showList();
    // The same payment tapped twice is listed twice, and said so.
    const added = say('payListAdded', {item: listItemText(entry)});
    byId('PayStatus').textContent = twin ? `${added} ${say('payListTwice')}` : added;
    showProblem('PayProblem', twin ? say('payListTwice') : '');
});
byId('PayClearList').addEventListener('click', () => {
    payList = [];
    keepList();
    showList();
});
byId('PayToSettle').addEventListener('click', async () => {
    await lawReady;
    if (payList.length === 0) return;
    const items = {};
    for (const kind of ['labour', 'author', 'royalty']) {
        const amounts = payList.filter((p) => p.kind === kind).map((p) => p.amount);
        if (amounts.length > 0) items[kind] = exactSum(amounts);
    }
    items.withheld = exactSum(payList.map((p) => p.tax));
    if (Object.values(items).includes(null)) return;
    carryAndSettle('list', payList[0].day.slice(0, 4), items);
});
showList();
onForget(() => {
    payList = [];
    stored.remove(listKey);
    showList();
    byId('PayAmount').value = '';
    byId('PayExempt').value = '';
    byId('PayYears').value = '';
    byId('PayPayer').value = '';
    byId('PayNonResident').checked = false;
    byId('PayGross').checked = false;
    byId('PayKind').selectedIndex = 0;
    byId('PayDate').value = today();
    byId('PayResult').hidden = true;
    byId('PayResult').classList.remove('stale');
    showProblem('PayProblem', '');
    lastPayment = null;
    allowGross();
});
forgetButton('PayForget', 'PayAmount');

keepAsTyped('pay', inputs);

// Said again in a new language; a problem shown, by asking again.
onLanguage(() => {
    showList();
    if (lastPayment) showPayment(lastPayment);
    if (problemShown('PayProblem', payForm)) pay();
});

lawReady.then(() => {
    fillAtStart('pay', inputs, 'PayProblem', 'PayStatus');
    allowGross();
});
