// The year's withholding as a chart, drawn from the engine's figures.
import {byId} from './dom.js';
import {monthName, say} from './words.js';

// Bars of the month's withholding, one row a month with its figure at
// the bar's end and a scale below, drawn in units of about a CSS pixel
// on a phone, so that the 16-unit text stays legible there. Only the
// drawing is scaled here; the figures are the core's.
const chart = {width: 320, row: 26, labels: 44, bars: 190, scale: 34};
function niceStep(highest) {
    const magnitude = 10 ** Math.floor(Math.log10(highest));
    return [1, 2, 5, 10].map((f) => f * magnitude).find((step) => highest / step <= 3);
}
export function drawChart(months) {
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
