// What the page's tests share: the WebAssembly engine loaded in Node with libsodium, shs run on
// files, and a seeded random source whose seed each test prints so that a failure can be rerun.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");

const root = path.resolve(__dirname, "..", "..");
const webBuild = process.env.SHS_WEB_BUILD || path.join(root, "build", "web");
const shsPath = process.env.SHS_BIN || path.join(root, "build", "shs");
// The window's own Save as Page, run from a test program (tests/ui/SavePageFromWindow.cpp).
const savePagePath = process.env.SHS_SAVE_PAGE_BIN || path.join(root, "build", "tests", "save_page_from_window");

const engines = new Map();

// The engine as the page's worker has it: libsodium as the global `sodium`, then the module.
// `name` is "engine" (the page's) or "engine-test" (the same with the byte-level writers and
// the bytes a phrase becomes, which only the tests use).
function loadEngine(name = "engine") {
  if (!engines.has(name)) {
    globalThis.sodium = require("libsodium-wrappers-sumo");
    const factory = require(path.join(webBuild, `${name}.js`));
    engines.set(name, globalThis.sodium.ready.then(() =>
      factory({ wasmBinary: fs.readFileSync(path.join(webBuild, `${name}.wasm`)) })));
  }
  return engines.get(name);
}

const loadTestEngine = () => loadEngine("engine-test");

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "shs-web-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));
let files = 0;

function scratchFile(contents) {
  const file = path.join(scratch, `f${++files}`);
  fs.writeFileSync(file, contents);
  return file;
}

// Runs shs COMMAND on `input` (bytes or text) with `phrase` (null: no phrase file) and
// `options` (e.g. ["--strong"]): { status, stdout (Buffer), stderr (text) }.
function shs(command, input, phrase = null, options = []) {
  const args = [command, scratchFile(input), ...options];
  if (phrase !== null) args.push("--phrase-file", scratchFile(Buffer.from(`${phrase}\n`, "utf8")));
  const run = spawnSync(shsPath, args, { maxBuffer: 64 << 20 });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr.toString("utf8") };
}

// The message shs wrote ("shs: " + text), without its prefix and line end.
const shsMessage = (run) => run.stderr.replace(/^shs: /, "").trimEnd();

// A small seeded generator (mulberry32).
function random(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  const pick = (items) => items[below(items.length)];
  return { next, below, pick };
}

const seedFromEnvironment = () => Number(process.env.SHS_WEB_SEED || Date.now() % 1000000);

// Runs `body` with an engine.Phrase made from each of `typed` (strings), as the page makes one
// from each phrase typed, and deletes each after, whatever happens.
function withPhrases(engine, typed, body) {
  const made = [];
  try {
    for (const phrase of typed) made.push(new engine.Phrase(phrase));
    return body(...made);
  } finally {
    made.forEach((phrase) => phrase.delete());
  }
}

module.exports = { loadEngine, loadTestEngine, shs, shsMessage, random, seedFromEnvironment, withPhrases, webBuild, shsPath, savePagePath, scratchFile, root };
