// What the page's engine gives JavaScript, against the native engine: every message, word for
// word, and nothing of what only the tests use.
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
