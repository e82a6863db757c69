// The views of the year's settlement and of a payment, set up together
// (the list of payments carries into the settlement).
import './settle.js';
import './pay.js';
