// The phrase rules of the page against those of the programs: every code point, alone and
// among marks, and random sequences of marks and letters give the same canonical form, the same
// block bytes and the same refusal of code points that Unicode 15.0 does not assign, though
// Node's own Unicode is newer. The programs' side comes from build/tests/phrase_rule.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");
const { spawnSync } = require("child_process");
const { loadTestEngine, random, seedFromEnvironment, root, withPhrases } = require("./support");

const phraseRulePath = process.env.SHS_PHRASE_RULE || path.join(root, "build", "tests", "phrase_rule");

// The native rules for each phrase (bytes): [unassigned "U" or "-", canonical hex, block hex].
function nativeRules(phrases) {
  const input = phrases.map((p) => p.toString("hex")).join("\n") + "\n";
  const run = spawnSync(phraseRulePath, [], { input, maxBuffer: 1 << 30 });
  if (run.error) throw run.error;
  assert.equal(run.status, 0, run.stderr.toString());
  const lines = run.stdout.toString().split("\n");
  assert.equal(lines.pop(), "");
  assert.equal(lines.length, phrases.length);
  return lines;
}

// Compares the refusal and the canonical form, and with `blockBytes` the block bytes too
// (made from the canonical form by the same code in both).
function compare(engine, phrases, describe, { blockBytes }) {
  const native = nativeRules(phrases);
  let differences = 0;
  for (let i = 0; i < phrases.length; ++i) {
    const phrase = phrases[i];
    const fields = [
      engine.phraseHoldsUnassignedCharacter(phrase) ? "U" : "-",
      Buffer.from(engine.strongPhraseBytes(phrase)).toString("hex"),
    ];
    if (blockBytes) fields.push(Buffer.from(engine.phraseBlockBytes(phrase)).toString("hex"));
    const wasm = fields.join(" ");
    const expected = blockBytes ? native[i] : native[i].split(" ").slice(0, 2).join(" ");
    if (wasm !== expected && ++differences <= 20)
      console.log(`${describe(phrase)}: native ${expected}, page ${wasm}`);
  }
  assert.equal(differences, 0, "the page and the programs differ (the first ones listed above)");
}

const codePoints = (text) => [...text].map((c) => "U+" + c.codePointAt(0).toString(16).toUpperCase()).join(" ");
const describe = (phrase) => codePoints(phrase.toString("utf8"));

test("every code point, alone and between marks, has the same phrase bytes in the page and in the programs", async () => {
  const engine = await loadTestEngine();
  const phrases = [];
  for (let c = 0; c <= 0x10ffff; ++c) {
    if (c >= 0xd800 && c <= 0xdfff) continue;  // not in UTF-8
    const character = String.fromCodePoint(c);
    phrases.push(Buffer.from(character, "utf8"));
    // Its class orders it among a mark of class 10 and one of 230, and it composes with what
    // follows or comes before.
    phrases.push(Buffer.from(`a\u05B0${character}\u0301`, "utf8"));
  }
  compare(engine, phrases, describe, { blockBytes: false });
});

test("the marks Unicode 15.0 added are ordered and kept; code points it does not assign are refused", async () => {
  const engine = await loadTestEngine();
  // Each 15.0 mark between a letter and a mark of another class: canonical order puts it where
  // its class says, and the page agrees with the programs on the bytes.
  for (const mark of [0x10efd, 0x10efe, 0x10eff, 0x11f41, 0x11f42, 0x1e08f, 0x1e4ec, 0x1e4ed, 0x1e4ee, 0x1e4ef]) {
    const phrase = `e\u0301${String.fromCodePoint(mark)}\u0323`;
    assert.equal(engine.phraseHoldsUnassignedCharacter(phrase), false, codePoints(phrase));
  }
  assert.equal(engine.phraseHoldsUnassignedCharacter("\u{105D2}\u0307"), true);  // Todhri, 16.0
  const checkNewPhrase = (typed, strong) => withPhrases(engine, [typed], (p) => engine.checkNewPhrase(p, strong));
  assert.equal(checkNewPhrase("\u{105D2}\u0307", false), engine.messages().phraseUnassignedCharacter);
  assert.equal(checkNewPhrase("\u{10EFD}", true), null);
});

test("random sequences of marks and letters have the same phrase bytes in the page and in the programs", async (t) => {
  const engine = await loadTestEngine();
  const seed = seedFromEnvironment();
  t.diagnostic(`seed ${seed} (SHS_WEB_SEED=${seed} repeats it)`);
  const r = random(seed);
  const marks = [], letters = [], others = [];
  for (let c = 0; c <= 0x10ffff; ++c) {
    if (c >= 0xd800 && c <= 0xdfff) continue;
    const character = String.fromCodePoint(c);
    if (/\p{M}/u.test(character)) marks.push(character);
    else if (/\p{L}/u.test(character)) letters.push(character);
    else if (r.below(64) === 0) others.push(character);
  }
  // Letters and marks that compose often: Latin, Greek, Hangul jamo and syllables.
  const composing = [..."aeiouyAEIOUYnNcCsSzZ\u03B1\u03B5\u03B7\u03B9\u03BF\u03C5\u03C9\u1100\u1161\u11A8\uAC00\uAC01",
    "\u0300", "\u0301", "\u0302", "\u0303", "\u0308", "\u030C", "\u0313", "\u0314", "\u0323", "\u0327", "\u0342",
    "\u0345", "\u093C", "\u09BE", "\u0B3E", "\u0BD7", "\u0CD5", "\u0DCF", "\u102E", "\u3099", "\u{110BA}", "\u{11127}"];
  const phrases = [];
  for (let round = 0; round < 100000; ++round) {
    let phrase = "";
    const length = 1 + r.below(8);
    for (let i = 0; i < length; ++i) {
      const kind = r.below(8);
      phrase += kind < 3 ? r.pick(composing) : kind < 5 ? r.pick(marks) : kind < 7 ? r.pick(letters) : r.pick(others);
    }
    phrases.push(Buffer.from(phrase, "utf8"));
  }
  compare(engine, phrases, (phrase) => `seed ${seed}: ${describe(phrase)}`, { blockBytes: true });
});
