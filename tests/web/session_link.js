// A page's address with a session in its fragment, as "Copy link" makes it: #s= and
// the session's text compressed with raw deflate, in base64url.
'use strict';

const zlib = require('node:zlib');
const { traceSession } = require('./trace');

function sessionLink(address, text) {
  return `${address}#s=${zlib.deflateRawSync(Buffer.from(text)).toString('base64url')}`;
}

// The page opened held after that many passes from the start: the session of one
// run of them, checked by the trace.
function heldLink(address, passes) {
  return sessionLink(address, traceSession(['reset', `until ${passes}`]));
}

module.exports = { sessionLink, heldLink };
