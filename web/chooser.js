// The special additional deductions' chooser, of the year view and the
// settlement.
import {byId, control} from './dom.js';
import {amountText, fieldRow, fillFromHelper} from './fields.js';
import {ask, lawLoaded} from './law.js';
import {say} from './words.js';

// The chooser's controls are made from the law's items, in the engine's
// order: a count for an item per child, a check box for one per person,
// a list for a group of items that exclude each other, with a field for
// the children taken at half or a check box for half where the item
// allows it, and a field for an agreed share. A chooser works out a
// month's sum (the year view's) or a year's (the settlement's, months
// 12); its sum goes into its field only when the person says so.
// ids: the chooser's elements (items, note, sum, apply) and the field
// it fills; prefix: of its controls' ids; months: 1 or 12; year(): the
// tax year chosen; filled(): after the field is filled.
export function deductionChooser({prefix, ids, months, year, filled}) {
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
        if (!lawLoaded()) return;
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
