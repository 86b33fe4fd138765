// The page's worker: the slow part of the strong method (the key derivation) runs here, so the
// page stays responsive and Cancel can end it by ending the worker. It runs after libsodium's
// two scripts and the engine's script, all from the page itself; the page sends the engine's
// WebAssembly bytes first.
"use strict";
let engineReady = null;

function startEngine(wasmBinary) {
  engineReady = Promise.all([sodium.ready, ShroudscriptEngine({ wasmBinary })]).then(([, engine]) => engine);
  engineReady.then(
    () => postMessage({ type: "ready" }),
    (e) => postMessage({ type: "failed", message: String((e && e.message) || e) }));
}

// Runs `body` with the engine's Phrase made once from `units` (the code units of the phrase
// typed); the Phrase is deleted (which wipes it) and the code units filled with zeros on every
// way out.
function withPhrase(engine, units, body) {
  let phrase = null;
  try {
    phrase = new engine.Phrase(units);
    return body(phrase);
  } finally {
    if (phrase !== null) phrase.delete();
    units.fill(0);
  }
}

// A strong block for `text` with `phrase` (code units).
function writeStrong(engine, { text, phrase }) {
  return withPhrase(engine, phrase, (made) => ({ block: engine.encryptText(text, made, true, null) }));
}

// Tries `phrase` (code units) on the block in `text`: { mismatch } or what Finish gave.
function open(engine, { text, phrase }) {
  return withPhrase(engine, phrase, (made) => {
    const reading = new engine.Reading(text);
    try {
      const refusal = reading.refusal();
      if (refusal !== null) return { refusal };
      if (reading.needsPhrase()) {
        const mismatch = reading.tryPhrase(made);
        if (mismatch !== null) return { mismatch };
      }
      const decoded = reading.finish();
      return { editorBytes: decoded.editorBytes, warning: decoded.warning, zeroByte: decoded.zeroByte };
    } finally {
      reading.delete();
    }
  });
}

const operations = { writeStrong, open };

onmessage = async (event) => {
  const { type, id, args } = event.data;
  if (type === "start") {
    startEngine(event.data.wasmBinary);
    return;
  }
  try {
    const engine = await engineReady;
    postMessage({ type: "result", id, result: operations[type](engine, args) });
  } catch (e) {
    postMessage({ type: "error", id, message: String((e && e.message) || e) });
  }
};
