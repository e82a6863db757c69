// The year view's helper for social insurance and the housing fund: the
// law's items and rates, worked out from a base by the engine.
import {byId, control} from './dom.js';
import {amountText, fieldRow, fillFromHelper} from './fields.js';
import {ask, lawLoaded, lawReady} from './law.js';
import {say} from './words.js';

// specialFields(): the fields of 社保公积金 (the common one and the months');
// filled(): after the sum went into the common one.
export function contributionsHelper({specialFields, filled}) {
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
    // limits, and the engine searches with them (the take-home pay as the
    // base would count too little). Said so, and 社保公积金 is theirs then.
    let contributionsFollow = false;
    const followsSalary = () => byId('YearByTakeHome').checked && amountText(byId('ContributionBase')) === '';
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
        if (!lawLoaded() || contributionItems.length === 0) return;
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
            filled();
        }
    });
    lawReady.then(() => {
        makeContributionItems();
        contribute();
    });
    return {
        // Whether the contributions follow the salary being found, and
        // their rates as typed.
        follow: () => contributionsFollow,
        rates: contributionRates,
        // Made again with the law's labels in the language.
        remake() {
            if (!lawLoaded()) return;
            makeContributionItems();
            contribute();
        },
    };
}
