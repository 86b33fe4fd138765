// The WebAssembly engine on the format's known answers (docs/vectors.json, described in
// docs/vectors.md): every block written exactly and read back, every phrase's bytes, and what a
// reader makes of each text.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { loadTestEngine, root, withPhrases } = require("./support");

const vectorsPath = process.env.SHS_VECTORS || path.join(root, "docs", "vectors.json");
const vectors = fs.existsSync(vectorsPath) ? JSON.parse(fs.readFileSync(vectorsPath, "utf8")) : null;
const skip = vectors ? false : `${vectorsPath} is not there`;

const bytesOf = (row, field) =>
  row[`${field}_hex`] !== undefined ? Buffer.from(row[`${field}_hex`], "hex") : Buffer.from(row[field], "utf8");
const hex = (bytes) => Buffer.from(bytes).toString("hex");
// A reading's try of `typed`, and the new phrase's check, each with the Phrase made from it.
const tryPhrase = (engine, reading, typed) => withPhrases(engine, [typed], (p) => reading.tryPhrase(p));
const checkNewPhrase = (engine, typed) => withPhrases(engine, [typed], (p) => engine.checkNewPhrase(p, false));

test("blocks: each written exactly, and read back to its text", { skip }, async () => {
  const engine = await loadTestEngine();
  for (const row of vectors.blocks) {
    const text = bytesOf(row, "text");
    const written = row.method === 3
      ? engine.writeStrongBlock(text, row.phrase, {
        passes: row.passes, memoryLog2KiB: row.memory_log2_kib,
        salt: Buffer.from(row.salt_hex, "hex"), nonce: Buffer.from(row.nonce_hex, "hex"),
      })
      : engine.writeBlock(text, row.phrase, row.method);
    assert.equal(written, row.block, row.name);
    const reading = new engine.Reading(row.block);
    try {
      assert.equal(reading.refusal(), null, row.name);
      if (reading.needsPhrase()) assert.equal(tryPhrase(engine, reading, row.phrase), null, row.name);
      const decoded = reading.finish();
      assert.equal(hex(decoded.bytes), hex(text), row.name);
      assert.equal(decoded.warning, null, row.name);
    } finally {
      reading.delete();
    }
  }
});

test("phrases: the limits, the refusals, the block bytes and the strong password", { skip }, async () => {
  const engine = await loadTestEngine();
  for (const row of vectors.phrases) {
    const name = JSON.stringify(row.phrase);
    assert.equal(engine.phraseFits(row.phrase), row.fits, name);
    if (row.refusal !== undefined) {
      assert.equal(checkNewPhrase(engine, row.phrase), row.refusal, name);
      continue;
    }
    if (!row.fits) continue;
    assert.equal(checkNewPhrase(engine, row.phrase), null, name);
    assert.equal(hex(engine.phraseBlockBytes(row.phrase)), row.block_bytes_hex, name);
    assert.equal(hex(engine.strongPhraseBytes(row.phrase)), row.password_hex, name);
  }
});

test("readings: the text, the warning, the refusal or the mismatch of each input", { skip }, async () => {
  const engine = await loadTestEngine();
  for (const row of vectors.readings) {
    const reading = new engine.Reading(bytesOf(row, "input"));
    try {
      const refusal = reading.refusal();
      if (row.expect === "refusal") {
        assert.equal(refusal, row.message, row.name);
        continue;
      }
      assert.equal(refusal, null, row.name);
      if (reading.needsPhrase()) {
        const mismatch = tryPhrase(engine, reading, row.phrase ?? "");
        if (row.expect === "mismatch") {
          assert.equal(mismatch, row.message, row.name);
          continue;
        }
        assert.equal(mismatch, null, row.name);
      }
      assert.notEqual(row.expect, "mismatch", `${row.name}: no phrase was asked`);
      const decoded = reading.finish();
      assert.equal(hex(decoded.bytes), hex(bytesOf(row, "text")), row.name);
      assert.equal(decoded.warning, row.expect === "warning" ? row.message : null, row.name);
    } finally {
      reading.delete();
    }
  }
});
