// The page's start: its WebAssembly modules compiled on the browser's
// other threads while the page's thread attaches the behaviour, which
// picks the calculator window's core up from the promises
// startCalculator() returns (the law's module goes to the npm package's
// loader, law.js).
import createTaxCore from './tax-core.js';

// The decimal separator of a language: one character, or the point for a
// language the browser does not know.
export function decimalSeparatorOf(language) {
    try {
        const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
        return part ? part.value : '.';
    } catch (error) {
        return '.';
    }
}

// A WebAssembly module the page carries inside, as base64 in a data block
// in its head (a browser fetches nothing beside a page opened from disk),
// compiled by the browser's threads; undefined where the page has no such
// block.
export function embeddedModule(blockId) {
    const embedded = document.getElementById(blockId);
    if (!embedded) return undefined;
    const text = embedded.textContent;
    if (typeof Uint8Array.fromBase64 === 'function') return WebAssembly.compile(Uint8Array.fromBase64(text));
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return WebAssembly.compile(bytes);
}

export function startCalculator() {
    // The browser's language's, found by a worker once the page has loaded:
    // the first number format a page makes costs the browser tens of
    // milliseconds of setting up, which the page's thread spends on the
    // first keys instead. (A calculation that needs the separator before
    // then waits for it; the core answers most without it.)
    const separator = new Promise((resolve) => {
        const here = () => resolve(decimalSeparatorOf(navigator.language));
        if (document.readyState !== 'complete') {
            window.addEventListener('load', () => setTimeout(find), {once: true});
        } else {
            setTimeout(find);
        }
        function find() {
            try {
                const code = `postMessage((${decimalSeparatorOf})(navigator.language));`;
                const address = URL.createObjectURL(new Blob([code], {type: 'text/javascript'}));
                const worker = new Worker(address);
                URL.revokeObjectURL(address);
                worker.onmessage = (event) => {
                    resolve(String(event.data));
                    worker.terminate();
                };
                worker.onerror = here;
            } catch (error) {
                // No workers here: found on the page's thread.
                here();
            }
        }
    });

    // The core, made from that module.
    // Both pages carry the calculator's small module inside.
    const module = embeddedModule('CoreModule');
    const core = new Promise((resolve, reject) => {
        const instantiateWasm = (imports, receive) => {
            module.then((compiled) => WebAssembly.instantiate(compiled, imports)
                .then((instance) => receive(instance, compiled))).catch(reject);
            return {};
        };
        createTaxCore({instantiateWasm}).then(resolve, reject);
    });

    return {core, separator};
}
