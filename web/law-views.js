'use strict';
// The views of the year's settlement (#settle) and of a payment for
// services, an article or a royalty (#pay), by today's law. As in the year
// view, every figure is the core's, as taxcalc settle --json --explain and
// taxcalc pay --json write them; this script gathers the inputs and words
// the answer.
(function () {
    const byId = (id) => document.getElementById(id);
    const shared = window.taxLawViews;
    const {say, ask, amountText, markField, markAmounts, showProblem, stored, today} = shared;

    // A figure with its unit, as the page words money.
    const yuan = (amount) => say('yuanAmount', {amount});

    // Rows of a step table: a name and its figure.
    function fillSteps(table, steps) {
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
    // The result shown, in view, the focus on its heading.
    function bringIntoView(section, heading) {
        section.hidden = false;
        shared.bringIntoView(heading);
    }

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
    shared.selectOnEntry(settleForm);
    shared.submitOnEnter(settleForm);
    shared.staleOnInput(settleForm, byId('SettleResult'));

    // The years: from the first of cumulative withholding to next year;
    // last year first, the one settled this spring.
    function offerSettleYears() {
        const first = Number(shared.ask({command: 'year_rules'}).first_year);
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
        await shared.coreReady;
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
        keepInputs('settle', settleItems.map(([name]) => name), settleFields, byId('SettleYear'));
        byId('SettleResult').classList.remove('stale');
        bringIntoView(byId('SettleResult'), byId('SettleResultHeading'));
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
    function sayAsked(id, asked, items) {
        byId(id).textContent = asked ? say('answeredFor', {inputs: items.join(say('listSeparator')), day: asked.on}) : '';
    }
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
    const settleChooser = shared.deductionChooser({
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
    // Amounts as typed added, those written with a leading '-' taken off.
    const exactSum = (lines) => {
        const answer = shared.ask({command: 'sum', amounts: lines.map((line) => (line.startsWith('-')
            ? {amount: line.slice(1), less: true} : {amount: line}))});
        return answer.error ? null : answer.sum;
    };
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
    // Forgetting the page's inputs forgets what was carried.
    shared.onForget(() => {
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
    shared.settleCarried = (carried) => {
        const items = {};
        for (const [name] of settleItems) {
            if (carried[name] !== undefined && carried[name] !== '0.00') items[name] = carried[name];
        }
        carryInto('year', String(carried.year), items);
        location.hash = '#settle';
        settleForm.requestSubmit();
    };

    // --- a payment ----------------------------------------------------------------------

    const payForm = byId('PayForm');
    shared.selectOnEntry(payForm);
    shared.submitOnEnter(payForm);
    shared.staleOnInput(payForm, byId('PayResult'));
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
        await shared.coreReady;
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
        keepInputs('pay', views.pay[0], views.pay[1]);
        bringIntoView(byId('PayResult'), byId('PayResultHeading'));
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
    // what the settlement has withheld. The sums are the core's.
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
    // Each entry's withholding by the core, in the order paid (the day,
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
                await shared.coreReady;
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
        await shared.coreReady;
        if (payList.length === 0) return;
        const items = {};
        for (const kind of ['labour', 'author', 'royalty']) {
            const amounts = payList.filter((p) => p.kind === kind).map((p) => p.amount);
            if (amounts.length > 0) items[kind] = exactSum(amounts);
        }
        items.withheld = exactSum(payList.map((p) => p.tax));
        if (Object.values(items).includes(null)) return;
        carryInto('list', payList[0].day.slice(0, 4), items);
        location.hash = '#settle';
        settleForm.requestSubmit();
    });
    showList();
    shared.onForget(() => {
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
    for (const [id, focus] of [['SettleForget', 'SettleWages'], ['PayForget', 'PayAmount']]) {
        byId(id).addEventListener('click', () => {
            shared.forgetAll();
            byId(focus).focus();
        });
    }

    // --- keeping and sharing the inputs ----------------------------------------------------

    // As in the year view: in the browser's storage, and in the address once
    // computed, by the settlement's item names (or the payment's).
    const valueOf = (field) => (field.type === 'checkbox' ? (field.checked ? '1' : '') : field.value.trim());
    function keepInputs(view, names, fields, year) {
        const params = new URLSearchParams();
        if (year) params.set('year', year.value);
        names.forEach((name, i) => { if (valueOf(fields[i]) !== '') params.set(name, valueOf(fields[i])); });
        shared.keepParams(view, params);
    }
    // Fills a view's fields from an address or what was kept; returns the
    // parts that could not be used (a year or a choice not offered).
    function fillInputs(params, names, fields, year) {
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
    const views = {
        settle: [settleItems.map(([name]) => name), settleFields, byId('SettleYear'), settleForm],
        pay: [['kind', 'amount', 'exempt', 'years', 'day', 'non_resident', 'gross', 'payer'],
              [byId('PayKind'), byId('PayAmount'), byId('PayExempt'), byId('PayYears'), byId('PayDate'), byId('PayNonResident'),
               byId('PayGross'), byId('PayPayer')], null, payForm],
    };
    // What is typed is kept as it is typed, computed or not.
    for (const [view, [names, fields, year, form]] of Object.entries(views)) {
        const keep = () => {
            const params = new URLSearchParams();
            if (year) params.set('year', year.value);
            names.forEach((name, i) => { if (valueOf(fields[i]) !== '') params.set(name, valueOf(fields[i])); });
            stored.set(shared.inputsKey(view), params.toString());
        };
        form.addEventListener('input', keep);
        form.addEventListener('change', keep);
    }

    // --- words in the page's language --------------------------------------------------------

    function sayAgain() {
        showList();
        showShares();
        settleChooser.remake();
        if (lastSettlement) showSettlement(lastSettlement);
        if (lastPayment) showPayment(lastPayment);
        // A problem shown is said again in the new language, by asking again.
        if (byId('SettleProblem').textContent !== '' || settleForm.querySelector('[aria-invalid=true]')) settle();
        if (byId('PayProblem').textContent !== '' || payForm.querySelector('[aria-invalid=true]')) pay();
    }
    shared.onLanguage(sayAgain);

    shared.coreReady.then(() => {
        offerSettleYears();
        showShares();
        settleChooser.choose();
        for (const [view, [names, fields, year, form]] of Object.entries(views)) {
            const kept = stored.get(shared.inputsKey(view));
            const inAddress = location.hash === `#${view}` ? new URLSearchParams(location.search) : null;
            if (inAddress && [...inAddress.keys()].length > 0) {
                const unused = fillInputs(inAddress, names, fields, year);
                if (unused.length === 0) {
                    form.requestSubmit();
                } else {
                    // Said, and the rest kept in the form, not computed otherwise.
                    const said = say('addressUnused', {parts: unused.join(say('fieldsSeparator'))});
                    showProblem(view === 'settle' ? 'SettleProblem' : 'PayProblem', said);
                    byId(view === 'settle' ? 'SettleStatus' : 'PayStatus').textContent = said;
                }
            } else if (kept) {
                fillInputs(new URLSearchParams(kept), names, fields, year);
            }
        }
        allowGross();
    });
})();
