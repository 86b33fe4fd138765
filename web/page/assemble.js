// Makes the one self-contained page: page.html with the program's version, its style, libsodium's two scripts, the
// engine's script and WebAssembly (as base64), the worker's script and the page's script put
// inside it. Refuses anything that would reach outside the file or end a script early.
//
//   node web/page/assemble.js ENGINE.js ENGINE.wasm OUT.html
// The files from npm are checked against web/pinned-hashes.txt first.
"use strict";
const fs = require("fs");
const path = require("path");

const [enginePath, wasmPath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error("usage: assemble.js ENGINE.js ENGINE.wasm OUT.html");
  process.exit(2);
}
const crypto = require("crypto");
const here = __dirname;
// SHS_WEB_MODULES names another folder of npm packages in place of web/node_modules.
const modules = process.env.SHS_WEB_MODULES || path.join(here, "..", "node_modules");
const read = (file) => fs.readFileSync(file, "utf8");

// The files taken from npm must be the ones whose SHA-512 web/pinned-hashes.txt holds.
const pinned = new Map();
for (const line of read(path.join(here, "..", "pinned-hashes.txt")).split("\n")) {
  const entry = line.match(/^([0-9a-f]{128}) [ *](\S+)$/);
  if (entry) pinned.set(entry[2], entry[1]);
}
function readPinned(name) {
  if (!pinned.has(name)) throw new Error(`web/pinned-hashes.txt pins no hash for ${name}`);
  const bytes = fs.readFileSync(path.join(modules, name));
  const hash = crypto.createHash("sha512").update(bytes).digest("hex");
  if (hash !== pinned.get(name)) throw new Error(`${name} is not the file pinned in web/pinned-hashes.txt: the page is not built`);
  return bytes.toString("utf8");
}

// A script's text must not close its element or open an HTML comment inside it.
function scriptText(name, text) {
  if (/<\/script|<!--/i.test(text)) throw new Error(`${name} holds "</script" or "<!--"`);
  return text;
}

// The program's version, written once: in the top CMakeLists.txt's project() line.
const version = read(path.join(here, "..", "..", "CMakeLists.txt")).match(/\bproject\(\s*\w+\s+VERSION\s+([\d.]+)/);
if (!version) throw new Error("CMakeLists.txt names no project VERSION");

const escapeHtml = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

function sodiumLicence() {
  const [first, second] = ["libsodium-sumo/LICENSE", "libsodium-wrappers-sumo/LICENSE"].map(readPinned);
  if (first !== second) throw new Error("libsodium-sumo and libsodium-wrappers-sumo carry different licences");
  return first.trim();
}

const pieces = {
  VERSION: version[1],
  CSS: read(path.join(here, "page.css")),
  SODIUM: scriptText(
    "libsodium",
    readPinned("libsodium-sumo/dist/modules-sumo/libsodium-sumo.js") +
      "\n;\n" +
      readPinned("libsodium-wrappers-sumo/dist/modules-sumo/libsodium-wrappers.js")),
  // libsodium.js's notice (ISC), shown in About: the two packages carry the same text.
  "SODIUM-LICENCE": escapeHtml(sodiumLicence()),
  WASM: fs.readFileSync(wasmPath).toString("base64").replace(/.{1,120}/g, "$&\n").trimEnd(),
  ENGINE: scriptText("engine", read(enginePath)),
  WORKER: scriptText("worker", read(path.join(here, "worker.js"))),
  PAGE: scriptText("page", read(path.join(here, "page.js"))),
};

let html = read(path.join(here, "page.html"));
for (const [name, text] of Object.entries(pieces)) {
  const marker = `/*@${name}@*/`;
  if (html.split(marker).length !== 2) throw new Error(`page.html must hold ${marker} once`);
  html = html.replace(marker, () => text);
}

// The policy lets run only the scripts written here, and applies only the style written here:
// each script the page runs (one with no type) and its one style element are named by the
// SHA-256 of their text, and no other inline script or style (nor a style attribute) is taken.
const sha256 = (text) => `'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`;
function nameInPolicy(marker, texts, what) {
  if (html.split(marker).length !== 2) throw new Error(`page.html must hold ${marker} once`);
  if (texts.length === 0) throw new Error(`the page holds no ${what}`);
  html = html.replace(marker, () => texts.map(sha256).join(" "));
}
nameInPolicy("/*@SCRIPT-HASHES@*/",
  [...html.matchAll(/<script(?![^>]*\stype=)[^>]*>([\s\S]*?)<\/script>/gi)].map((m) => m[1]), "script it runs");
nameInPolicy("/*@STYLE-HASHES@*/", [...html.matchAll(/<style>([\s\S]*?)<\/style>/gi)].map((m) => m[1]), "style");
const policy = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
if (!policy || /'unsafe-inline'/.test(policy[1])) throw new Error("the policy lets any inline script or style in");
if (/<[a-z][^>]*\sstyle=/i.test(read(path.join(here, "page.html")))) throw new Error("page.html gives an element a style attribute, which the policy refuses");

// A carrier (shs encrypt --page, the window's Save as Page) finds the place for a block by this
// element, which must stand in the page exactly once, empty.
const carrier = '<pre id="carried-block"></pre>';
if (html.split(carrier).length !== 2) throw new Error(`the page must hold ${carrier} once`);

// Nothing in the file may name an address to load or send anything to.
const address = html.match(/\b(?:https?|wss?|ftp):\/\/[^\s"'`)]*/i);
if (address) throw new Error(`the page names an outside address: ${address[0]}`);

fs.writeFileSync(outPath, html);
console.log(`${outPath}: ${Buffer.byteLength(html)} bytes`);
