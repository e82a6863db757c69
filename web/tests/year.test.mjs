// The year view in a real browser: the inputs found by their accessible
// names, typed by the keyboard, and every figure shown compared with
// taxcalc --year (and --bonus) on the same year. TAXCALC names the tool
// (default: the default build's).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {after, before, describe, it} from 'node:test';

import {field, generator, launchIn, openIn, pageUrl, randomAmount, taxcalc} from './law_pages.mjs';

const yearUrl = pageUrl + '#year';

let browser;
before(async () => { browser = await launchIn('zh-CN'); });
after(async () => { await browser?.close(); });

const openYear = (viewport, url = yearUrl) => openIn(browser, url, viewport);

// Types over a field's text as a user would: focus, select all, type.
async function type(page, name, text) {
    const element = await field(page, name, 'textbox');
    assert.ok(element, `a field named ${name}`);
    await element.focus();
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.type(text);
}

async function choose(page, name, value) {
    const element = await field(page, name, 'combobox');
    await element.select(String(value));
}

// Every row of the result table as its cells' texts.
const resultRows = (page) => page.$$eval('#YearTable tbody tr, #YearTable tfoot tr',
    (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));

function taxcalcYear(lines, bonus) {
    const args = ['year', '--json', ...(bonus ? ['--bonus', bonus] : [])];
    return execFileSync(taxcalc, args, {input: lines, encoding: 'utf8'});
}

// The rows the page shows for taxcalc's answer, read by name: month,
// withholding, take-home pay, cumulative taxable income, rate.
function expectedRows(answer) {
    return answer.trimEnd().split('\n').map((l) => JSON.parse(l)).filter((o) => o.month)
        .map((o) => [o.month === 'total' ? '全年' : Number(o.month.slice(5)) + '月', o.withheld, o.take_home,
                     o.cumulative_taxable, o.rate_percent + '%', o.cumulative_income, o.cumulative_deductions,
                     o.quick_deduction, o.cumulative_tax, o.withheld_to_date]);
}

describe('year view', () => {
    it('opens at #year with its fields named for screen readers', async () => {
        const page = await openYear();
        for (const name of ['年度', '起始月份', '月薪', '社保公积金', '专项附加扣除', '其他扣除', '年终奖', '计算全年']) {
            assert.ok(await field(page, name), name);
        }
        // Each amount says its unit and period, beside the bare name.
        for (const id of ['YearSalary', 'YearSpecial', 'YearAdditional', 'YearOther', 'YearBonus']) {
            const description = await page.$eval(`#${id}`, (e) => e.getAttribute('aria-describedby').split(' ')
                .map((d) => document.getElementById(d).textContent).join(''));
            assert.match(description, /^元/, id);
        }
        assert.equal(await page.$eval('#Form1', (e) => e.hidden), true);
        assert.equal(await page.$eval('main:not([hidden]) h1', (e) => e.textContent), '全年个人所得税预扣');
        await page.close();
    });

    it('shows for random years exactly what taxcalc year prints', async () => {
        const random = generator(20261216);
        const page = await openYear();
        for (let round = 0; round < 8; ++round) {
            const year = 2019 + Math.floor(random() * 8);
            const start = 1 + Math.floor(random() * 12);
            const scale = [8000, 30000, 150000][Math.floor(random() * 3)];
            const figures = [randomAmount(random, scale), randomAmount(random, scale / 5),
                             String([0, 1000, 2000, 3000][Math.floor(random() * 4)]), randomAmount(random, 500)];
            const bonus = random() < 0.5 ? String(36000 + Math.floor(random() * 3) * 0.01) : '';
            await choose(page, '年度', year);
            await choose(page, '起始月份', start);
            for (const [i, name] of ['月薪', '社保公积金', '专项附加扣除', '其他扣除'].entries()) await type(page, name, figures[i]);
            await type(page, '年终奖', bonus);
            // A month with a raise, when it is in the year.
            const raised = Math.max(start, 1 + Math.floor(random() * 12));
            const raise = randomAmount(random, scale * 2);
            await page.$eval('#YearMonths', (d) => { d.open = true; });
            await page.$eval('#YearFillLater', (box) => { box.checked = false; });
            await type(page, `${raised}月 月薪`, raise);
            await press(page, 'Enter');
            // Deductions above a small salary are asked about first.
            for (let asked = 0; asked < 4; ++asked) {
                const confirm = await page.$('#YearForm .problem button');
                if (!confirm) break;
                await confirm.click();
            }
            await page.waitForFunction((y) => document.querySelector('#YearStatus').textContent.startsWith(y), {}, String(year));

            const lines = [];
            for (let m = start; m <= 12; ++m) {
                lines.push(`${year}-${String(m).padStart(2, '0')} ${m === raised ? raise : figures[0]} ${figures.slice(1).join(' ')}`);
            }
            const answer = taxcalcYear(lines.join('\n') + '\n', bonus);
            assert.deepEqual(await resultRows(page), expectedRows(answer), `${year} from ${start}, ${figures}`);
            const named = answer.trimEnd().split('\n').map((l) => JSON.parse(l)).find((o) => o.bonus)?.bonus;
            const bonusText = await page.$eval('#YearBonusResult', (e) => e.textContent);
            if (bonus) {
                assert.ok(bonusText.includes(`全年税额 ${named.combined}`), bonusText);
                if (named.separately !== null) assert.ok(bonusText.includes(`全年税额 ${named.separately}`), bonusText);
                assert.ok(bonusText.includes(`年终奖税后：${named.after_tax} 元`), bonusText);
                assert.ok(bonusText.includes(`全年到手（工资加税后年终奖）：${named.take_home_with_bonus} 元`), bonusText);
                if (named.cheaper !== 'equal' && named.saving !== null) assert.ok(bonusText.includes(`省 ${named.saving} 元`), bonusText);
            } else {
                assert.equal(bonusText, '');
            }
            // The chart: each month's figure at the end of a bar whose
            // length is in proportion to it.
            const bars = await page.$$eval('#YearChart rect', (rects) => rects.map((r) => [
                Number(r.getAttribute('width')), r.nextElementSibling.textContent]));
            const months = answer.trimEnd().split('\n').map((l) => JSON.parse(l)).filter((o) => o.month && o.month !== 'total');
            assert.deepEqual(bars.map(([, text]) => text), months.map((m) => m.withheld));
            const longest = Math.max(...months.map((m) => Number(m.withheld)));
            const unit = longest > 0 ? Math.max(...bars.map(([w]) => w)) / longest : 0;
            for (const [width, text] of bars) assert.ok(Math.abs(width - Number(text) * unit) < 0.01, `${width} for ${text}`);
            await type(page, `${raised}月 月薪`, '');
        }
        await page.close();
    });

    it('shows a wrong amount next to its field in the page\'s language, and reads full-width digits', async () => {
        const page = await openYear();
        await type(page, '月薪', '8000.123');
        await press(page, 'Enter');
        await page.waitForFunction(() => document.querySelector('#YearSalaryProblem').textContent !== '');
        assert.equal(await page.$eval('#YearSalaryProblem', (e) => e.textContent), '“8000.123”的小数超过两位');
        assert.equal(await page.$eval('#YearSalaryProblem', (e) => e.lang), 'zh-CN');
        assert.equal(await page.$eval('#YearSalary', (e) => e.getAttribute('aria-invalid')), 'true');
        assert.equal(await page.$eval('#YearResult', (e) => e.hidden), true);
        // Mended, the year is computed and the mark goes.
        await type(page, '月薪', '8000.12');
        await press(page, 'Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        assert.equal(await page.$eval('#YearSalaryProblem', (e) => e.textContent), '');
        // Digits typed full-width, as a Chinese input method gives them.
        await choose(page, '年度', 2024);
        await page.$eval('#YearSalary', (e) => { e.value = '２００００．５'; });
        await page.click('#YearCompute');
        await page.waitForFunction(() => document.querySelector('#YearStatus').textContent.startsWith('2024'));
        const lines = Array.from({length: 12}, (_, i) => `2024-${String(i + 1).padStart(2, '0')} 20000.5`);
        assert.deepEqual(await resultRows(page), expectedRows(taxcalcYear(lines.join('\n') + '\n')));
        // As people type and paste amounts: in 万, grouped, with ¥ and 元; the reading said beside them.
        await type(page, '月薪', '1.5万');
        await type(page, '社保公积金', '¥1,500元');
        await press(page, 'Enter');
        await page.waitForFunction(() => document.querySelector('#YearStatus').textContent.startsWith('2024')
            && !document.querySelector('#YearResult').classList.contains('stale'));
        const typed = Array.from({length: 12}, (_, i) => `2024-${String(i + 1).padStart(2, '0')} 15000 1500`);
        assert.deepEqual(await resultRows(page), expectedRows(taxcalcYear(typed.join('\n') + '\n')));
        assert.deepEqual(await page.$eval('#YearSalaryProblem', (e) => [e.textContent, e.className]),
                         ['读作 15000.00 元', 'problem reading']);
        assert.equal(await page.$eval('#YearSpecialProblem', (e) => e.textContent), '读作 1500.00 元');
        assert.equal(await page.$eval('#YearSalary', (e) => e.getAttribute('aria-invalid')), null);
        // What cannot be read is still a problem, in red.
        await type(page, '月薪', '1.5万5');
        await press(page, 'Enter');
        await page.waitForFunction(() => document.querySelector('#YearSalary').getAttribute('aria-invalid') === 'true');
        assert.equal(await page.$eval('#YearSalaryProblem', (e) => e.className), 'problem');
        await page.close();
    });

    it('speaks English in an English browser, the law\'s words too, and Chinese once switched, remembered', async () => {
        const english = await launchIn('en-US');
        try {
            const page = await english.newPage();
            await page.goto(yearUrl.replace('#year', ''));
            await page.waitForSelector('body[data-ready="true"]');
            assert.equal(await page.$eval('main:not([hidden]) h1', (e) => e.textContent), 'Income tax withheld over the year');
            assert.equal(await page.$eval('#Year', (e) => e.lang), 'en');
            // The document as a whole: its language and its title.
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
            assert.equal(await page.title(), 'Chenglan income tax calculator');
            for (const name of ['Tax year', 'First month', 'Salary', 'Social insurance and housing fund',
                                'Special additional deductions', 'Other deductions', 'Annual bonus', 'Compute the year']) {
                assert.ok(await field(page, name), name);
            }
            // The core's refusal in English, next to its field.
            await type(page, 'Salary', '8000.123');
            await press(page, 'Enter');
            await page.waitForFunction(() => document.querySelector('#YearSalaryProblem').textContent !== '');
            assert.match(await page.$eval('#YearSalaryProblem', (e) => e.textContent), /^'8000\.123' has more than two decimals/);
            // The same figures as taxcalc, the months by their English names.
            await choose(page, 'Tax year', 2024);
            await type(page, 'Salary', '30000');
            await type(page, 'Annual bonus', '36000.01');
            await press(page, 'Enter');
            await page.waitForSelector('#YearResult:not([hidden])');
            const lines = Array.from({length: 12}, (_, i) => `2024-${String(i + 1).padStart(2, '0')} 30000`).join('\n') + '\n';
            const answer = taxcalcYear(lines, '36000.01');
            const months = 'Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec'.split(' ');
            assert.deepEqual(await resultRows(page), expectedRows(answer).map(
                ([month, ...rest]) => [month === '全年' ? 'Year' : months[parseInt(month, 10) - 1], ...rest]));
            const bonus = answer.trimEnd().split('\n').map((l) => JSON.parse(l)).find((o) => o.bonus).bonus;
            assert.match(await page.$eval('#YearBonusResult', (e) => e.textContent), new RegExp(`Bonus after tax: ${bonus.after_tax} yuan`));
            assert.match(await page.$eval('#YearStatus', (e) => e.textContent), /^2024: .* yuan withheld in the year/);
            // The chooser's items are the law's, in English.
            await page.click('#YearChooser summary');
            assert.equal(await page.$eval('label[for=Choose-children_education]', (e) => e.textContent), 'Children\'s education: children');

            // An error shown when the language changes is said again in the new one.
            await type(page, 'Annual bonus', '1,5');
            await press(page, 'Enter');
            await page.waitForFunction(() => document.querySelector('#YearBonusProblem').textContent !== '');
            assert.doesNotMatch(await page.$eval('#YearBonusProblem', (e) => e.textContent), /[\u4e00-\u9fff]/);
            await page.click('#YearLanguage');
            await page.waitForFunction(() => /[\u4e00-\u9fff]/.test(document.querySelector('#YearBonusProblem').textContent));
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
            await page.click('#YearLanguage');
            await type(page, 'Annual bonus', '36000.01');
            await press(page, 'Enter');
            await page.waitForFunction(() => document.querySelector('#YearBonusProblem').textContent === '');
            // The window of 1994 stays Chinese, its note in the reader's language.
            await page.evaluate(() => { location.hash = '#window'; });
            await page.waitForFunction(() => !document.querySelector('#Form1').hidden);
            assert.match(await page.$eval('#WindowNote', (e) => e.textContent), /^This window works out/);
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
            await page.evaluate(() => { location.hash = '#year'; });
            await page.waitForFunction(() => !document.querySelector('#Year').hidden);

            // Switched to Chinese: the words, the law's items and the table
            // change; the figures stay. The choice holds on the next visit.
            await page.click('#YearLanguage');
            assert.ok(await field(page, '月薪'));
            assert.equal(await page.$eval('label[for=Choose-children_education]', (e) => e.textContent), '子女教育：人数');
            assert.deepEqual(await resultRows(page), expectedRows(answer));
            await page.reload();
            await page.waitForSelector('body[data-ready="true"]');
            assert.equal(await page.$eval('main:not([hidden]) h1', (e) => e.textContent), '全年个人所得税预扣');
            assert.equal(await page.$eval('#YearLanguage', (e) => e.textContent), 'English');
        } finally {
            await english.close();
        }
    });

    it('shows the whole table on a desktop, and keeps the month in view when a phone scrolls it', async () => {
        for (const [viewport, whole] of [[{width: 1280, height: 900}, true], [{width: 360, height: 740, isMobile: true, hasTouch: true}, false]]) {
            const page = await openYear(viewport);
            await type(page, '月薪', '30000');
            await press(page, 'Enter');
            await page.waitForSelector('#YearResult:not([hidden])');
            const box = await page.$eval('#YearTable', (table) => {
                const scroll = table.closest('.scroll');
                return {overflow: scroll.scrollWidth - scroll.clientWidth};
            });
            if (whole) {
                assert.ok(box.overflow <= 0, `the table is cut on a desktop by ${box.overflow} px`);
            } else {
                assert.ok(box.overflow > 0, 'a phone scrolls the table');
                const left = () => page.$eval('#YearTable tbody th', (th) => th.getBoundingClientRect().left);
                const before = await left();
                await page.$eval('#YearTable', (table) => { table.closest('.scroll').scrollLeft = 200; });
                assert.equal(await left(), before);
            }
            await page.close();
        }
        // In English too, whose column names are longer.
        const english = await launchIn('en-US');
        try {
            const page = await english.newPage();
            await page.setViewport({width: 1280, height: 900});
            await page.goto(yearUrl);
            await page.waitForSelector('body[data-ready="true"]');
            await type(page, 'Salary', '30000');
            await press(page, 'Enter');
            await page.waitForSelector('#YearResult:not([hidden])');
            const overflow = await page.$eval('#YearTable', (table) => table.closest('.scroll').scrollWidth - table.closest('.scroll').clientWidth);
            assert.ok(overflow <= 0, `the English table is cut on a desktop by ${overflow} px`);
        } finally {
            await english.close();
        }
    });

    it('puts the bonus\'s comparison right under the headline, before the table', async () => {
        const page = await openYear({width: 1280, height: 900});
        await type(page, '月薪', '30000');
        await type(page, '年终奖', '36000.01');
        await press(page, 'Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        const [headline, bonus, table] = await page.evaluate(() => ['#YearHeadline', '#YearBonusResult', '#YearTable']
            .map((id) => document.querySelector(id).getBoundingClientRect().top));
        assert.ok(headline < bonus && bonus < table, `headline ${headline}, bonus ${bonus}, table ${table}`);
        await page.close();
    });

    it('asks about a likely slip, and drops the question once the figure is corrected', async () => {
        const page = await openYear();
        await type(page, '月薪', '12000');
        await type(page, '社保公积金', '15000');
        await press(page, 'Enter');
        await page.waitForSelector('#YearSpecialProblem button.confirm');
        // Corrected instead of confirmed: no question, no button in the Tab order.
        await type(page, '社保公积金', '1500');
        assert.equal(await page.$('#YearSpecialProblem button'), null);
        assert.equal(await page.$eval('#YearSpecialProblem', (e) => e.textContent), '');
        await press(page, 'Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        await page.close();
    });

    it('finds the salary for the take-home pay wanted, month by month, as taxcalc year --gross does', async () => {
        const page = await openYear();
        await choose(page, '年度', 2025);
        await choose(page, '起始月份', 3);
        await (await field(page, '按想要的到手工资倒推税前月薪', 'checkbox')).click();
        await type(page, '到手工资', '20000');
        await type(page, '社保公积金', '3000.5');
        await type(page, '专项附加扣除', '1500');
        await page.$eval('#YearMonths', (d) => { d.open = true; });
        await type(page, '9月 到手工资', '25000');
        await press(page, 'Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        const lines = Array.from({length: 10}, (_, i) => `2025-${String(i + 3).padStart(2, '0')} ${i + 3 >= 9 ? 25000 : 20000} 3000.5 1500`);
        const answer = execFileSync(taxcalc, ['year', '--gross', '--json'], {input: lines.join('\n') + '\n', encoding: 'utf8'});
        const expected = answer.trimEnd().split('\n').map((l) => JSON.parse(l)).filter((o) => o.month)
            .map((o) => [o.month === 'total' ? '全年' : Number(o.month.slice(5)) + '月', o.salary, o.withheld, o.take_home,
                         o.cumulative_taxable, o.rate_percent + '%', o.cumulative_income, o.cumulative_deductions,
                         o.quick_deduction, o.cumulative_tax, o.withheld_to_date]);
        assert.deepEqual(await resultRows(page), expected);
        assert.equal(await page.$eval('#YearSalaryColumn', (e) => e.textContent), '税前月薪');
        // Unticked, the field is the salary again and the column goes.
        await (await field(page, '按想要的到手工资倒推税前月薪', 'checkbox')).click();
        assert.ok(await field(page, '月薪', 'textbox'));
        await press(page, 'Enter');
        await page.waitForFunction(() => !document.querySelector('#YearSalaryColumn'));
        await page.close();
    });

    it('has the helper\'s contributions follow the salary being found from a take-home pay, not the take-home pay', async () => {
        const page = await openYear();
        await choose(page, '年度', 2025);
        await (await field(page, '按想要的到手工资倒推税前月薪', 'checkbox')).click();
        await type(page, '到手工资', '12000');
        await page.click('#YearContributions summary');
        await type(page, '失业保险比例', '0.5');
        await type(page, '基数上限', '15000');
        // No base of one's own: no figure from the take-home pay, a way to have them follow.
        assert.match(await page.$eval('#ContributionNote', (e) => e.textContent), /^到手工资倒推时，缴费基数就是要求的税前月薪/);
        await page.click('#ContributionApply');
        assert.deepEqual(await page.$eval('#YearSpecial', (e) => [e.disabled, e.placeholder]), [true, '随税前月薪计算']);
        await page.focus('#YearSalary');
        await press(page, 'Enter');
        await page.waitForFunction(() => !document.querySelector('#YearResult').hidden || document.querySelector('#YearProblem').textContent !== '');
        assert.equal(await page.$eval('#YearProblem', (e) => e.textContent), '');
        await page.waitForSelector('#YearResult:not([hidden])');
        const rows = (await resultRows(page)).slice(0, 12);
        // Each month as taxcalc withholds it with the salary found and its
        // contributions: 8 % + 2 % + 0.5 % + 12 % of the salary up to 15000,
        // item by item half up.
        const fen = (text) => Math.round(Number(text) * 100);
        const contributions = (salary) => [800, 200, 50, 1200].reduce((sum, rate) =>
            sum + Math.floor((Math.min(salary, 1500000) * rate + 5000) / 10000), 0);
        const yuan = (f) => `${Math.floor(f / 100)}.${String(f % 100).padStart(2, '0')}`;
        const lines = rows.map((r, i) => `2025-${String(i + 1).padStart(2, '0')} ${r[1]} ${yuan(contributions(fen(r[1])))}\n`);
        const expected = expectedRows(taxcalcYear(lines.join(''))).slice(0, 12);
        assert.deepEqual(rows.map((r) => [r[0], ...r.slice(2, 6)]), expected.map((r) => r.slice(0, 5)));
        for (const row of rows) assert.ok(fen(row[3]) >= 1200000, row.join(' '));
        // January's salary is the smallest that leaves 12000: a fen less does not.
        const less = fen(rows[0][1]) - 1;
        const short = expectedRows(taxcalcYear(`2025-01 ${yuan(less)} ${yuan(contributions(less))}\n`))[0];
        assert.ok(fen(short[2]) < 1200000, short.join(' '));
        // One salary to ask for: the highest month's.
        const highest = rows.reduce((a, r) => (fen(r[1]) > fen(a) ? r[1] : a), rows[0][1]);
        assert.match(await page.$eval('#YearAskFor', (e) => e.textContent), new RegExp(`^应谈的税前月薪：${highest} 元（各月中最高的`));
        // A base of one's own makes it a figure again.
        await type(page, '缴费基数', '10000');
        assert.equal(await page.$eval('#YearSpecial', (e) => e.disabled), false);
        await page.close();
    });

    it('works out social insurance and housing fund from the base and the rates, and fills them in when asked', async () => {
        const page = await openYear();
        await page.click('#YearContributions summary');
        // Each rate says the law's own figure, not the range it may be typed in.
        assert.equal(await page.$eval('#Contribution-pension-unit', (e) => e.textContent), '%，法定 8%');
        // salary, base, lower, upper, unemployment %, housing fund %: the month's sum or the problem.
        for (const [salary, base, lower, upper, unemployment, housing, expected] of [
            ['10000', '', '', '', '', '12', '2200.00'],  // 8 % + 2 % + 12 %; unemployment left to the city
            ['10000', '3000', '5000', '30000', '0.5', '12', '1125.00'],  // the base raised to the lower limit
            ['50000', '', '', '31884', '0.5', '5', '4942.02'],  // held at the upper limit
            ['3333.33', '', '', '', '0.5', '12', '750.01'],  // each item half up: 266.67 + 66.67 + 16.67 + 400.00
            ['10000', '', '', '', '0.5', '0', '1050.00'],  // no housing fund
            ['10000', '', '', '', '0.5', '13', '住房公积金：比例应在 5% 到 12% 之间'],
            ['10000', '', '6000', '5000', '0.5', '12', '缴费基数的下限高于上限'],
        ]) {
            await type(page, '月薪', salary);
            for (const [name, text] of [['缴费基数', base], ['基数下限', lower], ['基数上限', upper],
                                        ['失业保险比例', unemployment], ['住房公积金比例', housing]]) {
                await type(page, name, text);
            }
            const note = await page.$eval('#ContributionNote', (e) => e.textContent);
            if (/^\d/.test(expected)) {
                assert.match(note, new RegExp(`合计每月 ${expected} 元。$`), `${salary} ${base} ${lower} ${upper}`);
                assert.equal(await page.$eval('#ContributionApply', (e) => e.textContent), `填入社保公积金：每月 ${expected} 元`);
            } else {
                assert.equal(note, expected);
                assert.equal(await page.$eval('#ContributionApply', (e) => e.hidden), true);
            }
        }
        // Taken into the field only when asked, saying what it replaced.
        await type(page, '社保公积金', '1800');
        await type(page, '基数下限', '');
        await type(page, '基数上限', '');
        await type(page, '住房公积金比例', '0');
        assert.equal(await page.$eval('#YearSpecial', (e) => e.value), '1800');
        await page.click('#ContributionApply');
        assert.equal(await page.$eval('#YearSpecial', (e) => e.value), '1050.00');
        assert.equal(await page.$eval('#ContributionNote', (e) => e.textContent), '已填入社保公积金：每月 1050.00 元（原为 1800 元）。');
        await page.close();
    });

    it('lets the deduction be counted from January only where the year allows it, and says since when', async () => {
        const page = await openYear();
        const box = async () => page.$eval('#YearFromJanuary', (e) => e.disabled);
        await choose(page, '年度', 2019);
        assert.equal(await box(), true);
        assert.match(await page.$eval('label[for=YearFromJanuary]', (e) => e.textContent), /2020 年 7 月起/);
        await choose(page, '年度', 2020);
        await choose(page, '起始月份', 3);
        assert.equal(await box(), true);
        await choose(page, '起始月份', 7);
        assert.equal(await box(), false);
        await page.close();
    });

    it('offers the low earners\' rule from its year, withholding as taxcalc year --low-earner does', async () => {
        const page = await openYear();
        const disabled = async () => page.$eval('#YearLowEarner', (e) => e.disabled);
        await choose(page, '年度', 2020);
        assert.equal(await disabled(), true);
        assert.match(await page.$eval('label[for=YearLowEarner]', (e) => e.textContent), /2021 年 1 月起/);
        await choose(page, '年度', 2024);
        assert.equal(await disabled(), false);
        await page.click('#YearLowEarner');
        await type(page, '月薪', '7000');
        await press(page, 'Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        const lines = Array.from({length: 12}, (_, i) => `2024-${String(i + 1).padStart(2, '0')} 7000`).join('\n') + '\n';
        const answer = execFileSync(taxcalc, ['year', '--low-earner', '--json'], {input: lines, encoding: 'utf8'});
        assert.deepEqual(await resultRows(page), expectedRows(answer));
        assert.match(await page.$eval('#YearInputsSaid', (e) => e.textContent), /按上年全年在本单位领薪且收入不高的规则/);
        // The two ways of counting from January exclude each other.
        await page.click('#YearFromJanuary');
        assert.equal(await page.$eval('#YearLowEarner', (e) => e.checked), false);
        await page.close();
    });

    it('computes by the keyboard alone and announces the result', async () => {
        const page = await openYear();
        await choose(page, '年度', 2019);
        await type(page, '月薪', '30000');
        await type(page, '社保公积金', '4500');
        await type(page, '专项附加扣除', '2000');
        // Enter on the year's chooser computes too.
        await (await field(page, '年度', 'combobox')).focus();
        await press(page, 'Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        const rows = await resultRows(page);
        assert.deepEqual(rows.slice(0, 3).map((r) => r[1]), ['555.00', '625.00', '1850.00']);
        assert.equal(await page.$eval('#YearStatus', (e) => e.textContent), '2019 年全年预扣 27480.00 元，到手 278520.00 元。');
        // The same in a headline above the table: December's and the year's.
        assert.equal(await page.$eval('#YearHeadline', (e) => e.textContent),
                     `12月预扣 ${rows[11][1]} 元；全年预扣 27480.00 元，到手 278520.00 元`);
        // The chart says in words what its bars show.
        assert.ok((await page.$eval('#YearChartCaption', (e) => e.textContent)).startsWith('每月预扣税额（元）：1月 555.00，2月 625.00'));
        await page.close();
    });

    it('fits a phone: no sideways scrolling, text of 16 px, targets of 44 px, in every view of the law', async () => {
        const page = await openYear({width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 3});
        await page.tap('#YearSalary');
        await page.keyboard.type('10000');
        await page.tap('#YearCompute');
        await page.waitForSelector('#YearResult:not([hidden])');
        for (const view of ['#year', '#settle', '#pay']) {
            await page.evaluate((hash) => { location.hash = hash; }, view);
            await page.waitForSelector(`main${view === '#year' ? '#Year' : view === '#settle' ? '#Settle' : '#Pay'}:not([hidden])`);
            assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), view);
            // Every control shown (a field hidden until its choice is made
            // is no target yet).
            const sizes = await page.$$eval(
                'main:not([hidden]) input:not([type=checkbox]):not(#YearMonthTable input), main:not([hidden]) select, ' +
                'main:not([hidden]) button, main:not([hidden]) label',
                (elements) => elements.filter((e) => !e.closest('[hidden]'))
                    .map((e) => [e.id || e.textContent, parseFloat(getComputedStyle(e).fontSize), e.getBoundingClientRect().height]));
            assert.ok(sizes.length > 5, view);
            for (const [name, font, height] of sizes) {
                assert.ok(font >= 16, `${view} ${name}: ${font}px text`);
                if (!/^[\u4e00-\u9fff]/.test(name) || name === '计算全年') assert.ok(height >= 44, `${view} ${name}: ${height}px tall`);
            }
        }
        assert.equal(await page.$eval('#YearSalary', (e) => e.inputMode), 'decimal');
        await page.close();
    });

    it('shows the chooser\'s longest choices whole on a phone of 390 pixels', async () => {
        const page = await openYear({width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3});
        await page.tap('#YearChooser summary');
        await page.waitForSelector('#ChooserItems select');
        // Each list as wide as its longest item's text (非独生子女…), and
        // within the screen.
        const lists = await page.$$eval('#ChooserItems select', (selects) => selects.map((select) => {
            const context = document.createElement('canvas').getContext('2d');
            context.font = getComputedStyle(select).font;
            const longest = Math.max(...[...select.options].map((o) => context.measureText(o.text).width));
            const box = select.getBoundingClientRect();
            return [select.id, longest, select.clientWidth, box.right];
        }));
        assert.ok(lists.length >= 2);
        for (const [id, longest, width, right] of lists) {
            assert.ok(longest <= width, `${id}: ${longest}px of text in ${width}px`);
            assert.ok(right <= 390, `${id} ends at ${right}`);
        }
        await page.close();
    });

    // What a person types replaces what the field held, entered by a tap on
    // a phone, a click or the keyboard; a tap into the field being typed in
    // only moves the caret.
    it('replaces a field\'s figure with what is typed, by tap, click or keyboard', async () => {
        const phoneSize = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
        for (const [size, how] of [[phoneSize, 'tap'], [undefined, 'click'], [undefined, 'focus']]) {
            const page = await openYear(size);
            const enterField = (id) => page[how](id);
            await enterField('#YearSalary');
            await page.keyboard.type('10000');
            await enterField('#YearSpecial');
            await page.keyboard.type('1000');
            await enterField('#YearSalary');
            await page.keyboard.type('20000');
            assert.equal(await page.$eval('#YearSalary', (e) => e.value), '20000', how);
            await enterField('#YearSpecial');
            await page.keyboard.type('2000');
            assert.equal(await page.$eval('#YearSpecial', (e) => e.value), '2000', how);
            if (how === 'tap') {
                // A second tap in the field being typed in places the caret to mend a digit.
                await page.tap('#YearSpecial');
                await page.keyboard.press('Backspace');
                assert.notEqual(await page.$eval('#YearSpecial', (e) => e.value), '');
            }
            await page.close();
        }
    });

    it('asks for the salary, and asks before computing a figure that is most likely a slip', async () => {
        const page = await openYear();
        assert.equal(await page.$eval('#YearSalary', (e) => e.value), '');
        await press(page, 'Enter');
        await page.waitForFunction(() => document.querySelector('#YearSalaryProblem').textContent !== '');
        assert.equal(await page.$eval('#YearSalaryProblem', (e) => e.textContent), '请填写月薪（元/月，税前）。');
        assert.equal(await page.$eval('#YearResult', (e) => e.hidden), true);

        await type(page, '月薪', '8000');
        await type(page, '社保公积金', '9000');
        await press(page, 'Enter');
        await page.waitForSelector('#YearSpecialProblem button');
        assert.match(await page.$eval('#YearSpecialProblem', (e) => e.textContent), /比月薪还大/);
        assert.equal(await page.$eval('#YearResult', (e) => e.hidden), true);
        await page.click('#YearSpecialProblem button');
        await page.waitForSelector('#YearResult:not([hidden])');
        assert.equal(await page.$eval('#YearSpecialProblem', (e) => e.textContent), '');

        await type(page, '月薪', '100000000');
        await press(page, 'Enter');
        await page.waitForSelector('#YearSalaryProblem button');
        assert.match(await page.$eval('#YearSalaryProblem', (e) => e.textContent), /超过一千万元/);
        await page.close();
    });

    it('carries a raise into the later months, in a table that scrolls in its own box on a phone', async () => {
        for (const width of [360, 390]) {
            const page = await openYear({width, height: 800, isMobile: true, hasTouch: true, deviceScaleFactor: 3});
            await choose(page, '年度', 2024);
            await type(page, '月薪', '12000');
            await page.tap('#YearMonths summary');
            assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
                `the page is ${await page.evaluate(() => document.documentElement.scrollWidth)} px wide at ${width}`);
            // The month names stay in view when the table is scrolled.
            await page.$eval('#YearMonthTable', (t) => { t.parentElement.scrollLeft = 1000; });
            const monthLeft = await page.$eval('#YearMonthTable tbody th', (th) =>
                th.getBoundingClientRect().left - th.closest('.scroll').getBoundingClientRect().left);
            assert.ok(Math.abs(monthLeft) < 1, `the month column is ${monthLeft} px from the box's edge`);
            await page.$eval('#YearMonthTable', (t) => { t.parentElement.scrollLeft = 0; });
            // 9月 typed: September to December take it.
            await type(page, '9月 月薪', '15000');
            const salaries = await page.$$eval('#YearMonthTable tbody tr', (rows) => rows.map((r) => r.cells[1].firstChild.value));
            assert.deepEqual(salaries, ['', '', '', '', '', '', '', '', '15000', '15000', '15000', '15000']);
            // Inherited figures are shown as such.
            assert.equal(await page.$eval('#YearMonthTable tbody tr input', (i) => i.placeholder), '12000');
            await page.tap('#YearCompute');
            await page.waitForSelector('#YearResult:not([hidden])');
            const lines = Array.from({length: 12}, (_, i) => `2024-${String(i + 1).padStart(2, '0')} ${i >= 8 ? 15000 : 12000}`);
            assert.deepEqual(await resultRows(page), expectedRows(taxcalcYear(lines.join('\n') + '\n')));
            await page.close();
        }
    });

    it('tells a screen reader what matters once: the result with the bonus, the fields to mend, the chooser\'s sum', async () => {
        const page = await openYear();
        const thisYear = new Date().getFullYear();
        const years = await page.$$eval('#YearYear option', (options) => options.map((o) => Number(o.value)));
        assert.equal(Math.max(...years), thisYear + 1, 'next year is offered for planning');
        await choose(page, '年度', 2024);
        await type(page, '月薪', 'abc');
        await type(page, '年终奖', '1.001');
        await page.click('#YearCompute');
        await page.waitForFunction(() => document.querySelector('#YearStatus').textContent.startsWith('有数字'));
        assert.equal(await page.$eval('#YearStatus', (e) => e.textContent), '有数字需要改正：月薪、年终奖。');
        await type(page, '月薪', '30000');
        await type(page, '年终奖', '36000.01');
        await page.click('#YearCompute');
        await page.waitForFunction(() => document.querySelector('#YearStatus').textContent.startsWith('2024'));
        const said = await page.$eval('#YearStatus', (e) => e.textContent);
        assert.match(said, /年终奖 36000\.01 元：/);
        assert.match(said, /临界点/);
        // The chart is named briefly; its caption gives the figures once.
        const [name, caption] = await page.evaluate(() => [document.querySelector('#YearChart').getAttribute('aria-label'),
                                                           document.querySelector('#YearChartCaption').textContent]);
        assert.ok(name.length < 20 && !caption.includes(name), name);
        // A change in the chooser is announced as its sum alone.
        await page.click('#YearChooser summary');
        await page.click('#Choose-children_education', {clickCount: 3});
        await page.keyboard.type('1');
        assert.equal(await page.$eval('#ChooserSum', (e) => e.textContent), '每月 2000.00 元');
        assert.equal(await page.$eval('#ChooserNote', (e) => e.getAttribute('aria-live')), null);
        await page.close();
    });

    it('keeps the inputs between visits until told to forget them', async () => {
        const page = await openYear();
        await choose(page, '年度', 2023);
        await type(page, '月薪', '18000');
        await type(page, '年终奖', '30000');
        await page.$eval('#YearMonths', (d) => { d.open = true; });
        await type(page, '11月 月薪', '21000');
        await page.click('#YearCompute');
        await page.waitForSelector('#YearResult:not([hidden])');
        await page.goto(yearUrl);
        await page.waitForSelector('body[data-ready="true"]');
        assert.deepEqual(await page.evaluate(() => ['YearYear', 'YearSalary', 'YearBonus'].map((id) => document.getElementById(id).value)),
            ['2023', '18000', '30000']);
        assert.equal(await page.$eval('#YearMonthTable tbody tr:nth-child(11) input', (i) => i.value), '21000');
        await page.click('#YearForget');
        assert.equal(await page.$eval('#YearSalary', (e) => e.value), '');
        await page.goto(yearUrl);
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await page.$eval('#YearSalary', (e) => e.value), '');
        await page.close();
    });

    it('carries the inputs in the address: opened elsewhere, the same result; and saves the table as CSV', async () => {
        const page = await openYear();
        await choose(page, '年度', 2024);
        await type(page, '月薪', '30000');
        await type(page, '社保公积金', '4500');
        await type(page, '年终奖', '36000.01');
        await page.$eval('#YearMonths', (d) => { d.open = true; });
        await type(page, '9月 月薪', '35000');
        await page.click('#YearCompute');
        await page.waitForSelector('#YearResult:not([hidden])');
        const rows = await resultRows(page);
        const address = page.url();
        assert.match(address, /\?.*w9=35000.*#year$/);

        // The table saved as CSV is what the page shows: the file the link
        // hands the browser, read back as bytes.
        await page.evaluate(() => {
            window.savedCsv = new Promise((resolve) => document.addEventListener('click', (event) => {
                if (event.target.download) {
                    fetch(event.target.href).then((r) => r.arrayBuffer())
                        .then((bytes) => resolve({name: event.target.download, bytes: [...new Uint8Array(bytes)]}));
                }
            }, true));
        });
        await page.click('#YearSaveCsv');
        const saved = await page.evaluate(() => window.savedCsv);
        assert.equal(saved.name, '个税全年预扣-2024.csv');
        const bytes = Buffer.from(saved.bytes);
        assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
        const csv = bytes.subarray(3).toString('utf8');
        // The inputs and the day first, then the table.
        const lines = csv.trimEnd().split('\r\n');
        assert.ok(lines[0].includes('2024'), lines[0]);
        assert.match(lines[1], /^计算日期：\d{4}-\d\d-\d\d$/);
        assert.equal(lines[2], '');
        assert.ok(lines[3].startsWith('月份,当月预扣,'));
        assert.deepEqual(lines.slice(4).map((line) => line.split(',')), rows);
        await page.close();

        // Another browser, nothing kept: the address alone gives the result.
        const elsewhere = await openYear(undefined, address);
        await elsewhere.waitForSelector('#YearResult:not([hidden])');
        assert.deepEqual(await resultRows(elsewhere), rows);
        await elsewhere.close();
    });

    it('prints the result alone at the paper\'s width, and saves the table as a picture', async () => {
        const page = await openYear({width: 1280, height: 900});
        await choose(page, '年度', 2024);
        await type(page, '月薪', '30000');
        await type(page, '年终奖', '36000');
        await page.click('#YearCompute');
        await page.waitForSelector('#YearResult:not([hidden])');
        const rows = await resultRows(page);

        // On paper: no form, links or buttons; the table within the page.
        await page.emulateMediaType('print');
        await page.setViewport({width: 718, height: 1000});
        for (const hidden of ['#YearForm', 'nav.views', '#YearSaveCsv']) {
            assert.equal(await page.$eval(hidden, (e) => getComputedStyle(e).display === 'none' || e.offsetParent === null), true, hidden);
        }
        assert.equal(await page.$eval('#YearTable', (t) => t.getBoundingClientRect().right <= innerWidth), true);
        assert.match(await page.$eval('#YearInputsSaid', (e) => e.textContent), /^2024 年 1–12 月：月薪 30000 元\/月/);
        const pdf = await page.pdf({format: 'A4', printBackground: true});
        assert.equal(Buffer.from(pdf.subarray(0, 5)).toString(), '%PDF-');
        await page.emulateMediaType(null);

        // The picture: a PNG with a band of ink for the line above the table
        // and for every row of it, drawn at twice the density at least.
        await page.evaluate(() => {
            window.savedPicture = new Promise((resolve) => document.addEventListener('click', async (event) => {
                if (!event.target.download) return;
                const image = await createImageBitmap(await (await fetch(event.target.href)).blob());
                const canvas = new OffscreenCanvas(image.width, image.height);
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                const pixels = context.getImageData(0, 0, image.width, image.height).data;
                const inked = [];
                for (let y = 0; y < image.height; ++y) {
                    let dark = false;
                    for (let x = 0; x < image.width && !dark; ++x) dark = pixels[(y * image.width + x) * 4] < 96;
                    inked.push(dark);
                }
                resolve({name: event.target.download, width: image.width, inked,
                         tableWidth: document.querySelector('#YearTable').offsetWidth});
            }, true));
        });
        await page.click('#YearSaveImage');
        const picture = await page.evaluate(() => window.savedPicture);
        assert.equal(picture.name, '个税全年预扣-2024.png');
        assert.ok(picture.width >= picture.tableWidth, `${picture.width} for a table ${picture.tableWidth} wide`);
        // Bands of ink, separated by blank lines: the line of inputs, the
        // head and the rows (each row's rule touches the next row's band).
        let bands = 0;
        picture.inked.forEach((dark, y) => { if (dark && !picture.inked[y - 1]) ++bands; });
        assert.ok(bands >= rows.length + 2, `${bands} bands of ink for ${rows.length} rows`);
        await page.close();
    });

    it('brings the result into view on a phone, the focus on its heading', async () => {
        const page = await openYear({width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 3});
        await page.tap('#YearSalary');
        await page.keyboard.type('30000');
        await page.tap('#YearCompute');
        await page.waitForSelector('#YearResult:not([hidden])');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'YearResultHeading');
        const top = await page.$eval('#YearResultHeading', (e) => e.getBoundingClientRect().top);
        assert.ok(top > -1 && top < 640, `the heading is at ${top}`);
        await page.close();
    });

    it('is the front door, and old links to #year still lead to it', async () => {
        for (const address of [yearUrl.replace('#year', ''), yearUrl]) {
            const page = await browser.newPage();
            await page.goto(address);
            await page.waitForSelector('body[data-ready="true"]');
            assert.equal(await page.$eval('#Year', (e) => e.hidden), false, address);
            assert.equal(await page.$eval('#Form1', (e) => e.hidden), true, address);
            assert.equal(await page.evaluate(() => document.activeElement.id), 'YearSalary');
            await page.close();
        }
    });

    it('is reached from the window view and leads back to it', async () => {
        const page = await browser.newPage();
        await page.goto(yearUrl.replace('#year', '#window'));
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await page.$eval('#Year', (e) => e.hidden), true);
        await page.click('#WindowNote a');
        await page.waitForFunction(() => !document.querySelector('#Year').hidden);
        await page.click('#ToWindow');
        await page.waitForFunction(() => !document.querySelector('#Form1').hidden);
        // The window behaves as before.
        await page.focus('#Edit1');
        await page.$eval('#Edit1', (e) => e.select());
        await page.keyboard.type('5000');
        await press(page, 'Enter');
        assert.equal(await page.$eval('#Edit3', (e) => e.value), '475');
        await page.close();
    });
});

async function press(page, key) { await page.keyboard.press(key); }
