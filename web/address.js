// Which view the page's address names: the window of 1994 at #window,
// today's law's settlement at #settle and a payment at #pay, and the year
// (the front door) at any other address (#year of old links too).

// The views of today's law by their addresses, each with its link.
const lawViews = {'#settle': ['Settle', 'ToSettle'], '#pay': ['Pay', 'ToPay']};
// The law's view and its link, or null for the window.
export const shownLawView = () => (location.hash === '#window' ? null : lawViews[location.hash] ?? ['Year', 'ToYear']);
