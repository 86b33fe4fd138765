// What the page's engine gives JavaScript, against the native engine: every message, word for
// word; nothing of what only the tests use; and no run with a libsodium whose sizes are not the
// engine's.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { loadEngine, loadTestEngine, webBuild } = require("./support");

test("the page's engine gives every message of the native engine, word for word", async () => {
  const engine = await loadEngine();
  // build/web/messages.json: {"kNoTextToEncrypt": "There is no text to encrypt.", ...}, written
  // by the native engine; the page names each without its "k".
  const native = JSON.parse(fs.readFileSync(path.join(webBuild, "messages.json"), "utf8"));
  const expected = Object.fromEntries(
    Object.entries(native).map(([name, text]) => [name[1].toLowerCase() + name.slice(2), text]));
  assert.equal(expected.noTextToEncrypt, "There is no text to encrypt.");
  const given = Object.fromEntries(
    Object.entries(engine.messages()).filter(([, value]) => typeof value === "string"));
  assert.deepEqual(given, expected);
});

test("the page's engine leaves out the byte-level writers and the phrase's bytes; the tests' engine has them", async () => {
  const page = await loadEngine();
  const tests = await loadTestEngine();
  for (const name of ["writeBlock", "writeStrongBlock", "phraseBlockBytes", "strongPhraseBytes"]) {
    assert.equal(page[name], undefined, name);
    assert.equal(typeof tests[name], "function", name);
  }
  // The page's engine still writes, through the writing workflow.
  assert.match(page.encryptText("Meet at noon.", "Tide", false, undefined), /ShS\//);
});

test("a strong block is neither written nor read with a libsodium whose sizes are not the engine's", async () => {
  const engine = await loadEngine();
  const cheap = { passes: 1, memoryLog2KiB: 13 };
  const block = engine.encryptText("Meet at noon.", "Tide", true, cheap);
  const real = globalThis.sodium;
  const sizes = ["crypto_aead_xchacha20poly1305_ietf_KEYBYTES", "crypto_pwhash_SALTBYTES",
    "crypto_aead_xchacha20poly1305_ietf_NPUBBYTES", "crypto_aead_xchacha20poly1305_ietf_ABYTES"];
  try {
    for (const size of sizes) {
      globalThis.sodium = new Proxy(real, { get: (target, key) => (key === size ? target[key] + 8 : target[key]) });
      assert.throws(() => engine.encryptText("Meet at noon.", "Tide", true, cheap), /size differs/, size);
      const reading = new engine.Reading(block);
      try {
        assert.throws(() => reading.tryPhrase("Tide"), /size differs/, size);
      } finally {
        reading.delete();
      }
    }
  } finally {
    globalThis.sodium = real;
  }
  const reading = new engine.Reading(block);
  try {
    assert.equal(reading.tryPhrase("Tide"), null);
    assert.equal(Buffer.from(reading.finish().bytes).toString(), "Meet at noon.");
  } finally {
    reading.delete();
  }
});
