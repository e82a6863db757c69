// The page's behaviour. The calculator window is set up first, so that its
// handlers are in place and its core is on its way before anything else;
// then the view the address names is shown and the views of today's law
// set up, which share the npm package's engine: the year (the front door),
// then its settlement and a payment. Whatever is not shown is set up in a
// task of its own after what is, so that what is typed into the window at
// its first paint is answered at once, and the year's view, when it is the
// one shown, is whole at its first paint.
import {shownLawView} from './address.js';
import {windowReady} from './page.js';

const shown = shownLawView()?.[0] ?? 'Window';
const nextTask = () => new Promise((resolve) => setTimeout(resolve));
if (shown === 'Window') await nextTask();
await import('./views.js');
await import('./year.js');
if (shown === 'Window' || shown === 'Year') await nextTask();
await import('./settle-pay.js');
const {lawReady} = await import('./law.js');

// Ready when the window answers every key and the law every request.
Promise.all([windowReady, lawReady]).then(() => {
    document.body.dataset.ready = 'true';
});
