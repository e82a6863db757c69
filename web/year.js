'use strict';
// The year view: a resident's tax year of cumulative withholding and the
// annual bonus, by today's law. Every figure comes from the core, as
// taxcalc year --json writes it; this script only gathers the inputs into the
// year's lines and shows the answer.
(function () {
    const byId = (id) => document.getElementById(id);
    const view = byId('Year');
    const windowView = byId('Form1');
    const yearForm = byId('YearForm');
    const amountFields = ['YearSalary', 'YearSpecial', 'YearAdditional', 'YearOther'].map(byId);
    const monthBody = byId('YearMonthTable').tBodies[0];
    const status = byId('YearStatus');

    // --- words -------------------------------------------------------------------

    // The view speaks Chinese or English: the browser's first preference
    // between the two, or what the person chose with the switch. The
    // Chinese words are the markup's own; the English, and the phrases put
    // together here, are the catalogue the page shares with the year window
    // (messages/year-words.json). The law's
    // words come from the core in the same language.
    const words = window.taxYearWords;
    // The browser's storage, which may refuse (a private window, a full
    // disk): then nothing is kept, and the address still carries a result.
    const stored = {
        get(key) {
            try {
                return localStorage.getItem(key);
            } catch {
                return null;
            }
        },
        set(key, value) {
            try {
                localStorage.setItem(key, value);
            } catch {
                // Not kept: it holds for this visit.
            }
        },
        remove(key) {
            try {
                localStorage.removeItem(key);
            } catch {
                // Nothing was kept.
            }
        },
    };
    const languageKey = 'tax-page-language';
    function preferredLanguage() {
        const chosen = stored.get(languageKey);
        if (chosen === 'en' || chosen === 'zh-CN') return chosen;
        const first = (navigator.languages ?? [navigator.language]).find((l) => /^(zh|en)\b/i.test(l)) ?? 'zh';
        return first.toLowerCase().startsWith('en') ? 'en' : 'zh-CN';
    }
    let language = preferredLanguage();
    const say = (key, marks = {}) => words.phrases[key][language].replace(/\{(\w+)\}/g, (_, name) => marks[name]);
    const monthName = (m) => (language === 'en' ? say('monthNames').split(' ')[m - 1] : say('month', {month: m}));
    // The Chinese of each element the catalogue names, read once.
    const chineseWords = new Map();
    // An amount as typed, with full-width digits and point (２００００．５)
    // read as the digits they are.
    // An amount field's figure as the core reads it ("1.5万", "¥30,000" as
    // 15000.00 and 30000.00), or as typed where it cannot be read (or the
    // core is not there yet), for its problem to name it.
    // (Plain yuan stays as typed.)
    const typedText = (input) => input.value.normalize('NFKC').trim();
    const plainAmount = /^\d+(\.\d{1,2})?$/;
    const amountText = (input) => {
        const typed = typedText(input);
        if (typed === '' || plainAmount.test(typed) || !core) return typed;
        const read = ask({command: 'amount', text: typed});
        return read.error ? typed : read.amount;
    };

    // --- the two views ---------------------------------------------------------

    // The views of today's law by their addresses, each with its link.
    const lawViews = {'#settle': ['Settle', 'ToSettle'], '#pay': ['Pay', 'ToPay']};
    const shownLawView = () => (location.hash === '#window' ? null : lawViews[location.hash] ?? ['Year', 'ToYear']);
    // The page's language and title: the law's views in the reader's
    // language; the window of 1994 is Chinese, as designed.
    // (The title element's own text: document.title would trim it.)
    const titleElement = document.querySelector('title');
    const designedTitle = titleElement.textContent;
    function sayTitle() {
        const law = shownLawView() !== null;
        document.documentElement.lang = law ? language : 'zh-CN';
        windowView.lang = 'zh-CN';
        byId('WindowNote').lang = language;
        const title = law && language === 'en' ? say('pageTitle') : designedTitle;
        if (titleElement.textContent !== title) titleElement.textContent = title;
    }
    function showView() {
        // Today's law is the front door: the window of 1994 is at #window,
        // and every other address (#year of old links too) opens the year.
        const shown = shownLawView();
        const law = shown !== null;
        for (const id of ['Year', 'Settle', 'Pay']) byId(id).hidden = !law || shown[0] !== id;
        const closed = document.body.classList.contains('closed');
        windowView.hidden = law || closed;
        byId('Closed').hidden = law || !closed;
        byId('WindowNote').hidden = law;
        byId('YearLanguage').hidden = !law;
        // Beside the window, the way to today's law is its front door alone,
        // as before: the window's Tab cycle stays what it was.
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

    // --- the inputs ------------------------------------------------------------

    // The tax years offered run from the first of cumulative withholding,
    // as the core's law gives it, to this one; until the core is ready,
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

    // A field entered by a tap, a click or the keyboard has its whole text
    // selected, so that what is typed replaces it; a tap into the field that
    // already has the focus only moves the caret, to mend a digit.
    let justEntered = null;
    function selectOnEntry(form) {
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
    selectOnEntry(yearForm);

    // --- the core ---------------------------------------------------------------

    const coreReady = window.taxCalculator.core;
    let core = null;
    coreReady.then((module) => { core = module; });
    const withCoreText = (text, use) => window.taxCalculator.withCoreText(core, text, use);
    const coreText = () => core.UTF8ToString(core._tax_text());

    coreReady.then(() => {
        const rules = ask({command: 'year_rules'});
        offerYears({...rules, first_year: Number(rules.first_year)});
    });

    // --- the special additional deductions' chooser -----------------------------

    // The chooser's controls are made from the law's items, in the core's
    // order: a count for an item per child, a check box for one per person,
    // a list for a group of items that exclude each other, with a field for
    // the children taken at half or a check box for half where the item
    // allows it, and a field for an agreed share. A chooser works out a
    // month's sum (the year view's) or a year's (the settlement's, months
    // 12); its sum goes into its field only when the person says so.
    function control(tag, attributes) {
        const element = document.createElement(tag);
        Object.assign(element, attributes);
        return element;
    }
    function fieldRow(label, input, check) {
        const row = control('div', {className: check ? 'field check' : 'field'});
        const text = control('label', {htmlFor: input.id, textContent: label});
        row.append(...(check ? [input, text] : [text, input]));
        return row;
    }
    // ids: the chooser's elements (items, note, sum, apply) and the field
    // it fills; prefix: of its controls' ids; months: 1 or 12; year(): the
    // tax year chosen; filled(): after the field is filled.
    function deductionChooser({prefix, ids, months, year, filled}) {
        let items = [];
        let used = false;
        let chosenSum = null;
        const chooserId = (id, part) => prefix + id + (part ? '-' + part : '');
        function make(law) {
            const box = byId(ids.items);
            box.replaceChildren();
            const groupsMade = new Set();
            for (const item of law.items) {
                if (item.group) {
                    if (groupsMade.has(item.group)) continue;
                    groupsMade.add(item.group);
                    const label = law.groups.find((g) => g.group === item.group).label;
                    const select = control('select', {id: chooserId(item.group)});
                    select.add(new Option(say('none'), ''));
                    for (const member of law.items.filter((i) => i.group === item.group)) select.add(new Option(member.label, member.id));
                    box.appendChild(fieldRow(label, select));
                    continue;
                }
                if (item.per === 'child') {
                    const count = control('input', {id: chooserId(item.id), className: 'amount', type: 'number', inputMode: 'numeric',
                                                    min: '0', max: '20', value: '0'});
                    box.appendChild(fieldRow(say('children', {label: item.label}), count));
                } else {
                    box.appendChild(fieldRow(item.label, control('input', {id: chooserId(item.id), type: 'checkbox'}), true));
                }
            }
            // Halves and shares, after the items they belong to.
            for (const item of law.items) {
                if (item.half_share && item.per === 'child') {
                    // Each child whole or half on its own: of the children, how
                    // many the parents share.
                    const halves = control('input', {id: chooserId(item.id, 'halves'), className: 'amount', type: 'number',
                                                      inputMode: 'numeric', min: '0', max: '20', value: '0'});
                    box.appendChild(fieldRow(say('childrenHalved', {label: item.label}), halves));
                } else if (item.half_share) {
                    box.appendChild(fieldRow(say('coupleHalved', {label: item.label}), control('input', {id: chooserId(item.id, 'half'), type: 'checkbox'}), true));
                }
                if (item.agreed_share) {
                    const share = control('input', {id: chooserId(item.id, 'share'), className: 'amount', inputMode: 'decimal',
                                                    autocomplete: 'off', placeholder: say('capPlaceholder')});
                    const owner = item.group ? law.groups.find((g) => g.group === item.group).label : item.label;
                    box.appendChild(fieldRow(say('share', {label: owner}), share));
                }
            }
            for (const input of box.querySelectorAll('input, select')) {
                input.addEventListener(input.tagName === 'SELECT' || input.type === 'checkbox' ? 'change' : 'input', () => {
                    used = true;
                    choose();
                });
            }
        }
        // The choice as the engine reads it: each item taken, with its count,
        // how many of them at half, and an agreed share as typed.
        function choices() {
            const whole = (n) => (Number.isInteger(n) ? n : -1);
            return items.flatMap((item) => {
                const own = byId(chooserId(item.id));
                let count = 0;
                if (item.group) count = byId(chooserId(item.group)).value === item.id ? 1 : 0;
                else if (item.per === 'child') count = own.disabled ? 0 : Number(own.value || '0');
                else count = own.checked ? 1 : 0;
                let halves = 0;
                if (item.half_share && item.per === 'child') halves = own.disabled ? 0 : Number(byId(chooserId(item.id, 'halves')).value || '0');
                else if (item.half_share) halves = byId(chooserId(item.id, 'half')).checked ? 1 : 0;
                if (count === 0 && halves === 0) return [];
                const choice = {item: item.id, count: whole(count), halves: whole(halves)};
                const shareText = item.agreed_share ? amountText(byId(chooserId(item.id, 'share'))) : '';
                if (count > 0 && shareText !== '') choice.share = shareText;
                return [choice];
            });
        }
        function choose() {
            if (!core) return;
            const y = year();
            const law = ask({command: 'deduction_items', year: y});
            if (items.length === 0) make(law);
            items = law.items;
            // What each item is worth in the year; an item not yet in force
            // cannot be chosen.
            const worth = law.items.map((item) => (item.monthly !== null ? say('worth', {label: item.label, amount: item.monthly})
                                                                          : say('notInYear', {label: item.label, year: y})))
                .join(say('listSeparator'));
            for (const item of law.items) {
                if (!item.group) {
                    byId(chooserId(item.id)).disabled = item.monthly === null;
                    const halves = byId(chooserId(item.id, 'halves'));
                    if (halves) halves.disabled = item.monthly === null;
                    continue;
                }
                // A group's half or share belongs to the item chosen in it.
                const chosen = byId(chooserId(item.group)).value === item.id;
                for (const part of ['half', 'halves', 'share']) {
                    const input = byId(chooserId(item.id, part));
                    if (input) input.closest('.field').hidden = !chosen;
                }
            }
            if (!used) {
                byId(ids.note).textContent = say('standards', {year: y, list: worth});
                byId(ids.note).classList.remove('problem-note');
                return;
            }
            const answer = ask({command: 'deductions', year: y, choices: choices(), months});
            const ok = !answer.error;
            const text = ok ? answer.amount : answer.error.message;
            chosenSum = ok ? text : null;
            const apply = byId(ids.apply);
            const each = months === 1 ? 'Monthly' : 'Yearly';
            apply.hidden = !ok || byId(ids.field).value.trim() === text;
            apply.textContent = say('apply' + each, {amount: text});
            byId(ids.note).textContent = ok ? say('chosen' + each, {amount: text, year: y, list: worth}) : text;
            byId(ids.note).classList.toggle('problem-note', !ok);
            // A screen reader hears the sum, not the year's standards again.
            byId(ids.sum).textContent = ok ? say(months === 1 ? 'monthlyAmount' : 'yearlyAmount', {amount: text}) : text;
        }
        byId(ids.apply).addEventListener('click', () => {
            if (chosenSum === null) return;
            const each = months === 1 ? 'Monthly' : 'Yearly';
            fillFromHelper(ids.field, chosenSum, ids.apply, ids.note, ['applied' + each, 'appliedReplacing' + each]);
            filled();
        });
        return {
            choose,
            // Made again, in another language: the choice starts over.
            remake() {
                items = [];
                used = false;
                choose();
            },
        };
    }
    // A helper's sum goes into its field only when asked; its note then
    // says what figure it replaced.
    function fillFromHelper(fieldId, sum, applyId, noteId, [applied, replacing]) {
        const field = byId(fieldId);
        const before = field.value.trim();
        field.value = sum;
        byId(applyId).hidden = true;
        byId(noteId).textContent = before !== '' && before !== sum ? say(replacing, {amount: sum, before})
                                                                   : say(applied, {amount: sum});
    }
    const yearChooser = deductionChooser({
        prefix: 'Choose-', months: 1, year: () => Number(byId('YearYear').value), filled: () => showMonths(),
        ids: {items: 'ChooserItems', note: 'ChooserNote', sum: 'ChooserSum', apply: 'ChooserApply', field: 'YearAdditional'},
    });
    byId('YearYear').addEventListener('change', () => yearChooser.choose());
    coreReady.then(() => yearChooser.choose());

    // --- the social insurance and housing fund helper -------------------------------

    // A rate a line for each of the law's items, filled with the law's rate
    // where it sets one; the base is the salary unless one is given. The
    // sum goes into 社保公积金 only when the person says so.
    let contributionItems = [];
    let contributionSum = null;
    function makeContributionItems() {
        const items = ask({command: 'contribution_items'}).items;
        const box = byId('ContributionItems');
        const kept = new Map(contributionItems.map((item) => [item.id, byId('Contribution-' + item.id).value]));
        box.replaceChildren();
        for (const item of items) {
            const input = control('input', {id: 'Contribution-' + item.id, className: 'amount', inputMode: 'decimal',
                                            autocomplete: 'off', value: kept.get(item.id) ?? item.percent ?? ''});
            const unit = control('span', {id: 'Contribution-' + item.id + '-unit', className: 'unit',
                                          textContent: item.percent === null ? say('contributionCitySets')
                                              : say('contributionRateUnit', {rate: item.percent})});
            input.setAttribute('aria-describedby', unit.id);
            const row = fieldRow(say('contributionRate', {label: item.label}), input);
            row.appendChild(unit);
            box.appendChild(row);
            input.addEventListener('input', contribute);
        }
        contributionItems = items;
    }
    // From a take-home pay with no base of one's own, the contributions are
    // no figure yet: they follow the salary being found, within the base's
    // limits, and the core searches with them (the take-home pay as the
    // base would count too little). Said so, and 社保公积金 is theirs then.
    let contributionsFollow = false;
    const followsSalary = () => byId('YearByTakeHome').checked && amountText(byId('ContributionBase')) === '';
    const specialFields = () => [byId('YearSpecial'), ...monthCells.map((cells) => cells[1])];
    function setFollow(on) {
        if (on === contributionsFollow) return;
        contributionsFollow = on;
        for (const field of specialFields()) {
            if (field.dataset.placeholder === undefined) field.dataset.placeholder = field.placeholder;
            if (on) field.value = '';
            field.disabled = on;
            field.placeholder = on ? say('specialFollows') : field.dataset.placeholder;
        }
        byId('YearResult').classList.add('stale');
    }
    const contributionRates = () => contributionItems.map((item) => ({item: item.id, percent: amountText(byId('Contribution-' + item.id))}));
    function contribute() {
        if (!core || contributionItems.length === 0) return;
        const follow = followsSalary();
        if (!follow) setFollow(false);
        const base = follow ? '' : amountText(byId('ContributionBase')) || amountText(byId('YearSalary'));
        const answer = ask({command: 'contributions', base, lower: amountText(byId('ContributionLower')),
                            upper: amountText(byId('ContributionUpper')), rates: contributionRates()});
        const ok = !answer.error;
        const text = ok ? '' : answer.error.message;
        const apply = byId('ContributionApply');
        if (!ok) {
            contributionSum = null;
            apply.hidden = true;
            setFollow(false);
            byId('ContributionNote').textContent = text;
            byId('ContributionSum').textContent = text;
            return;
        }
        if (follow) {
            contributionSum = null;
            const list = contributionItems.map((item) => say('contributionRateSaid', {label: item.label,
                rate: amountText(byId('Contribution-' + item.id)) || '0'})).join(say('listSeparator'));
            const note = say(contributionsFollow ? 'contributionsFollowing' : 'contributionsWouldFollow', {list});
            byId('ContributionNote').textContent = note;
            byId('ContributionSum').textContent = note;
            apply.textContent = say('contributionFollowApply');
            apply.hidden = contributionsFollow;
            return;
        }
        contributionSum = answer.total;
        const list = answer.items.map((item, i) => say('contributionItem', {label: contributionItems[i].label, amount: item.amount}))
            .join(say('listSeparator'));
        byId('ContributionNote').textContent = say('contributionsSaid', {base: answer.base, list, total: answer.total});
        byId('ContributionSum').textContent = say('monthlyAmount', {amount: answer.total});
        apply.textContent = say('contributionApply', {amount: answer.total});
        apply.hidden = amountText(byId('YearSpecial')) === answer.total;
    }
    for (const id of ['ContributionBase', 'ContributionLower', 'ContributionUpper', 'YearSalary']) {
        byId(id).addEventListener('input', contribute);
    }
    byId('YearContributions').addEventListener('toggle', contribute);
    byId('YearByTakeHome').addEventListener('change', contribute);
    byId('ContributionApply').addEventListener('click', () => {
        if (followsSalary()) {
            setFollow(true);
            contribute();
        } else if (contributionSum !== null) {
            fillFromHelper('YearSpecial', contributionSum, 'ContributionApply', 'ContributionNote',
                           ['contributionApplied', 'contributionAppliedReplacing']);
            showMonths();
        }
    });
    coreReady.then(() => {
        makeContributionItems();
        contribute();
    });

    // What is wrong with an amount, in taxcalc's words, or ''.
    const amountProblem = (text) => ask({command: 'amount', text}).error?.message ?? '';

    function markField(field, problemElement, problem) {
        problemElement?.classList.remove('reading');
        if (problem === '') field.removeAttribute('aria-invalid');
        else field.setAttribute('aria-invalid', 'true');
        if (problemElement) {
            problemElement.replaceChildren(problem);
            problemElement.lang = problem === '' ? '' : language;
        }
    }

    // A field's problem next to it, or how a figure typed in another form
    // than plain yuan was read ("读作 15000.00 元").
    function markAmount(field, problem, reading) {
        const problemElement = byId(field.id + 'Problem');
        markField(field, problemElement, problem);
        const shown = problem === '' && reading !== null && !plainAmount.test(typedText(field)) ? reading : null;
        problemElement?.classList.toggle('reading', shown !== null);
        if (shown !== null) {
            problemElement.replaceChildren(say('readAs', {amount: shown}));
            problemElement.lang = language;
        }
    }
    // Fields' amounts marked next to them (an empty one counts zero); true
    // when all can be read.
    function markAmounts(fields) {
        let ok = true;
        for (const field of fields) {
            const problem = amountText(field) === '' ? '' : amountProblem(amountText(field));
            markAmount(field, problem, typedText(field) === '' ? null : amountText(field));
            ok = ok && problem === '';
        }
        return ok;
    }

    // A request of the law, answered by the engine: the answer's object, or
    // {error: {class, message, field}} in the page's language.
    function ask(request) {
        withCoreText(JSON.stringify({...request, language: language === 'en' ? 'en' : 'zh'}),
                     (text) => core._tax_answer(text));
        return JSON.parse(coreText());
    }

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

    // The form as typed, read by the core's rules for it (the year_form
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

    function showProblem(id, text) {
        const element = byId(id);
        element.textContent = text;
        element.lang = text === '' ? '' : language;
    }

    async function compute() {
        await coreReady;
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
            if (contributionsFollow) {
                request.contribution_rates = contributionRates().map((rate) => rate.percent || '0');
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

    // On a phone a result begins below the screen: it is brought into view
    // with the focus on its heading, where a screen reader reads on.
    function bringIntoView(heading) {
        heading.tabIndex = -1;
        heading.focus({preventScroll: true});
        heading.scrollIntoView({block: 'start'});
    }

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

    // Bars of the month's withholding, one row a month with its figure at
    // the bar's end and a scale below, drawn in units of about a CSS pixel
    // on a phone, so that the 16-unit text stays legible there. Only the
    // drawing is scaled here; the figures are the core's.
    const chart = {width: 320, row: 26, labels: 44, bars: 190, scale: 34};
    function niceStep(highest) {
        const magnitude = 10 ** Math.floor(Math.log10(highest));
        return [1, 2, 5, 10].map((f) => f * magnitude).find((step) => highest / step <= 3);
    }
    function drawChart(months) {
        const svg = byId('YearChart');
        const ns = 'http://www.w3.org/2000/svg';
        const shape = (tag, attributes, text) => {
            const element = document.createElementNS(ns, tag);
            for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, String(value));
            if (text !== undefined) element.textContent = text;
            svg.appendChild(element);
        };
        svg.replaceChildren();
        const height = months.length * chart.row + chart.scale;
        svg.setAttribute('viewBox', `0 0 ${chart.width} ${height}`);
        const highest = Math.max(...months.map((m) => Number(m.withheld)), 0);
        const step = highest > 0 ? niceStep(highest) : 1;
        const top = highest > 0 ? Math.ceil(highest / step) * step : 1;
        const x = (value) => chart.labels + (value / top) * chart.bars;
        const axisY = months.length * chart.row;
        for (let tick = 0; tick <= top; tick += step) {
            shape('line', {x1: x(tick), x2: x(tick), y1: 0, y2: axisY + 4, class: tick === 0 ? 'axis' : 'grid'});
            shape('text', {x: x(tick), y: axisY + 22, 'text-anchor': 'middle'}, String(tick));
        }
        shape('line', {x1: chart.labels, x2: x(top), y1: axisY, y2: axisY, class: 'axis'});
        months.forEach((month, i) => {
            const y = i * chart.row;
            const end = x(Number(month.withheld));
            shape('text', {x: chart.labels - 6, y: y + 18, 'text-anchor': 'end'}, monthName(Number(month.month.slice(5))));
            shape('rect', {x: chart.labels, y: y + 4, width: end - chart.labels, height: chart.row - 8, class: 'bar'});
            shape('text', {x: end + 4, y: y + 18}, month.withheld);
        });
        byId('YearChartCaption').textContent = say('chartCaption', {
            list: months.map((m) => say('chartItem', {month: monthName(Number(m.month.slice(5))), amount: m.withheld}))
                .join(say('listSeparator')),
        });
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
            // A year the list does not offer yet is added until the core's law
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
        if (chineseWords.size > 0) {
            if (byId('YearByTakeHome').checked) sayTakeHome();
            else applyLanguage();
        }
        monthCells.forEach((cells, m) => cells.forEach((cell, i) => { cell.value = params.get(columnKeys[i] + (m + 1)) ?? ''; }));
        showMonths();
    }
    // A view's inputs kept in the browser and carried in the address, so
    // that a result can be bookmarked or shared.
    const inputsKey = (view) => `tax-${view}-inputs`;
    function keepParams(view, params) {
        stored.set(inputsKey(view), params.toString());
        history.replaceState(null, '', `?${params}#${view}`);
    }
    function keepInputs() {
        keepParams('year', inputsAsParams());
    }
    // What is typed is kept as it is typed, computed or not (the address
    // carries it once computed).
    for (const event of ['input', 'change']) {
        yearForm.addEventListener(event, () => stored.set(inputsKey('year'), inputsAsParams().toString()));
    }
    // One forget for everything the page keeps of what was typed, offered in
    // every view: each view's inputs and results, the list of payments and
    // what was carried into the settlement (the language chosen stays).
    const forgetListeners = [];
    function forgetAll() {
        for (const view of ['year', 'settle', 'pay']) stored.remove(inputsKey(view));
        fillFromParams(new URLSearchParams());
        byId('YearResult').hidden = true;
        byId('YearResult').classList.remove('stale');
        carried = null;
        for (const listener of forgetListeners) listener();
        const hash = location.hash || '#year';
        history.replaceState(null, '', `${location.pathname}${hash}`);
        const said = say('forgotten');
        status.textContent = said;
        for (const id of ['SettleStatus', 'PayStatus']) byId(id).textContent = said;
    }
    byId('YearForget').addEventListener('click', () => {
        forgetAll();
        byId('YearSalary').focus();
    });
    // The address's inputs come first (a shared or bookmarked result, which
    // is computed at once); else the ones kept from the last visit.
    const sharedInputs = new URLSearchParams(location.search);
    const keptInputs = stored.get(inputsKey('year'));
    if (sharedInputs.has('y')) fillFromParams(sharedInputs, true);
    else if (keptInputs) fillFromParams(new URLSearchParams(keptInputs));
    // Computed at once, unless a part of the address could not be used:
    // then that is said, and the rest waits in the form.
    if (sharedInputs.has('y')) {
        coreReady.then(() => {
            if (unusedInAddress.length === 0) {
                yearForm.requestSubmit();
                return;
            }
            const said = say('addressUnused', {parts: unusedInAddress.join(say('fieldsSeparator'))});
            showProblem('YearProblem', said);
            status.textContent = said;
        });
    }

    // The table as CSV, as spreadsheets read it: UTF-8 with its byte-order
    // mark, a cell quoted where it holds a comma or a quote.
    // First what the table answers, a cell a line (the inputs and the day
    // it was worked out), an empty line, then the table.
    let answeredOn = '';
    // A day as the date field writes it (today unless given).
    function today(now = new Date()) {
        return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
    }
    function tableCsv() {
        const quoted = (text) => (/[",\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text);
        const heading = [byId('YearInputsSaid').textContent, say('workedOutOn', {day: answeredOn}), ''].map(quoted);
        return [...heading, ...[...byId('YearTable').rows].map((row) => [...row.cells].map((c) => quoted(c.textContent)).join(','))]
            .join('\r\n') + '\r\n';
    }
    byId('YearSaveCsv').addEventListener('click', () => {
        download(new Blob(['\uFEFF' + tableCsv()], {type: 'text/csv;charset=utf-8'}), `${say('fileName', {year: byId('YearYear').value})}.csv`);
    });

    // The table as a picture: drawn cell by cell on a canvas at twice the
    // screen's density, as the table reads (bold head and year's row, figures
    // to the right), and saved as PNG.
    function tablePicture() {
        const rows = [...byId('YearTable').rows].map((row) => [...row.cells].map((c) => c.textContent));
        const scale = Math.max(2, window.devicePixelRatio || 1);
        const canvas = document.createElement('canvas');
        const context = canvas.getContext('2d');
        const font = (bold) => `${bold ? 'bold ' : ''}16px 'DejaVu Sans', 'AR PL UMing CN', sans-serif`;
        const padding = 8;
        const rowHeight = 32;
        const last = rows.length - 1;
        const widths = rows[0].map((_, column) => Math.max(...rows.map((row, r) => {
            context.font = font(r === 0 || r === last);
            return context.measureText(row[column]).width;
        })) + 2 * padding);
        const title = byId('YearInputsSaid').textContent;
        context.font = font(false);
        const width = Math.ceil(Math.max(widths.reduce((a, b) => a + b, 0), context.measureText(title).width + 2 * padding));
        const height = (rows.length + 1) * rowHeight;
        canvas.width = width * scale;
        canvas.height = height * scale;
        context.scale(scale, scale);
        context.fillStyle = '#fff';
        context.fillRect(0, 0, width, height);
        context.fillStyle = '#000';
        context.textBaseline = 'middle';
        context.font = font(false);
        context.fillText(title, padding, rowHeight / 2);
        rows.forEach((row, r) => {
            const y = (r + 1) * rowHeight;
            context.font = font(r === 0 || r === last);
            let x = 0;
            row.forEach((text, column) => {
                const right = column > 0 && r > 0;
                context.textAlign = right ? 'right' : 'left';
                context.fillText(text, right ? x + widths[column] - padding : x + padding, y + rowHeight / 2);
                x += widths[column];
            });
            context.fillRect(0, y + rowHeight - (r === 0 || r === last - 1 ? 2 : 1), width, r === 0 || r === last - 1 ? 2 : 1);
        });
        return canvas;
    }
    function download(blob, name) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }
    byId('YearSaveImage').addEventListener('click', () => {
        tablePicture().toBlob((blob) => download(blob, `${say('fileName', {year: byId('YearYear').value})}.png`), 'image/png');
    });
    byId('YearPrint').addEventListener('click', () => window.print());
    // The year's wages, deductions and withholding into its settlement,
    // which is worked out at once.
    byId('YearToSettle').addEventListener('click', () => {
        if (carried) window.taxLawViews.settleCarried(carried);
    });

    // --- events -----------------------------------------------------------------

    yearForm.addEventListener('submit', (event) => {
        event.preventDefault();
        compute();
    });
    // Enter in any field computes, but not while an input method is
    // composing (Enter then commits the text): a text field submits by
    // itself, a list or a check box is made to.
    function submitOnEnter(form) {
        form.addEventListener('keydown', (event) => {
            if (event.key !== 'Enter' || event.isComposing || event.keyCode === 229) return;
            if (event.target instanceof HTMLSelectElement || event.target.type === 'checkbox') {
                event.preventDefault();
                form.requestSubmit();
            }
        });
    }
    submitOnEnter(yearForm);
    // A result shown is out of date as soon as an input changes: marked as
    // the last one (and read so) until the next computation.
    function staleOnInput(form, result) {
        const mark = () => { if (!result.hidden) result.classList.add('stale'); };
        form.addEventListener('input', mark);
        form.addEventListener('change', mark);
    }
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
        for (const part of [...document.querySelectorAll('main.year'), document.querySelector('nav.views')]) part.lang = language;
        for (const entry of words.elements) {
            // A selector may name several elements of the same words (a button in each view).
            for (const element of document.querySelectorAll(entry.select)) {
                const read = () => (entry.attribute ? element.getAttribute(entry.attribute) : element.textContent);
                if (!chineseWords.has(entry.select)) chineseWords.set(entry.select, read());
                const text = language === 'en' ? entry.en : chineseWords.get(entry.select);
                if (entry.attribute) element.setAttribute(entry.attribute, text);
                else element.textContent = text;
            }
        }
        const button = byId('YearLanguage');
        button.textContent = say('language');
        button.lang = language === 'en' ? 'zh-CN' : 'en';
        const salaryLabel = byId('YearSalary').labels[0];
        salaryLabel.dataset.salary = salaryLabel.textContent;
        nameMonths();
        sayRules();
        showMonths();
        if (byId('YearByTakeHome').checked) sayTakeHome();
        // The chooser and the helper are made again with the law's labels
        // in the language.
        if (core) {
            makeContributionItems();
            contribute();
            yearChooser.remake();
        }
        if (lastAnswer) show(lastAnswer, true);
        for (const listener of languageListeners) listener();
        sayTitle();
        // A problem shown is said again in the new language.
        if (byId('YearProblem').textContent !== '' || yearForm.querySelector('[aria-invalid=true]')) compute();
    }
    const languageListeners = [];
    byId('YearLanguage').addEventListener('click', () => {
        language = language === 'en' ? 'zh-CN' : 'en';
        stored.set(languageKey, language);
        applyLanguage();
    });

    // What the other views of today's law share with this one.
    window.taxLawViews = {
        say, monthName, coreReady, ask, amountText, amountProblem, markField, markAmounts, today,
        selectOnEntry, submitOnEnter, staleOnInput, showProblem, bringIntoView, stored, inputsKey, keepParams,
        language: () => language,
        onLanguage: (listener) => languageListeners.push(listener),
        forgetAll,
        onForget: (listener) => forgetListeners.push(listener),
        deductionChooser,
        settleCarried: () => {},
    };

    applyLanguage();
    showView();
    // The view opened gets the focus in its first field.
    const firstField = {Year: 'YearSalary', Settle: 'SettleWages', Pay: 'PayAmount'}[shownLawView()?.[0]];
    if (firstField) byId(firstField).focus();
})();
