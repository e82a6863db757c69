// The year's table as it leaves the page: as CSV for spreadsheets and as a
// picture.
import {byId} from './dom.js';
import {say} from './words.js';

// The table as CSV, as spreadsheets read it: UTF-8 with its byte-order
// mark, a cell quoted where it holds a comma or a quote.
// First what the table answers, a cell a line (the inputs and the day
// it was worked out), an empty line, then the table.
export function tableCsv(answeredOn) {
    const quoted = (text) => (/[",\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text);
    const heading = [byId('YearInputsSaid').textContent, say('workedOutOn', {day: answeredOn}), ''].map(quoted);
    return [...heading, ...[...byId('YearTable').rows].map((row) => [...row.cells].map((c) => quoted(c.textContent)).join(','))]
        .join('\r\n') + '\r\n';
}

// The table as a picture: drawn cell by cell on a canvas at twice the
// screen's density, as the table reads (bold head and year's row, figures
// to the right), and saved as PNG.
export function tablePicture() {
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
