// Prints what a key typed into an 8 MiB text costs in the page (from file://, in headless
// Chromium and in headless Firefox ESR), in milliseconds a key, two ways:
// - the page's handlers: the time spent in the page's input, select and selectionchange
//   listeners and in the animation frame and idle callbacks it asks for, all of them, from one
//   key to the next;
// - key to next frame painted: from the key event's time stamp to a task queued by the first
//   animation frame after it, so that the frame's work and paint are in. This holds the
//   browser's own work on the text area too.
// Two texts: one without a block, and the same with a block at its end; and, for the browser's
// own share, the first again with the page's status handlers left out. A measurement, not a
// test.
//   node web/bench/typing.js        (after make web and the native build)
// SHS_BENCH_KEYS sets the keys typed (60); SHS_BENCH_BROWSERS the browsers ("chromium,firefox");
// SHS_BENCH_MIB the text's size (8).
"use strict";
const path = require("path");
const { shs, webBuild } = require("../tests/support");
const { browserKinds, browserName, launchBrowser } = require("../tests/browsers");

const kKeys = Number(process.env.SHS_BENCH_KEYS || 60);
const kBrowsers = (process.env.SHS_BENCH_BROWSERS || browserKinds.join(",")).split(",");
const kMiB = Number(process.env.SHS_BENCH_MIB || 8);

// Times every listener the page adds for input, select and selectionchange, and every animation
// frame and idle callback it asks for: window.handlerMs sums them (with `leaveOut`, those listeners are
// not added at all). Each key's keydown marks that sum in window.handlerMarks and, once the
// next frame has been painted, adds the time since the key to window.keys.
function timeHandlers(leaveOut) {
  window.handlerMs = 0;
  window.keys = [];
  const timed = new Set(["input", "select", "selectionchange"]);
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    if (!timed.has(type) || typeof listener !== "function") return add.call(this, type, listener, options);
    if (leaveOut) return undefined;
    const wrapped = function (...args) {
      const start = performance.now();
      try {
        return listener.apply(this, args);
      } finally {
        window.handlerMs += performance.now() - start;
      }
    };
    return add.call(this, type, wrapped, options);
  };
  const timedCallback = (callback) => (...args) => {
    const start = performance.now();
    try {
      callback(...args);
    } finally {
      window.handlerMs += performance.now() - start;
    }
  };
  const frame = window.requestAnimationFrame.bind(window);
  const idle = window.requestIdleCallback.bind(window);
  window.requestAnimationFrame = (callback) => frame(timedCallback(callback));
  window.requestIdleCallback = (callback, options) => idle(timedCallback(callback), options);
  window.handlerMarks = [];
  add.call(document, "keydown", (event) => {
    const keyAt = event.timeStamp;
    window.handlerMarks.push(window.handlerMs);
    frame(() => {
      // A task queued from the frame runs once the frame has been painted.
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.keys.push(performance.now() - keyAt);
      channel.port2.postMessage(null);
    });
  }, true);
}

// A text of `mib` MiB of UTF-8: lines of words, some with letters outside ASCII.
function bigText(mib) {
  const line = "The quick brown fox jumps over the lazy dog; größer, naïve, 字 and 😀 too.\n";
  return line.repeat(Math.ceil((mib * 1048576) / Buffer.byteLength(line)));
}

const figures = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)}, 90th percentile ${at(0.9).toFixed(1)}, most ${sorted[sorted.length - 1].toFixed(1)}`;
};

async function typeInto(browser, kind, text, leaveOut = false) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(timeHandlers, leaveOut);
  await page.goto(`file://${path.join(webBuild, "shroudscript.html")}`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
  await page.evaluate((value) => {
    const editor = document.getElementById("text");
    editor.value = value;
    editor.dispatchEvent(new Event("input", { bubbles: true }));
    editor.focus();
    const middle = Math.floor(value.length / 2);
    editor.setSelectionRange(middle, middle);
  }, text);
  const keys = ["a", "b", "Enter", "c", "Backspace", "d", " ", "e"];
  for (let i = 0; i < kKeys; ++i) {
    const count = await page.evaluate(() => window.keys.length);
    await page.keyboard.press(keys[i % keys.length]);
    await page.waitForFunction((n) => window.keys.length > n, { timeout: 120000, polling: 5 }, count);
  }
  // The last key's work done: its frame painted, and the engine asked when idle.
  await page.waitForFunction(() => !("waiting" in document.getElementById("status").dataset), { timeout: 120000 });
  const { painted, marks, status } = await page.evaluate(() => ({
    painted: window.keys,
    marks: [...window.handlerMarks, window.handlerMs],
    status: `${document.getElementById("size").textContent}, ${document.getElementById("kind").textContent}`,
  }));
  await page.close();
  // Each key's share of the handlers' time: from its keydown to the next key's (or the end). The
  // first key (the focus and layout settling) is left out.
  const handler = marks.slice(1).map((mark, i) => mark - marks[i]);
  return { handler: figures(handler.slice(1)), painted: figures(painted.slice(1)), status };
}

async function main() {
  const plain = bigText(kMiB);
  const block = shs("encrypt", "A block at the end of a long text.", "Typing", ["--strong"]);
  if (block.status !== 0) throw new Error(block.stderr);
  const withBlock = plain + block.stdout.toString().replace(/\r\n/g, "\n");
  console.log(`${kKeys} keys typed in the middle of a text of ${kMiB} MiB, in ms a key:`);
  for (const kind of kBrowsers) {
    const browser = await launchBrowser(kind);
    try {
      const texts = [["no block", plain, false], ["a block at its end", withBlock, false],
        ["no block, the page's status handlers left out", plain, true]];
      for (const [what, text, leaveOut] of texts) {
        const result = await typeInto(browser, kind, text, leaveOut);
        console.log(`${browserName(kind)}, ${what} (status: ${result.status})`);
        console.log(`  the page's handlers:        ${result.handler}`);
        console.log(`  key to next frame painted:  ${result.painted}`);
      }
    } finally {
      await browser.close();
    }
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
