// @chenglan/taxlaw in node: a labour payment and a year's withholding.
//   npm install @chenglan/taxlaw && node node-example.mjs
import { loadTaxLaw } from "@chenglan/taxlaw";

const law = await loadTaxLaw();
const payment = law.answer({ command: "pay", kind: "labour", amount: "30000.00", on: "2026-03-01" });
console.log(`labour 30000.00: tax ${payment.tax}, after tax ${payment.after_tax}`);

const months = [];
for (let month = 1; month <= 12; month++) {
  months.push({ month: `2026-${String(month).padStart(2, "0")}`, salary: "30000.00", special: "4500.00" });
}
const year = law.answer({ command: "year", months, bonus: "36000" });
console.log(`the year: withheld ${year.total.withheld}, the bonus ${year.bonus.cheaper}, saving ${year.bonus.saving}`);

const refused = law.answer({ command: "pay", kind: "labour", amount: 30000.5 });
console.log(`30000.5 as a number: ${refused.error.class}`);
