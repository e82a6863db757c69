// The views of the year's settlement (#settle) and of a payment (#pay) in a
// real browser: the inputs found by their accessible names and typed by the
// keyboard, and every figure shown compared with taxcalc settle --json
// --explain, taxcalc pay --json and taxcalc --on --non-resident --json on
// the same inputs. TAXCALC names the tool (default: the default build's).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {after, before, describe, it} from 'node:test';

import {field, generator, launchIn, openIn, pageUrl, randomAmount, taxcalc} from './law_pages.mjs';

let browser;
before(async () => { browser = await launchIn('zh-CN'); });
after(async () => { await browser?.close(); });

const open = (hash, viewport) => openIn(browser, pageUrl + hash, viewport);

// Types over a field as a user would: it selects its text when entered.
async function type(page, name, text) {
    const element = await field(page, name, 'textbox');
    assert.ok(element, `a field named ${name}`);
    await element.click();
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.type(text);
}

// The steps table as the page shows it: each row's figure.
const steps = (page, id) => page.$$eval(`#${id} tbody tr`, (rows) => rows.map((r) => [r.cells[0].textContent, r.cells[1].textContent]));

describe('the settlement', () => {
    it('shows for random years exactly what taxcalc settle prints, every step', async () => {
        const random = generator(20261218);
        const page = await open('#settle', {width: 390, height: 800, isMobile: true, hasTouch: true});
        const names = [['wages', '工资薪金', 400000], ['labour', '劳务报酬', 60000], ['author', '稿酬', 30000],
                       ['royalty', '特许权使用费', 30000], ['bonus', '年终奖', 100000], ['special', '社保公积金', 40000],
                       ['additional', '专项附加扣除', 60000], ['pension', '个人养老金', 20000],
                       ['health_insurance', '商业健康保险', 4000], ['other', '其他扣除', 10000], ['donation', '捐赠', 80000],
                       ['reduction', '减免税额', 2000], ['withheld', '已预扣税额', 60000]];
        for (let round = 0; round < 8; ++round) {
            const year = 2019 + Math.floor(random() * 7);
            await (await field(page, '年度', 'combobox')).select(String(year));
            const lines = [`year ${year}`];
            for (const [name, label, scale] of names) {
                // Each item given about half the time; the personal pension and
                // the health insurance only where the year has them.
                const given = random() < 0.5 && !(name === 'pension' && year < 2022) && !(name === 'health_insurance' && year < 2019);
                const text = given ? randomAmount(random, scale) : '';
                await type(page, label, text);
                if (given) lines.push(`${name} ${text}`);
            }
            await page.keyboard.press('Enter');
            const expected = JSON.parse(execFileSync(taxcalc, ['settle', '--json', '--explain'], {input: lines.join('\n') + '\n', encoding: 'utf8'}));
            await page.waitForFunction((kind, figure) => document.querySelector('#SettleStatus').textContent.includes(figure),
                                       {}, expected.result.kind, expected.result.kind === 'none' ? '无需退补' : expected.result.amount);
            const outcome = await page.$eval('#SettleOutcome', (e) => e.textContent);
            const word = {refund: '应退', pay: '应补', exempt: '免于补税', none: '无需退补'}[expected.result.kind];
            assert.ok(outcome.startsWith(word), `${outcome} for ${lines.join('; ')}`);
            const shown = Object.fromEntries(await steps(page, 'SettleSteps'));
            for (const [step, figure] of [['收入额合计', expected.income], ['扣除合计', expected.deductions],
                                          ['应纳税所得额', expected.taxable], ['税率', null], ['全年应纳税额', expected.tax],
                                          ['已预扣税额', expected.withheld], ['应补（负数为应退）', expected.balance],
                                          ['基本减除费用', expected.explained.basic],
                                          ['综合所得税额', expected.explained.tax_before_reduction]]) {
                if (figure === null) assert.equal(shown[step], `${expected.rate_percent}%`);
                else assert.ok(shown[step].startsWith(`${figure} 元`), `${step}: ${shown[step]} for ${figure}, ${lines.join('; ')}`);
            }
            if (expected.explained.donation_given !== '0.00') assert.ok(shown['捐赠'].startsWith(`${expected.explained.donation} 元`));
            if (expected.combined !== undefined) {
                const bonus = await page.$eval('#SettleBonusResult', (e) => e.textContent);
                assert.ok(bonus.includes(`全年税额 ${expected.combined} 元`), bonus);
            }
        }
        await page.close();
    });

    it('works out the year\'s special additional deductions from the law\'s items, twelve months of them', async () => {
        const page = await open('#settle');
        await (await field(page, '年度', 'combobox')).select('2024');
        await page.click('#SettleChooser summary');
        for (const [name, count] of [['子女教育：人数', '2'], ['子女教育：其中由父母双方各扣一半的人数', '1']]) {
            await (await field(page, name, 'spinbutton')).click({clickCount: 3});
            await page.keyboard.type(count);
        }
        // 2024: 2000 a child, one whole and one halved: 3000 a month.
        await page.waitForFunction(() => document.querySelector('#SettleChooserSum').textContent === '全年 36000.00 元');
        await type(page, '专项附加扣除', '1000');
        await page.click('#SettleChooserApply');
        assert.equal(await page.$eval('#SettleAdditional', (e) => e.value), '36000.00');
        assert.equal(await page.$eval('#SettleChooserNote', (e) => e.textContent), '已填入全年专项附加扣除：36000.00 元（原为 1000 元）。');
        await page.close();
    });

    it('marks an amount it cannot read next to its field, and names a rule the year does not have', async () => {
        const page = await open('#settle');
        await (await field(page, '年度', 'combobox')).select('2020');
        await type(page, '工资薪金', '12,5');
        await page.click('#SettleCompute');
        await page.waitForSelector('#SettleWages[aria-invalid=true]');
        assert.notEqual(await page.$eval('#SettleWagesProblem', (e) => e.textContent), '');
        await type(page, '工资薪金', '100000');
        await type(page, '个人养老金', '1000');
        await page.click('#SettleCompute');
        await page.waitForFunction(() => document.querySelector('#SettleProblem').textContent !== '');
        assert.equal(await page.$eval('#SettleProblem', (e) => e.textContent), '个人养老金：2020 年还不能扣除');
        await page.close();
    });

    it('takes the year from the year view and settles it as taxcalc year --settle does', async () => {
        const page = await open('#year');
        await (await field(page, '年度', 'combobox')).select('2024');
        await type(page, '月薪', '30000');
        await type(page, '社保公积金', '4500');
        await type(page, '专项附加扣除', '3000');
        await type(page, '其他扣除', '100');
        await type(page, '年终奖', '36000.01');
        await page.keyboard.press('Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        await page.click('#YearToSettle');
        await page.waitForFunction(() => !document.querySelector('#SettleResult').hidden);
        const months = Array.from({length: 12}, (_, i) => `2024-${String(i + 1).padStart(2, '0')} 30000 4500 3000 100`).join('\n') + '\n';
        // The bonus's own tax, withheld when it was paid, is prepaid too.
        const bonusTax = execFileSync(taxcalc, ['bonus', '36000.01', '--on', '2024-12-31'], {encoding: 'utf8'}).trim();
        const year = execFileSync(taxcalc, ['year', '--json', '--settle'], {input: months, encoding: 'utf8'})
            .trimEnd().split('\n').map((l) => JSON.parse(l));
        const total = year.find((o) => o.month === 'total');
        const lines = `year 2024\nwages 360000\nspecial 54000\nadditional 36000\nother 1200\nbonus 36000.01\nwithheld ${
            (Math.round(Number(total.withheld) * 100) + Math.round(Number(bonusTax) * 100)) / 100}\n`;
        const expected = JSON.parse(execFileSync(taxcalc, ['settle', '--json'], {input: lines, encoding: 'utf8'}));
        assert.equal(await page.$eval('#SettleWithheld', (e) => e.value), expected.withheld);
        const outcome = {refund: `应退 ${expected.result.amount} 元`, pay: `应补 ${expected.result.amount} 元`, none: '无需退补'};
        assert.ok(expected.result.kind in outcome, expected.result.kind);
        assert.equal(await page.$eval('#SettleOutcome', (e) => e.textContent), outcome[expected.result.kind]);
        const shown = Object.fromEntries(await steps(page, 'SettleSteps'));
        assert.equal(shown['全年应纳税额'], `${expected.tax} 元`);
        // Without a bonus, the figures are taxcalc year --settle's own.
        const settled = year.find((o) => o.settlement).settlement;
        await page.$eval('#SettleBonus', (e) => { e.value = ''; });
        await page.$eval('#SettleWithheld', (e, w) => { e.value = w; }, total.withheld);
        await page.click('#SettleCompute');
        await page.waitForFunction((tax) => document.querySelector('#SettleSteps').textContent.includes(`全年应纳税额${tax} 元`), {}, settled.tax);
        assert.equal(Object.fromEntries(await steps(page, 'SettleSteps'))['应补（负数为应退）'], `${settled.balance} 元`);
        await page.close();
    });
});

describe('a payment', () => {
    it('shows for random payments exactly what taxcalc pay prints, residents and not', async () => {
        const random = generator(1218);
        const page = await open('#pay', {width: 360, height: 740, isMobile: true, hasTouch: true});
        for (let round = 0; round < 12; ++round) {
            const kind = ['labour', 'author', 'royalty', 'wages'][Math.floor(random() * 4)];
            const nonResident = kind === 'wages' || random() < 0.4;
            const income = randomAmount(random, [800, 4000, 20000, 200000][Math.floor(random() * 4)]);
            const day = `${2019 + Math.floor(random() * 7)}-${String(1 + Math.floor(random() * 12)).padStart(2, '0')}-15`;
            await (await field(page, '所得类型', 'combobox')).select(kind);
            await type(page, '收入', income);
            await page.$eval('#PayDate', (e, d) => { e.value = d; }, day);
            const box = await field(page, '非居民个人', 'checkbox');
            if ((await box.evaluate((e) => e.checked)) !== nonResident) await box.click();
            await (await field(page, '计算', 'button')).click();
            const args = kind === 'wages' ? ['--on', day, '--non-resident', income, '--json']
                                          : ['pay', kind, income, '--on', day, '--json', ...(nonResident ? ['--non-resident'] : [])];
            const expected = JSON.parse(execFileSync(taxcalc, args, {encoding: 'utf8'}));
            const after = kind === 'wages' ? expected.after_tax_pay : expected.after_tax;
            await page.waitForFunction((tax, rest) => document.querySelector('#PayOutcome').textContent === `预扣税额 ${tax} 元，税后 ${rest} 元`,
                                       {}, expected.tax, after);
            const shown = Object.fromEntries(await steps(page, 'PaySteps'));
            assert.equal(shown['应纳税所得额'], `${expected.taxable} 元`, `${kind} ${income} ${day}`);
            assert.equal(shown['税率'], `${expected.rate_percent}%`);
            assert.equal(shown['速算扣除数'], `${expected.quick_deduction} 元`);
            assert.equal(shown['减除费用'], `${kind === 'wages' ? expected.deduction : expected.expenses} 元`);
        }
        await page.close();
    });

    it('taxes severance, an early retirement\'s lump sum and equity incentives as taxcalc does, each on its own', async () => {
        const page = await open('#pay');
        for (const [kind, income, extra, args] of [
            ['severance', '300000', ['免税限额', '180000'], ['severance', '300000', '--exempt', '180000']],
            ['early-retirement', '300000', ['距法定退休年龄', '3'], ['early-retirement', '300000', '--years', '3']],
            ['equity', '500000', null, ['equity', '500000']],
        ]) {
            await (await field(page, '所得类型', 'combobox')).select(kind);
            assert.equal(await page.$eval('#PayNonResident', (e) => e.disabled), true);
            await type(page, '收入', income);
            if (extra) await type(page, ...extra);
            await page.$eval('#PayDate', (e) => { e.value = '2024-06-15'; });
            await (await field(page, '计算', 'button')).click();
            const expected = JSON.parse(execFileSync(taxcalc, [...args, '--on', '2024-06-15', '--json'], {encoding: 'utf8'}));
            await page.waitForFunction((tax, rest) => document.querySelector('#PayOutcome').textContent === `预扣税额 ${tax} 元，税后 ${rest} 元`,
                                       {}, expected.tax, expected.after_tax);
            const shown = Object.fromEntries(await steps(page, 'PaySteps'));
            assert.equal(shown['应纳税所得额'], `${expected.taxable} 元`, kind);
            assert.equal(shown['税率'], `${expected.rate_percent}%`, kind);
            if (kind === 'severance') assert.equal(shown['免税部分'], `${expected.exempt} 元`);
            if (kind === 'early-retirement') assert.equal(shown['分摊年数'], '3');
            assert.equal(await page.$eval('#PayAddToList', (e) => e.hidden), true);
        }
        // Severance needs its exempt limit.
        await (await field(page, '所得类型', 'combobox')).select('severance');
        await type(page, '免税限额', '');
        await (await field(page, '计算', 'button')).click();
        await page.waitForFunction(() => document.querySelector('#PayExemptProblem').textContent !== '');
        await page.close();
    });

    it('finds a non-resident\'s wages before tax from the pay after tax, as taxcalc --gross --on does', async () => {
        const page = await open('#pay');
        await (await field(page, '所得类型', 'combobox')).select('wages');
        await (await field(page, '非居民个人', 'checkbox')).click();
        await (await field(page, '收入是税后工资，倒推税前（只用于工资薪金）', 'checkbox')).click();
        for (const [day, net] of [['2024-05-01', '18410'], ['2011-06-30', '5000'], ['2019-03-15', '123456.78']]) {
            await type(page, '收入', net);
            await page.$eval('#PayDate', (e, d) => { e.value = d; }, day);
            await (await field(page, '计算', 'button')).click();
            const salary = execFileSync(taxcalc, ['--gross', net, '--on', day], {encoding: 'utf8'}).trim();
            // Before cumulative withholding, residents' wages were taxed alike.
            const whose = day < '2019' ? [] : ['--non-resident'];
            const expected = JSON.parse(execFileSync(taxcalc, ['--on', day, ...whose, salary, '--json'], {encoding: 'utf8'}));
            await page.waitForFunction((text) => document.querySelector('#PayOutcome').textContent === text, {},
                                       `税前工资 ${expected.salary} 元，预扣税额 ${expected.tax} 元，税后 ${expected.after_tax_pay} 元`);
        }
        await page.close();
    });

    it('lists a year\'s payments and carries them into the settlement, which then agrees with taxcalc settle', async () => {
        const page = await open('#pay');
        const payments = [['labour', '3000', '2024-02-10'], ['labour', '25000.5', '2024-06-01'], ['author', '8000', '2024-09-30']];
        const fen = (yuan) => Math.round(Number(yuan) * 100);
        const taxes = [];
        for (const [kind, income, day] of payments) {
            await (await field(page, '所得类型', 'combobox')).select(kind);
            await type(page, '收入', income);
            await page.$eval('#PayDate', (e, d) => { e.value = d; }, day);
            await (await field(page, '计算', 'button')).click();
            const expected = JSON.parse(execFileSync(taxcalc, ['pay', kind, income, '--on', day, '--json'], {encoding: 'utf8'}));
            await page.waitForFunction((tax) => document.querySelector('#PayOutcome').textContent.startsWith(`预扣税额 ${tax} 元`), {}, expected.tax);
            taxes.push(expected.tax);
            await page.click('#PayAddToList');
        }
        assert.equal(await page.$$eval('#PayList li', (items) => items.length), 3);
        // A payment of another year is refused: one year a list.
        await page.$eval('#PayDate', (e) => { e.value = '2023-12-31'; });
        await (await field(page, '计算', 'button')).click();
        await page.waitForFunction(() => document.querySelector('#PayOutcome').textContent.length > 0 && document.querySelector('#PayStatus').textContent.startsWith('预扣'));
        await page.click('#PayAddToList');
        await page.waitForFunction(() => document.querySelector('#PayProblem').textContent.includes('2024'));
        assert.equal(await page.$$eval('#PayList li', (items) => items.length), 3);

        await page.click('#PayToSettle');
        await page.waitForFunction(() => !document.querySelector('#Settle').hidden);
        const yuanOf = (f) => `${Math.floor(f / 100)}.${String(f % 100).padStart(2, '0')}`;
        assert.equal(await page.$eval('#SettleYear', (e) => e.value), '2024');
        assert.equal(await page.$eval('#SettleLabour', (e) => e.value), yuanOf(fen('3000') + fen('25000.5')));
        assert.equal(await page.$eval('#SettleAuthor', (e) => e.value), '8000.00');
        assert.equal(await page.$eval('#SettleRoyalty', (e) => e.value), '');
        const withheld = yuanOf(taxes.reduce((total, tax) => total + fen(tax), 0));
        assert.equal(await page.$eval('#SettleWithheld', (e) => e.value), withheld);
        await type(page, '工资薪金', '80000');
        await page.click('#SettleCompute');
        const lines = `year 2024\nwages 80000\nlabour ${yuanOf(fen('3000') + fen('25000.5'))}\nauthor 8000\nwithheld ${withheld}\n`;
        const expected = JSON.parse(execFileSync(taxcalc, ['settle', '--json'], {input: lines, encoding: 'utf8'}));
        await page.waitForFunction((amount) => document.querySelector('#SettleOutcome').textContent.includes(amount) ||
                                   document.querySelector('#SettleOutcome').textContent === '无需退补', {}, expected.result.amount);
        assert.equal(Object.fromEntries(await steps(page, 'SettleSteps'))['全年应纳税额'], `${expected.tax} 元`);
        await page.close();
    });

    it('takes one payer\'s payments of a kind in a month as one payment, in the result and the list, in any order', async () => {
        const page = await open('#pay');
        const pay = async (payer, income, day) => {
            await (await field(page, '所得类型', 'combobox')).select('labour');
            await type(page, '收入', income);
            // The payer's name typed over the last one.
            const payerField = await field(page, '支付方', 'textbox');
            await payerField.focus();
            await page.$eval('#PayPayer', (e) => { e.select(); });
            await page.keyboard.type(payer);
            await page.$eval('#PayDate', (e, d) => { e.value = d; }, day);
            await (await field(page, '计算', 'button')).click();
            await page.waitForFunction(() => document.querySelector('#PayStatus').textContent.startsWith('预扣'));
            return page.$eval('#PayOutcome', (e) => e.textContent);
        };
        const taxcalcTax = (...args) => execFileSync(taxcalc, ['pay', 'labour', ...args], {encoding: 'utf8'}).trim();
        // The second 3000 of payer A in June is one payment with the first.
        assert.ok((await pay('甲公司', '3000', '2024-06-05')).startsWith('预扣税额 440.00 元'));
        await page.click('#PayAddToList');
        const second = await pay('甲公司', '3000', '2024-06-20');
        assert.ok(second.startsWith(`预扣税额 ${taxcalcTax('3000', '--earlier', '3000', '--on', '2024-06-20')} 元`), second);
        const shownSteps = Object.fromEntries(await steps(page, 'PaySteps'));
        assert.equal(shownSteps['本月合计（合并为一次）'], '6000.00 元');
        await page.click('#PayAddToList');
        // Another payer, or another month, is a payment of its own.
        assert.ok((await pay('乙公司', '3000', '2024-06-20')).startsWith('预扣税额 440.00 元'));
        await page.click('#PayAddToList');
        assert.ok((await pay('甲公司', '3000', '2024-07-01')).startsWith('预扣税额 440.00 元'));
        // A payment of June's 1st added last comes first among A's June ones.
        assert.ok((await pay('甲公司', '1000', '2024-06-01')).startsWith('预扣税额 40.00 元'));
        await page.click('#PayAddToList');
        const listed = await page.$$eval('#PayList li', (items) => items.map((li) => li.firstChild.textContent));
        const june = [taxcalcTax('1000', '--on', '2024-06-01'), taxcalcTax('3000', '--earlier', '1000', '--on', '2024-06-05'),
                      taxcalcTax('3000', '--earlier', '4000', '--on', '2024-06-20')];
        assert.deepEqual(listed, [`2024-06-05 甲公司 劳务报酬 3000.00 元，预扣 ${june[1]} 元`,
                                  `2024-06-20 甲公司 劳务报酬 3000.00 元，预扣 ${june[2]} 元`,
                                  '2024-06-20 乙公司 劳务报酬 3000.00 元，预扣 440.00 元',
                                  `2024-06-01 甲公司 劳务报酬 1000.00 元，预扣 ${june[0]} 元`]);
        // The month's three are taxed as 7000 together, whatever their order.
        const fen = (yuan) => Math.round(Number(yuan) * 100);
        assert.equal(june.reduce((t, tax) => t + fen(tax), 0), fen(taxcalcTax('7000', '--on', '2024-06-30')));
        // Removing the first recounts the rest.
        await page.click('#PayList li:last-child button');
        const after = await page.$$eval('#PayList li', (items) => items.map((li) => li.firstChild.textContent));
        assert.equal(after[0], '2024-06-05 甲公司 劳务报酬 3000.00 元，预扣 440.00 元');
        assert.equal(after[1], `2024-06-20 甲公司 劳务报酬 3000.00 元，预扣 ${taxcalcTax('3000', '--earlier', '3000', '--on', '2024-06-20')} 元`);
        await page.close();
    });

    it('carries each source\'s share once: carried twice, after a reload, and beside the year view\'s', async () => {
        const page = await open('#pay', {width: 1280, height: 900});
        const computePayment = async () => {
            await (await field(page, '所得类型', 'combobox')).select('labour');
            await type(page, '收入', '30000');
            await page.$eval('#PayDate', (e) => { e.value = '2024-05-01'; });
            await (await field(page, '计算', 'button')).click();
            await page.waitForFunction(() => document.querySelector('#PayOutcome').textContent.startsWith('预扣税额 5200.00 元'));
        };
        const carryList = async () => {
            await page.evaluate(() => { location.hash = '#pay'; });
            await page.waitForFunction(() => !document.querySelector('#Pay').hidden);
            await page.click('#PayToSettle');
            await page.waitForFunction(() => !document.querySelector('#Settle').hidden && !document.querySelector('#SettleResult').hidden);
            return page.$eval('#SettleWithheld', (e) => e.value);
        };
        await computePayment();
        await page.click('#PayAddToList');
        // The same payment tapped twice: listed twice, and said so.
        await page.click('#PayAddToList');
        await page.waitForFunction(() => document.querySelector('#PayProblem').textContent.includes('重复'));
        assert.equal(await page.$$eval('#PayList li', (items) => items.length), 2);
        await page.click('#PayList li:last-child button');
        assert.equal(await carryList(), '5200.00');
        assert.equal(await page.$eval('#SettleLabour', (e) => e.value), '30000.00');
        assert.equal(await page.$eval('#SettleOutcome', (e) => e.textContent), '应退 5200.00 元');
        // Again, with a duplicate added and removed in between.
        await page.evaluate(() => { location.hash = '#pay'; });
        await page.click('#PayAddToList');
        await page.click('#PayList li:last-child button');
        assert.equal(await carryList(), '5200.00');
        // After a reload, once more.
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await carryList(), '5200.00');
        assert.equal(await page.$eval('#SettleLabour', (e) => e.value), '30000.00');

        // The year view's figures join the payments', which stay.
        await page.evaluate(() => { location.hash = '#year'; });
        await page.waitForFunction(() => !document.querySelector('#Year').hidden);
        await (await field(page, '年度', 'combobox')).select('2024');
        await type(page, '月薪', '20000');
        await page.keyboard.press('Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        await page.click('#YearToSettle');
        await page.waitForFunction(() => !document.querySelector('#Settle').hidden && !document.querySelector('#SettleResult').hidden);
        const months = Array.from({length: 12}, (_, i) => `2024-${String(i + 1).padStart(2, '0')} 20000`).join('\n') + '\n';
        const total = execFileSync(taxcalc, ['year', '--json'], {input: months, encoding: 'utf8'})
            .trimEnd().split('\n').map((l) => JSON.parse(l)).find((o) => o.month === 'total');
        assert.equal(await page.$eval('#SettleLabour', (e) => e.value), '30000.00');
        assert.equal(await page.$eval('#SettleWages', (e) => e.value), '240000.00');
        const withheld = JSON.parse(execFileSync(taxcalc, ['answer'], {
            input: JSON.stringify({command: 'settle', year: 2024, wages: '240000', labour: '30000',
                                   withheld: String((Math.round(Number(total.withheld) * 100) + 520000) / 100)}) + '\n',
            encoding: 'utf8'}));
        assert.equal(await page.$eval('#SettleWithheld', (e) => e.value), withheld.withheld);
        const shares = await page.$eval('#SettleShares', (e) => e.textContent);
        assert.ok(shares.includes('全年预扣') && shares.includes('收入清单'), shares);
        // Carrying the year again changes nothing.
        await page.evaluate(() => { location.hash = '#year'; });
        await page.click('#YearToSettle');
        await page.waitForFunction(() => !document.querySelector('#Settle').hidden);
        assert.equal(await page.$eval('#SettleWithheld', (e) => e.value), withheld.withheld);
        await page.close();
    });

    it('marks an old result as the last one beside a new error or a changed input, in both views', async () => {
        const stale = (page, id) => page.$eval(`#${id}`, (e) => e.classList.contains('stale') &&
            getComputedStyle(e, '::before').content.includes('上次的结果') && Number(getComputedStyle(e).opacity) < 1);
        const page = await open('#settle', {width: 390, height: 800, isMobile: true, hasTouch: true});
        await (await field(page, '年度', 'combobox')).select('2024');
        await type(page, '工资薪金', '80000');
        await type(page, '已预扣税额', '9000');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('#SettleOutcome').textContent.startsWith('应退'));
        assert.equal(await stale(page, 'SettleResult'), false);
        await type(page, '已预扣税额', '9000,00');
        await page.keyboard.press('Enter');
        await page.waitForSelector('#SettleWithheld[aria-invalid=true]');
        assert.equal(await stale(page, 'SettleResult'), true);
        // The field still has the focus: its text is replaced by selecting it all.
        await (await field(page, '已预扣税额', 'textbox')).click({clickCount: 3});
        await page.keyboard.type('9000');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.querySelector('#SettleResult').classList.contains('stale'));

        await page.evaluate(() => { location.hash = '#pay'; });
        await (await field(page, '所得类型', 'combobox')).select('labour');
        await type(page, '收入', '30000');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('#PayOutcome').textContent.startsWith('预扣税额'));
        assert.equal(await stale(page, 'PayResult'), false);
        // A figure typed, not yet computed: the result shown is not its answer.
        await type(page, '收入', '3000');
        assert.equal(await stale(page, 'PayResult'), true);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.querySelector('#PayResult').classList.contains('stale'));
        await page.close();
    });

    it('forgets everything the page keeps from any view, the list and the settlement included', async () => {
        const page = await open('#pay');
        await (await field(page, '所得类型', 'combobox')).select('labour');
        await type(page, '收入', '30000');
        await type(page, '支付方', '甲公司');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('#PayOutcome').textContent.startsWith('预扣税额'));
        await page.click('#PayAddToList');
        await page.click('#PayToSettle');
        await page.waitForFunction(() => !document.querySelector('#SettleResult').hidden);
        await page.evaluate(() => { location.hash = '#year'; });
        await type(page, '月薪', '18000');
        await page.keyboard.press('Enter');
        await page.waitForSelector('#YearResult:not([hidden])');
        // From the settlement's own button.
        await page.evaluate(() => { location.hash = '#settle'; });
        await page.waitForFunction(() => !document.querySelector('#Settle').hidden);
        await (await field(page, '清空并忘记我的输入', 'button')).click();
        const empty = () => page.evaluate(() => ({
            labour: document.querySelector('#SettleLabour').value, withheld: document.querySelector('#SettleWithheld').value,
            settled: document.querySelector('#SettleResult').hidden, shares: document.querySelector('#SettleShares').textContent,
            list: document.querySelectorAll('#PayList li').length, amount: document.querySelector('#PayAmount').value,
            payer: document.querySelector('#PayPayer').value,
            salary: document.querySelector('#YearSalary').value, year: document.querySelector('#YearResult').hidden}));
        const forgotten = {labour: '', withheld: '', settled: true, shares: '', list: 0, amount: '', payer: '', salary: '', year: true};
        assert.deepEqual(await empty(), forgotten);
        for (const view of ['#settle', '#pay', '#year']) {
            await page.goto(page.url().split('#')[0].split('?')[0] + view);
            await page.waitForSelector('body[data-ready="true"]');
            assert.deepEqual(await empty(), forgotten, view);
        }
        await page.close();
    });

    it('says which part of an edited address could not be used, and keeps the rest', async () => {
        for (const [query, hash, problem, part, kept] of [
            ['?y=2026&m=13&w=15000', '#year', '#YearProblem', 'm=13', ['#YearSalary', '15000']],
            ['?y=1990&w=15000', '#year', '#YearProblem', 'y=1990', ['#YearSalary', '15000']],
            ['?y=20x6&w=15000', '#year', '#YearProblem', 'y=20x6', ['#YearSalary', '15000']],
            ['?kind=bogus&amount=30000', '#pay', '#PayProblem', 'kind=bogus', ['#PayAmount', '30000']],
            ['?year=1990&wages=100000', '#settle', '#SettleProblem', 'year=1990', ['#SettleWages', '100000']]]) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            const errors = [];
            page.on('pageerror', (error) => errors.push(error.message));
            await page.goto(pageUrl.split('#')[0] + query + hash);
            await page.waitForSelector('body[data-ready="true"]');
            await page.waitForFunction((id) => document.querySelector(id).textContent !== '', {}, problem);
            const said = await page.$eval(problem, (e) => e.textContent);
            assert.ok(said.includes(part) && said.includes('不能使用'), `${query}: ${said}`);
            assert.equal(await page.$eval(kept[0], (e) => e.value), kept[1], query);
            assert.deepEqual(errors, [], query);
            await context.close();
        }
    });

    it('offers the list only for a resident\'s payment, and names the list\'s year', async () => {
        const page = await open('#pay');
        const offered = () => page.$eval('#PayAddToList', (e) => (e.hidden ? null : e.textContent));
        await (await field(page, '所得类型', 'combobox')).select('labour');
        await type(page, '收入', '3000');
        await page.$eval('#PayDate', (e) => { e.value = '2023-06-01'; });
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('#PayOutcome').textContent.startsWith('预扣税额'));
        assert.equal(await offered(), '加入 2023 年的收入清单');
        await page.click('#PayAddToList');
        assert.equal(await page.$eval('#PayListHeading', (e) => e.textContent), '2023 年的劳务报酬、稿酬、特许权使用费');
        await page.click('#PayNonResident');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.querySelector('#PayResult').classList.contains('stale'));
        assert.equal(await offered(), null);
        await (await field(page, '所得类型', 'combobox')).select('wages');
        await page.click('#PayCompute');
        // A non-resident's wages of 3000: below the deduction, no tax.
        await page.waitForFunction(() => !document.querySelector('#PayResult').classList.contains('stale') &&
                                         document.querySelector('#PaySteps').textContent.includes('5000.00'));
        assert.equal(await offered(), null);
        await page.close();
    });

    it('focuses the first field of a view opened directly, and keeps what is typed without a calculation', async () => {
        for (const [hash, id, text] of [['#settle', 'SettleWages', '123456'], ['#pay', 'PayAmount', '30000'],
                                        ['#year', 'YearSalary', '18000']]) {
            const page = await open(hash);
            assert.equal(await page.evaluate(() => document.activeElement.id), id, hash);
            await page.keyboard.type(text);
            await page.reload();
            await page.waitForSelector('body[data-ready="true"]');
            assert.equal(await page.$eval(`#${id}`, (e) => e.value), text, hash);
            await page.close();
        }
    });

    it('says what a result answers and when, on the screen and on paper, without the controls', async () => {
        const page = await open('#settle');
        await (await field(page, '年度', 'combobox')).select('2024');
        await type(page, '工资薪金', '80000');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('#SettleOutcome').textContent !== '');
        const day = await page.evaluate(() => new Date().toISOString().slice(0, 10));
        await page.emulateMediaType('print');
        const said = await page.$eval('#SettleInputsSaid', (e) => [e.textContent, getComputedStyle(e).display]);
        assert.ok(said[0].includes('2024 年度') && said[0].includes('工资薪金 80000 元') && said[1] !== 'none', said[0]);
        await page.emulateMediaType('screen');
        await page.evaluate(() => { location.hash = '#pay'; });
        await (await field(page, '所得类型', 'combobox')).select('author');
        await type(page, '收入', '4000');
        await page.$eval('#PayDate', (e) => { e.value = '2024-03-01'; });
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelector('#PayOutcome').textContent !== '');
        await page.emulateMediaType('print');
        const paid = await page.$eval('#PayInputsSaid', (e) => e.textContent);
        assert.ok(paid.includes('稿酬') && paid.includes('2024-03-01') && paid.includes('居民个人'), paid);
        assert.ok(paid.includes(day.slice(0, 4)), paid);
        assert.equal(await page.$eval('#PayAddToList', (e) => getComputedStyle(e).display), 'none');
        await page.close();
    });

    it('sends a resident\'s wages to the year view, and asks for an amount', async () => {
        const page = await open('#pay');
        await (await field(page, '所得类型', 'combobox')).select('wages');
        await (await field(page, '计算', 'button')).click();
        await page.waitForSelector('#PayAmount[aria-invalid=true]');
        await type(page, '收入', '20000');
        await (await field(page, '计算', 'button')).click();
        await page.waitForFunction(() => document.querySelector('#PayProblem').textContent.includes('全年预扣'));
        assert.equal(await page.$eval('#PayResult', (e) => e.hidden), true);
        await page.close();
    });
});
