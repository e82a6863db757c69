// The browser's storage, which may refuse (a private window, a full disk):
// then nothing is kept, and the address still carries a result.
export const stored = {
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

// A view's inputs kept in the browser and carried in the address, so that
// a result can be bookmarked or shared.
export const inputsKey = (view) => `tax-${view}-inputs`;
export function keepParams(view, params) {
    stored.set(inputsKey(view), params.toString());
    history.replaceState(null, '', `?${params}#${view}`);
}
