// A static host for the installable page on this machine only, as a web
// host serves it: each file with its type, the core's module as
// application/wasm. Records the addresses asked for.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {'.html': 'text/html', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
               '.png': 'image/png', '.wasm': 'application/wasm'};

// A type given in sentTypes (by extension) replaces the right one, as a
// misconfigured host sends it.
export async function serveSite(site, sentTypes = {}) {
    const asked = [];
    const server = http.createServer((request, response) => {
        asked.push(request.url);
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        const file = path.join(site, path.normalize(name));
        if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const extension = path.extname(file);
        response.writeHead(200, {'Content-Type': sentTypes[extension] ?? types[extension] ?? 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        asked,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}
