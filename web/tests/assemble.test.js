// Assembling the page: the files it takes from npm must be the pinned ones.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");
const { webBuild, scratchFile, root } = require("./support");

const sodiumFiles = [
  "libsodium-sumo/dist/modules-sumo/libsodium-sumo.js",
  "libsodium-wrappers-sumo/dist/modules-sumo/libsodium-wrappers.js",
  "libsodium-sumo/LICENSE",
  "libsodium-wrappers-sumo/LICENSE",
];

// A copy of the npm files the page takes, with `change` applied to the bytes of each.
function modulesCopy(change) {
  const folder = path.dirname(scratchFile(""));
  const modules = fs.mkdtempSync(path.join(folder, "modules-"));
  for (const name of sodiumFiles) {
    fs.mkdirSync(path.join(modules, path.dirname(name)), { recursive: true });
    fs.writeFileSync(path.join(modules, name), change(name, fs.readFileSync(path.join(root, "web", "node_modules", name))));
  }
  return modules;
}

function assemble(modules) {
  const out = scratchFile("");
  fs.rmSync(out);
  const run = spawnSync(process.execPath, [path.join(root, "web", "page", "assemble.js"),
    path.join(webBuild, "engine.js"), path.join(webBuild, "engine.wasm"), out],
  { env: { ...process.env, SHS_WEB_MODULES: modules }, encoding: "utf8" });
  return { status: run.status, stderr: run.stderr, built: fs.existsSync(out) };
}

test("the page is built from the pinned npm files, and not from a file changed by one byte", () => {
  const same = assemble(modulesCopy((name, bytes) => bytes));
  assert.equal(same.status, 0, same.stderr);
  assert.equal(same.built, true);
  for (const tampered of sodiumFiles) {
    const changed = assemble(modulesCopy((name, bytes) => {
      if (name !== tampered) return bytes;
      const copy = Buffer.from(bytes);
      copy[copy.length >> 1] ^= 0x01;
      return copy;
    }));
    assert.notEqual(changed.status, 0, tampered);
    assert.match(changed.stderr, new RegExp(`${tampered.replace(/[.]/g, "\\.")} is not the file pinned in web/pinned-hashes.txt`));
    assert.equal(changed.built, false, tampered);
  }
});
