// Prints how long a strong Decrypt takes in the page (from file://, in headless Chromium and in
// headless Firefox ESR) against `shs decrypt` of the same block, as a ratio for each browser,
// and the page's size. A measurement, not a test.
//   node web/bench/strong-decrypt.js        (after make web and the native build)
// SHS_BENCH_ROUNDS sets the rounds (3); SHS_BENCH_BROWSERS the browsers ("chromium,firefox").
"use strict";
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");
const { shs, webBuild, shsPath, scratchFile } = require("../tests/support");
const { browserKinds, browserName, launchBrowser } = require("../tests/browsers");

const kRounds = Number(process.env.SHS_BENCH_ROUNDS || 3);
const kBrowsers = (process.env.SHS_BENCH_BROWSERS || browserKinds.join(",")).split(",");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One strong Decrypt of `block` in a fresh page of `browser`: the time in milliseconds.
async function inPage(browser, kind, pagePath, block, text) {
  const page = await browser.newPage();
  await page.goto(`file://${pagePath}`);
  await page.waitForSelector('body[data-ready="true"]');
  // From the phrase's OK to the progress box closing with the text placed, timed in the page.
  await page.evaluate((value) => {
    const editor = document.getElementById("text");
    editor.value = value;
    editor.dispatchEvent(new Event("input"));
    document.getElementById("phrase-ok").addEventListener("click", () => (window.started = performance.now()), true);
    document.getElementById("progress").addEventListener("close", () => (window.took = performance.now() - window.started));
  }, block);
  await page.click("#decrypt");
  await page.waitForFunction(() => document.getElementById("phrase-dialog").open);
  await page.type("#phrase", "measure twice");
  await page.click("#phrase-ok");
  await page.waitForFunction(() => window.took !== undefined, { timeout: 120000, polling: 20 });
  const { took, placed } = await page.evaluate(() => ({ took: window.took, placed: document.getElementById("text").value }));
  if (placed !== text.replace(/\r\n/g, "\n")) throw new Error(`the page did not decrypt the block in ${browserName(kind)}`);
  await page.close();
  return took;
}

async function main() {
  const pagePath = path.join(webBuild, "shroudscript.html");
  const text = "The strong method's cost is its point.\r\n".repeat(20);
  const written = shs("encrypt", text, "Measure Twice", ["--strong"]);
  if (written.status !== 0) throw new Error(written.stderr);
  const block = written.stdout.toString();

  const blockFile = scratchFile(block);
  const phraseFile = scratchFile("Measure Twice\n");
  const native = [];
  const inBrowser = Object.fromEntries(kBrowsers.map((kind) => [kind, []]));
  const browsers = {};
  try {
    for (const kind of kBrowsers) browsers[kind] = await launchBrowser(kind);
    // Each round times shs and then each browser, so that a change in the machine's load
    // meanwhile weighs on all of them alike.
    for (let i = 0; i < kRounds; ++i) {
      const start = process.hrtime.bigint();
      const run = spawnSync(shsPath, ["decrypt", blockFile, "--phrase-file", phraseFile]);
      native.push(Number(process.hrtime.bigint() - start) / 1e6);
      if (run.status !== 0 || run.stdout.toString() !== text) throw new Error("shs decrypt failed");
      for (const kind of kBrowsers) inBrowser[kind].push(await inPage(browsers[kind], kind, pagePath, block, text));
    }
  } finally {
    for (const browser of Object.values(browsers)) await browser.close();
  }

  const nativeMs = median(native);
  const size = fs.statSync(pagePath).size;
  const column = (label) => `  ${label}`.padEnd(30);
  console.log(`strong Decrypt, median of ${kRounds} (3 passes over 256 MiB):`);
  console.log(`${column("shs decrypt")}${nativeMs.toFixed(0)} ms (the whole process)`);
  for (const kind of kBrowsers) {
    const pageMs = median(inBrowser[kind]);
    const fastest = Math.min(...inBrowser[kind]) / Math.min(...native);
    console.log(`${column(`page in headless ${browserName(kind)}`)}${pageMs.toFixed(0)} ms, ` +
      `${(pageMs / nativeMs).toFixed(2)}x shs (goal: at most 2x; fastest against fastest ${fastest.toFixed(2)}x)`);
  }
  console.log(`page size                     ${size} bytes (${(size / 1048576).toFixed(2)} MiB; goal: at most 2 MB)`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
