// What the page's engine gives JavaScript, against the native engine: every message, word for
// word; nothing of what only the tests use; and no run with a libsodium whose sizes are not the
// engine's.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { loadEngine, loadTestEngine, webBuild, withPhrases } = require("./support");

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
  assert.match(withPhrases(page, ["Tide"], (tide) => page.encryptText("Meet at noon.", tide, false, undefined)), /ShS\//);
});

test("a strong block is neither written nor read with a libsodium whose sizes are not the engine's", async () => {
  const engine = await loadEngine();
  const cheap = { passes: 1, memoryLog2KiB: 13 };
  const tide = new engine.Phrase("Tide");
  const block = engine.encryptText("Meet at noon.", tide, true, cheap);
  const real = globalThis.sodium;
  const sizes = ["crypto_aead_xchacha20poly1305_ietf_KEYBYTES", "crypto_pwhash_SALTBYTES",
    "crypto_aead_xchacha20poly1305_ietf_NPUBBYTES", "crypto_aead_xchacha20poly1305_ietf_ABYTES"];
  try {
    for (const size of sizes) {
      globalThis.sodium = new Proxy(real, { get: (target, key) => (key === size ? target[key] + 8 : target[key]) });
      assert.throws(() => engine.encryptText("Meet at noon.", tide, true, cheap), /size differs/, size);
      const reading = new engine.Reading(block);
      try {
        assert.throws(() => reading.tryPhrase(tide), /size differs/, size);
      } finally {
        reading.delete();
      }
    }
  } finally {
    globalThis.sodium = real;
    tide.delete();
  }
  const reading = new engine.Reading(block);
  try {
    assert.equal(withPhrases(engine, ["Tide"], (phrase) => reading.tryPhrase(phrase)), null);
    assert.equal(Buffer.from(reading.finish().bytes).toString(), "Meet at noon.");
  } finally {
    reading.delete();
  }
});

test("a phrase enters the page's engine once, as a Phrase: from code units, UTF-8 bytes or a string alike, and nothing else", async () => {
  const engine = await loadEngine();
  const text = "Meet at noon.";
  const units = (s) => Uint16Array.from(s, (c) => c.charCodeAt(0));
  const blockWith = (typed) => withPhrases(engine, [typed], (p) => engine.encryptText(text, p, false, null));
  const expected = blockWith("Straße 字");
  assert.match(expected, /ShS\//);
  assert.equal(blockWith(units("Straße 字")), expected);
  assert.equal(blockWith(new TextEncoder().encode("Straße 字")), expected);
  // A surrogate without its partner is "?", as the window makes it.
  assert.equal(blockWith(Uint16Array.of(0x54, 0xd800)), blockWith("T?"));
  assert.equal(withPhrases(engine, ["a\tb"], (p) => p.holdsRefusedCharacter()), true);
  assert.equal(withPhrases(engine, [units("ab")], (p) => p.holdsRefusedCharacter()), false);
  assert.throws(() => new engine.Phrase(12), /a phrase is made from a Uint16Array, a Uint8Array or a string/);

  // The calls that take a phrase take only a Phrase, and not once it is deleted.
  const deleted = new engine.Phrase("Tide");
  deleted.delete();
  const reading = new engine.Reading(blockWith("Tide"));
  try {
    for (const given of ["Tide", units("Tide"), deleted]) {
      const what = Object.prototype.toString.call(given);
      assert.throws(() => engine.checkNewPhrase(given, false), undefined, what);
      assert.throws(() => engine.needsConfirmation(given), undefined, what);
      assert.throws(() => engine.encryptText(text, given, false, null), undefined, what);
      assert.throws(() => reading.tryPhrase(given), undefined, what);
      withPhrases(engine, ["Tide"], (tide) => {
        assert.throws(() => engine.confirmsPhrase(tide, given), undefined, what);
        assert.throws(() => engine.confirmsPhrase(given, tide), undefined, what);
      });
    }
    assert.equal(withPhrases(engine, ["tide"], (p) => reading.tryPhrase(p)), null);
  } finally {
    reading.delete();
  }
});
