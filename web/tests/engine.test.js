// The engine compiled to WebAssembly against the native shs: a block written by one opens with
// the other to the same bytes, every method is read alike, and both refuse and warn alike.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { loadTestEngine, shs, shsMessage, random, seedFromEnvironment, withPhrases } = require("./support");

const kCheap = { passes: 1, memoryLog2KiB: 13 };  // the cheapest cost a block may ask for

// Reads `block` in the engine with `phrase` (null: none asked for): { refusal } or { mismatch }
// or what Finish gave.
function wasmRead(engine, block, phrase) {
  const reading = new engine.Reading(block);
  try {
    const refusal = reading.refusal();
    if (refusal !== null) return { refusal };
    if (reading.needsPhrase()) {
      assert.notEqual(phrase, null, "the block asks for a phrase");
      const mismatch = withPhrases(engine, [phrase], (made) => reading.tryPhrase(made));
      if (mismatch !== null) return { mismatch };
    }
    return reading.finish();
  } finally {
    reading.delete();
  }
}

// Phrases from characters that the phrase rules treat in different ways: plain letters, letters
// with capitals, Windows-1252 letters that keep their form (ß, µ), letters only UTF-8 holds,
// combining marks that NFC composes, a character beyond the basic plane.
const kPhraseChars = [..."abcXYZ019 !é", "ß", "µ", "ÿ", "ǆ", "ω", "ж", "ł", "e\u0301", "字", "😀", "ﬃ"];
// Text pieces: line breaks of every kind, a zero byte, Windows-1252 and invalid UTF-8 bytes.
const kTextPieces = [
  Buffer.from("Hello"), Buffer.from("\r\n"), Buffer.from("\n"), Buffer.from("\r"), Buffer.from("wörld 字 😀"),
  Buffer.from([0]), Buffer.from([0xe9, 0x93]), Buffer.from([0xc3]), Buffer.from("ShS/0123/02/0/1"), Buffer.from(" "),
];

function randomPhrase(r, { empty }) {
  const length = empty ? r.below(10) : 1 + r.below(10);
  let phrase = "";
  for (let i = 0; i < length; ++i) phrase += r.pick(kPhraseChars);
  return phrase;
}

function randomText(r) {
  const parts = [];
  const count = 1 + r.below(40);
  for (let i = 0; i < count; ++i) {
    if (r.below(4) === 0) parts.push(Buffer.from(Array.from({ length: 1 + r.below(20) }, () => r.below(256))));
    else parts.push(r.pick(kTextPieces));
  }
  return Buffer.concat(parts);
}

test("blocks of methods 0, 1 and 2 read the same in the engine and in shs", async () => {
  const engine = await loadTestEngine();
  const text = Buffer.from("Zeile eins\r\nzweite Zeile: größer, 字 😀\r\n\té\x93 end");
  for (const method of [0, 1, 2]) {
    for (const phrase of ["", "Geheim Wort", "ǆω😀"]) {
      const block = engine.writeBlock(text, phrase, method);
      const viaShs = shs("decrypt", block, phrase);
      assert.equal(viaShs.status, 0, `method ${method}, phrase "${phrase}": ${viaShs.stderr}`);
      assert.deepEqual(viaShs.stdout, text);
      const viaWasm = wasmRead(engine, block, phrase.toUpperCase());
      assert.deepEqual(Buffer.from(viaWasm.bytes), text, `method ${method}`);
      assert.equal(viaWasm.warning, null);
    }
  }
});

test("random texts and phrases: method 2 both ways", async (t) => {
  const engine = await loadTestEngine();
  const seed = seedFromEnvironment();
  t.diagnostic(`seed ${seed} (SHS_WEB_SEED=${seed} repeats it)`);
  const r = random(seed);
  for (let round = 0; round < 25; ++round) {
    const text = randomText(r);
    const phrase = randomPhrase(r, { empty: true });
    const what = `seed ${seed}, round ${round}, phrase ${JSON.stringify(phrase)}`;

    const fromWasm = engine.writeBlock(text, phrase, 2);
    const opened = shs("decrypt", fromWasm, phrase);
    assert.equal(opened.status, 0, `${what}: ${opened.stderr}`);
    assert.deepEqual(opened.stdout, text, what);

    const fromShs = shs("encrypt", text, phrase);
    assert.equal(fromShs.status, 0, `${what}: ${fromShs.stderr}`);
    assert.equal(fromShs.stdout.toString("latin1"), fromWasm, `${what}: the same block`);
    const read = wasmRead(engine, fromShs.stdout, phrase);
    assert.deepEqual(Buffer.from(read.bytes), text, what);
    assert.equal(engine.decryptedEditorText(read.bytes), engine.decryptedEditorText(opened.stdout), what);
  }
});

test("strong blocks both ways: written in the engine, opened by shs; written by shs, opened in the engine", async (t) => {
  const engine = await loadTestEngine();
  const seed = seedFromEnvironment();
  t.diagnostic(`seed ${seed}`);
  const r = random(seed);
  // The first round at the program's own cost, the others at the cheapest.
  for (let round = 0; round < 4; ++round) {
    const text = randomText(r);
    const phrase = randomPhrase(r, { empty: false });
    const what = `seed ${seed}, round ${round}, phrase ${JSON.stringify(phrase)}`;
    const block = engine.writeStrongBlock(text, phrase, round === 0 ? null : kCheap);
    assert.match(block, /^ShS\/0200\/03\/0\//m);
    const opened = shs("decrypt", block, phrase.toLowerCase(), ["--strong"]);
    assert.equal(opened.status, 0, `${what}: ${opened.stderr}`);
    assert.deepEqual(opened.stdout, text, what);
    const wrong = shs("decrypt", block, `${phrase}x`);
    assert.equal(wrong.status, 1, what);
    assert.equal(shsMessage(wrong), engine.messages().strongMismatch);
  }
  for (let round = 0; round < 2; ++round) {
    const text = randomText(r);
    const phrase = randomPhrase(r, { empty: false });
    const what = `seed ${seed}, round ${round}, phrase ${JSON.stringify(phrase)}`;
    const written = shs("encrypt", text, phrase, ["--strong"]);
    assert.equal(written.status, 0, `${what}: ${written.stderr}`);
    const reading = new engine.Reading(written.stdout);
    try {
      assert.equal(reading.refusal(), null);
      assert.ok(reading.isStrong(), what);
      const tryPhrase = (typed) => withPhrases(engine, [typed], (made) => reading.tryPhrase(made));
      assert.equal(tryPhrase(`${phrase}!`), engine.messages().strongMismatch, what);
      assert.equal(tryPhrase(phrase), null, what);
      assert.deepEqual(Buffer.from(reading.finish().bytes), text, what);
    } finally {
      reading.delete();
    }
  }
});

test("a strong block with a given salt and nonce depends on the phrase's canonical form only, and shs opens it", async () => {
  const engine = await loadTestEngine();
  const salt = Uint8Array.from({ length: 16 }, (_, i) => i);
  const nonce = Uint8Array.from({ length: 24 }, (_, i) => 100 + i);
  const options = { ...kCheap, salt, nonce };
  const first = engine.writeStrongBlock("Same text", "phrase", options);
  const second = engine.writeStrongBlock("Same text", "PHRASE", options);
  assert.equal(first, second);
  assert.equal(shs("decrypt", first, "Phrase").stdout.toString(), "Same text");
});

// A block and the ways to spoil it; the engine and shs must say the same about each.
function damagedCases(engine) {
  const text = "Line one\r\nLine two, a little longer than the first one is.\r\nThree";
  const normal = engine.writeBlock(text, "key", 2);
  const strong = engine.writeStrongBlock(text, "key", kCheap);
  const lines = (block) => block.split("\r\n");
  const changeData = (block) => {
    const l = lines(block);
    l[2] = l[2].slice(0, 10) + (l[2][10] === "A" ? "B" : "A") + l[2].slice(11);
    return l.join("\r\n");
  };
  const dropLine = (block) => lines(block).filter((_, i) => i !== 3).join("\r\n");
  const noCheck = (block) => lines(block).map((l, i) => (i === lines(block).length - 3 ? "ShS/" : l)).join("\r\n");
  return [
    ["a method 2 block with a changed character", changeData(normal), "key"],
    ["a method 2 block that lost a line", dropLine(normal), "key"],
    ["a method 2 block without its check value", noCheck(normal), "key"],
    ["a method 2 block with the wrong phrase", normal, "door"],
    ["a strong block with a changed character", changeData(strong), "key"],
    ["a strong block that lost a line", dropLine(strong), "key"],
    ["a strong block with the wrong phrase", strong, "door"],
    ["a parameter line that is not valid", normal.replace("ShS/0123/02/3/", "ShS/0123/02/3"), "key"],
    ["a method from a later version", normal.replace("ShS/0123/02/", "ShS/0345/04/"), "key"],
    ["a text without a block", "Nothing here\r\nShS/ only once", "key"],
  ];
}

test("damaged blocks and wrong phrases: the engine refuses and warns as shs does", async () => {
  const engine = await loadTestEngine();
  for (const [name, block, phrase] of damagedCases(engine)) {
    const viaWasm = wasmRead(engine, block, phrase);
    const viaShs = shs("decrypt", block, phrase);
    const said = viaWasm.refusal ?? viaWasm.mismatch ?? viaWasm.warning;
    assert.notEqual(said, null, `${name}: the engine says nothing`);
    assert.equal(shsMessage(viaShs), said, name);
    assert.equal(viaShs.status, viaWasm.warning ? 3 : 1, name);
    if (viaWasm.bytes) assert.deepEqual(viaShs.stdout, Buffer.from(viaWasm.bytes), name);
  }
});

test("a block in a mail and quoted in a reply reads as shs reads it", async () => {
  const engine = await loadTestEngine();
  const block = engine.writeBlock("Meet at noon.\r\n", "Tide", 2);
  const mail = `Hi,\r\n\r\nhere it is:\r\n\r\n${block}\r\nBye\r\n`;
  const reply = `On Monday you wrote:\r\n${mail.split("\r\n").map((l) => (l ? `> ${l}` : ">")).join("\r\n")}`;
  // Detection (the editor's "Encrypted Text") sees only lines that begin with "ShS/".
  assert.equal(engine.textHoldsBlock(mail), true);
  assert.equal(engine.textHoldsBlock(reply), false);
  for (const text of [mail, reply, reply.replace(/^> /gm, "> > ")]) {
    const viaShs = shs("decrypt", text, "tide");
    assert.equal(viaShs.status, 0, viaShs.stderr);
    assert.equal(Buffer.from(wasmRead(engine, text, "tide").bytes).toString(), "Meet at noon.\r\n");
    assert.equal(viaShs.stdout.toString(), "Meet at noon.\r\n");
  }
});

test("the phrase rules and the texts to encrypt agree with shs", async () => {
  const engine = await loadTestEngine();
  const m = engine.messages();
  assert.equal(engine.checkTextForEncrypt(""), m.noTextToEncrypt);
  assert.equal(shsMessage(shs("encrypt", "", "")), m.noTextToEncrypt);
  const tooLong = "x".repeat(22529);
  assert.equal(engine.checkTextForEncrypt(tooLong), m.textTooLong);
  assert.equal(shsMessage(shs("encrypt", tooLong, "")), m.textTooLong);
  assert.equal(engine.checkTextForEncrypt("x".repeat(22528)), null);
  assert.equal(engine.phraseHoldsRefusedCharacter("a\tb"), true);
  assert.equal(shsMessage(shs("encrypt", "text", "a\tb")), m.phraseRefusedCharacter);
  // 45 characters fit; the 46th does not, and cutting keeps whole characters.
  assert.equal(engine.phraseFits("ω".repeat(22)), true);
  assert.equal(engine.phraseFits("ω".repeat(23)), false);  // 46 bytes of UTF-8
  assert.equal(engine.truncatePhraseToFit("ω".repeat(30)), "ω".repeat(22));
  assert.equal(engine.truncatePhraseToFit("é".repeat(50)), "é".repeat(45));
  // Capitals: simple one-character mappings; ß and µ keep their form; NFC before and after.
  assert.equal(engine.samePhrase("straße ǆ", "STRAßE Ǆ"), true);
  assert.equal(engine.samePhrase("straße", "STRASSE"), false);
  assert.equal(engine.samePhrase("e\u0301t\u00e9", "\u00c9T\u00c9"), true);
  // A block that a phrase of these characters protects opens in shs with the other spelling.
  const block = engine.writeBlock("ok", "e\u0301ǆ", 2);
  assert.equal(shs("decrypt", block, "\u00c9\u01c4").stdout.toString(), "ok");
});

test("the page writes through the engine's one writing workflow, as shs does", async () => {
  const engine = await loadTestEngine();
  const m = engine.messages();
  // Each call is given phrases made at the door, one Phrase for each phrase typed.
  const checkNewPhrase = (typed, strong) => withPhrases(engine, [typed], (p) => engine.checkNewPhrase(p, strong));
  const needsConfirmation = (typed) => withPhrases(engine, [typed], (p) => engine.needsConfirmation(p));
  const confirmsPhrase = (...typed) => withPhrases(engine, typed, (p, c) => engine.confirmsPhrase(p, c));
  const encryptText = (text, typed, strong, options) =>
    withPhrases(engine, [typed], (p) => engine.encryptText(text, p, strong, options));
  assert.equal(checkNewPhrase("", true), m.strongNeedsPhrase);
  assert.equal(shsMessage(shs("encrypt", "text", "", ["--strong"])), m.strongNeedsPhrase);
  assert.equal(checkNewPhrase("", false), null);
  assert.equal(checkNewPhrase("a\u0000b", false), m.phraseRefusedCharacter);
  assert.equal(needsConfirmation(""), false);
  assert.equal(needsConfirmation("x"), true);
  // A confirmation is compared by the phrase rules, so both spellings open the same blocks.
  assert.equal(confirmsPhrase("stra\u00dfe e\u0301", "STRA\u00dfE \u00c9"), true);
  assert.equal(confirmsPhrase("straße", "STRASSE"), false);
  // Encrypt writes method 2, byte for byte as shs; Encrypt Strongly a block shs opens.
  const text = "Meet at noon.\r\nBring the map.";
  assert.equal(encryptText(text, "Tide", false, null), shs("encrypt", text, "Tide").stdout.toString());
  const strong = encryptText(text, "Tide", true, kCheap);
  assert.match(strong, /ShS\/0200\/03\/0\//);
  assert.equal(shs("decrypt", strong, "TIDE").stdout.toString(), text);
  // What the checks refuse is never written.
  assert.throws(() => encryptText("", "Tide", false, null));
  assert.throws(() => encryptText(text, "", true, kCheap));
});
