// The page's behaviour: the calculator window first, so that its handlers
// are in place and its core is on its way before anything else; then the
// views of today's law, which share the npm package's engine.
import {windowReady} from './page.js';
import {lawReady} from './law.js';
import './year.js';
import './settle.js';
import './pay.js';

// Ready when the window answers every key and the law every request.
Promise.all([windowReady, lawReady]).then(() => {
    document.body.dataset.ready = 'true';
});
