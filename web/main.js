// The page's behaviour: the calculator window first, so that its handlers
// are in place and its core on its way before anything else, and what is
// typed into it at first paint is answered at once; then, each in a task
// of its own, the views of today's law, which share the npm package's
// engine: the year (the front door), then its settlement and a payment.
import {windowReady} from './page.js';

// The keys typed meanwhile are taken before each part is set up.
const nextTask = () => new Promise((resolve) => setTimeout(resolve));
await nextTask();
await import('./year.js');
await nextTask();
await import('./settle-pay.js');
const {lawReady} = await import('./law.js');

// Ready when the window answers every key and the law every request.
Promise.all([windowReady, lawReady]).then(() => {
    document.body.dataset.ready = 'true';
});
