// Placed before emscripten's loader in ostraven-core.mjs. Under Node the
// loader reads __dirname, which an ES module lacks; core.js hands it the
// binary itself, so nothing is ever read through it.
var __dirname = '';
