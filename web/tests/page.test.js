// The page itself in a headless browser, opened from file:// as a recipient opens it: reading
// blocks that shs wrote, writing a strong block that shs opens, and the window's prompts and
// messages on the way. The suite runs in the browser SHS_WEB_BROWSER names (Chromium unless
// set); page-firefox.test.js runs it again in Firefox, so node --test web/tests/ tries both.
"use strict";
const nodeTest = require("node:test");
const { before, after } = nodeTest;
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");
const { loadEngine, shs, webBuild, savePagePath, scratchFile, root } = require("./support");
const { browserKind, browserName, launchBrowser, pageProcessesMemoryOf } = require("./browsers");
const { assertNoViolations } = require("./axe");

const kind = browserKind();
// Every test's name says the browser it ran in.
const test = (name, ...rest) => nodeTest.test(`${browserName(kind)}: ${name}`, ...rest);

const pageUrl = `file://${path.join(webBuild, "shroudscript.html")}`;
const kWait = { timeout: Number(process.env.SHS_WEB_WAIT_MS || 120000), polling: 50 };
let browser = null;

before(async () => {
  browser = await launchBrowser(kind);
});

after(async () => {
  if (browser) await browser.close();
});

// Holds back every answer of the page's workers while window.holdingWork is true (from the
// start), so that a test acts while the work is surely still going on; window.releaseWork()
// delivers what was held and lets the next answers through. window.workersReady counts the
// workers that said they were ready.
function holdWorkersAnswers() {
  const held = [];
  window.holdingWork = true;
  window.workersReady = 0;
  window.heldAnswers = () => held.length;
  window.releaseWork = () => {
    window.holdingWork = false;
    held.splice(0).forEach((deliver) => deliver());
  };
  window.Worker = class extends window.Worker {
    set onmessage(handler) {
      super.onmessage = (event) => {
        if (event.data.type === "ready") window.workersReady++;
        const answer = event.data.type === "result" || event.data.type === "error";
        if (answer && window.holdingWork) held.push(() => handler(event));
        else handler(event);
      };
    }
  };
}

// Lets a test stand for a phone's on-screen keyboard: window.showKeyboard(top, height) makes
// the visual viewport (what is really seen of the page) that part of the window and says so
// with the events a browser sends; window.hideKeyboard() gives the whole window back.
function simulateKeyboard() {
  const real = window.visualViewport;
  const view = new EventTarget();
  let keyboard = null;
  for (const key of ["width", "height", "offsetTop", "offsetLeft", "pageTop", "pageLeft", "scale"]) {
    Object.defineProperty(view, key, { get: () => (keyboard && key in keyboard ? keyboard[key] : real[key]) });
  }
  Object.defineProperty(window, "visualViewport", { get: () => view });
  const tell = () => ["resize", "scroll"].forEach((type) => view.dispatchEvent(new Event(type)));
  real.addEventListener("resize", tell);
  window.showKeyboard = (offsetTop, height) => {
    keyboard = { offsetTop, height, pageTop: window.scrollY + offsetTop };
    tell();
  };
  window.hideKeyboard = () => {
    keyboard = null;
    tell();
  };
}

// A fresh page, ready to use. Every console error and page error is collected in `problems`.
// `url` is the page to open (the built page unless given). With `holdWork`, the worker's answers wait for window.releaseWork(); with `viewport`, the
// page is opened at that size (puppeteer's viewport options); with `keyboard`, the visual
// viewport can be narrowed as by an on-screen keyboard (window.showKeyboard); `scripts` run in the
// page before its own.
async function openPage({ url = pageUrl, holdWork = false, viewport = null, keyboard = false, scripts = [] } = {}) {
  const page = await browser.newPage();
  page.problems = [];
  page.on("console", (m) => m.type() === "error" && page.problems.push(m.text()));
  page.on("pageerror", (e) => page.problems.push(e.message));
  if (viewport) await page.setViewport(viewport);
  if (holdWork) await page.evaluateOnNewDocument(holdWorkersAnswers);
  if (keyboard) await page.evaluateOnNewDocument(simulateKeyboard);
  for (const script of scripts) await page.evaluateOnNewDocument(script);
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]', kWait);
  // Records every dialog shown, in order, with the text it showed.
  await page.evaluate(() => {
    window.shown = [];
    window.closes = {};
    for (const dialog of document.querySelectorAll("dialog")) {
      window.closes[dialog.id] = 0;
      dialog.addEventListener("close", () => window.closes[dialog.id]++);
      new MutationObserver((records) => {
        for (const r of records) if (r.oldValue === null) window.shown.push(dialog.id);
      }).observe(dialog, { attributes: true, attributeFilter: ["open"], attributeOldValue: true });
    }
  });
  return page;
}

// The page as the browser's accessibility tree has it (every node), or null in a browser where
// puppeteer cannot read that tree: it does so over Chromium's own protocol, which Firefox does
// not speak. WebDriver BiDi offers only a search of the tree by role and name (byAccessibility),
// which shows no description.
const accessibilityTree = (page) => (kind === "chromium" ? page.accessibility.snapshot({ interestingOnly: false }) : null);

// The ids of the elements that the browser's accessibility tree matches with `query` (role and
// name, as in [name="Copy"][role="button"]).
const byAccessibility = async (page, query) =>
  Promise.all((await page.$$(`::-p-aria(${query})`)).map((element) => element.evaluate((e) => e.id)));

// `url` opened with scripts turned off: { page, close }. Chromium turns them off for one page;
// Firefox's WebDriver BiDi has no such command, so a second Firefox is started with them off.
async function openWithoutScripts(url) {
  if (kind === "chromium") {
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(url);
    return { page, close: () => page.close() };
  }
  const without = await launchBrowser(kind, { scripts: false });
  const page = await without.newPage();
  await page.goto(url);
  return { page, close: () => without.close() };
}

// Puts `text` in the editor as a paste would.
async function paste(page, text) {
  await page.$eval("#text", (editor, value) => {
    editor.value = value;
    editor.dispatchEvent(new Event("input", { bubbles: true }));
  }, text);
}

const editorValue = (page) => page.$eval("#text", (e) => e.value);
const isOpen = (page, id) => page.$eval(`#${id}`, (d) => d.open);
const waitOpen = (page, id) => page.waitForFunction((i) => document.getElementById(i).open, kWait, id);
const closes = (page, id) => page.evaluate((i) => window.closes[i], id);
// Waits until dialog `id` has closed more than `count` times (it may have opened again since).
const waitClosed = (page, id, count) => page.waitForFunction((i, n) => window.closes[i] > n, kWait, id, count);

// Answers the phrase dialog: types `phrase` and presses Enter (or clicks `button`).
async function answerPhrase(page, phrase, button = null) {
  await waitOpen(page, "phrase-dialog");
  const prompt = await page.$eval("#phrase-prompt", (e) => e.textContent);
  const count = await closes(page, "phrase-dialog");
  await page.type("#phrase", phrase);
  if (button) await page.click(`#${button}`);
  else await page.keyboard.press("Enter");
  await waitClosed(page, "phrase-dialog", count);
  return prompt;
}

// The message shown now: its text and the buttons it offers.
async function message(page) {
  await waitOpen(page, "message");
  return page.evaluate(() => ({
    text: document.getElementById("message-text").textContent,
    buttons: [...document.querySelectorAll("#message button")].filter((b) => !b.hidden).map((b) => b.id),
  }));
}

async function answerMessage(page, button) {
  const count = await closes(page, "message");
  await page.click(`#${button}`);
  await waitClosed(page, "message", count);
}

// Waits until the command has ended: no dialog open.
async function settled(page) {
  await page.waitForFunction(() => ![...document.querySelectorAll("dialog")].some((d) => d.open), kWait);
}

const crlf = (s) => s.replace(/\r?\n/g, "\r\n");
const kText = "Dear friend,\nthe key is under the mat: größer, 字, 😀.\n\nBye";

test("opens from file:// with no error and a policy that allows no connection", async () => {
  const page = await openPage();
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
  assert.match(policy, /connect-src 'none'/);
  assert.match(policy, /default-src 'none'/);
  assert.equal(await page.$eval("#size", (e) => e.textContent), "0 bytes");
  assert.equal(await page.$eval("#kind", (e) => e.textContent), "Normal Text");
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("decrypts a method 02 block written by shs; a wrong phrase is refused and Retry asks again", async () => {
  const block = shs("encrypt", crlf(kText), "Tide");
  assert.equal(block.status, 0, block.stderr);
  const page = await openPage();
  await paste(page, block.stdout.toString());
  assert.equal(await page.$eval("#kind", (e) => e.textContent), "Encrypted Text");
  await page.click("#decrypt");
  assert.equal(await answerPhrase(page, "ebb"), "This text is password-protected.  Enter phrase:");
  assert.deepEqual(await message(page), {
    text: "The phrase given does not match the phrase used to password-protect the text.",
    buttons: ["message-cancel", "message-retry"],
  });
  await answerMessage(page, "message-retry");
  await answerPhrase(page, "tide");
  await settled(page);
  assert.equal(await editorValue(page), kText);
  assert.equal(await page.$eval("#kind", (e) => e.textContent), "Normal Text");
  assert.equal(await page.$eval("#size", (e) => e.textContent), `${Buffer.byteLength(crlf(kText))} bytes`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("decrypts a strong block written by shs in the worker, behind the progress box", async () => {
  const block = shs("encrypt", crlf(kText), "Lantern", ["--strong"]);
  assert.equal(block.status, 0, block.stderr);
  const page = await openPage();
  await paste(page, block.stdout.toString());
  await page.click("#decrypt");
  await answerPhrase(page, "lantern");
  await settled(page);
  assert.equal(await editorValue(page), kText);
  assert.deepEqual(await page.evaluate(() => window.shown), ["phrase-dialog", "progress"]);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("encrypts strongly, and shs opens the block with the phrase", async () => {
  const page = await openPage();
  await paste(page, kText);
  await page.click("#encrypt-strongly");
  assert.equal(await answerPhrase(page, "Nine Lives"), "Enter a phrase for strong encryption:");
  assert.equal(await answerPhrase(page, "nine lives", "phrase-ok"), "Re-enter phrase to confirm:");
  await settled(page);
  const block = await editorValue(page);
  assert.match(block, /^ShS\/0200\/03\/0\/\d+$/m);
  assert.equal(await page.$eval("#kind", (e) => e.textContent), "Encrypted Text");
  const opened = shs("decrypt", crlf(block), "NINE LIVES", ["--strong"]);
  assert.equal(opened.status, 0, opened.stderr);
  assert.equal(opened.stdout.toString(), crlf(kText));
  await page.close();
});

test("Encrypt: the phrases must match (Cancel and Retry), a block is encrypted again only after Yes", async () => {
  const page = await openPage();
  await page.click("#encrypt");
  assert.deepEqual(await message(page), { text: "There is no text to encrypt.", buttons: ["message-ok"] });
  await answerMessage(page, "message-ok");

  await paste(page, "Plain words");
  await page.click("#encrypt");
  assert.equal(await answerPhrase(page, "one"), "Enter a phrase to password-protect (if desired):");
  await answerPhrase(page, "two");
  assert.deepEqual(await message(page), {
    text: "The phrases entered do not match.",
    buttons: ["message-cancel", "message-retry"],
  });
  await answerMessage(page, "message-retry");
  await answerPhrase(page, "one");
  await answerPhrase(page, "ONE");
  await settled(page);
  const block = await editorValue(page);
  assert.equal(shs("decrypt", crlf(block), "one").stdout.toString(), "Plain words");

  await page.click("#encrypt");
  assert.deepEqual(await message(page), {
    text: "This text is already encrypted.  Are you sure you want to encrypt it again?",
    buttons: ["message-yes", "message-no"],
  });
  await answerMessage(page, "message-no");
  await settled(page);
  assert.equal(await editorValue(page), block);

  await page.click("#encrypt-strongly");
  await answerMessage(page, "message-yes");
  await answerPhrase(page, "");
  assert.deepEqual(await message(page), { text: "Strong encryption needs a phrase.", buttons: ["message-cancel", "message-retry"] });
  await answerMessage(page, "message-cancel");
  await settled(page);
  assert.equal(await editorValue(page), block);
  await page.close();
});

test("damaged blocks: a method 02 block cut short warns after the text is placed; from a damaged strong block nothing is decrypted", async () => {
  const lines = shs("encrypt", crlf(kText), "").stdout.toString().split("\r\n");
  const cut = lines.filter((_, i) => i !== 3).join("\r\n");  // the second data line lost
  const page = await openPage();
  await paste(page, cut);
  await page.click("#decrypt");
  assert.deepEqual(await message(page), {
    text: "The encrypted text has terminated unexpectedly.  The decrypted text is incomplete and possibly contains errors.",
    buttons: ["message-ok"],
  });
  const placed = await editorValue(page);  // the decrypted start is placed before the warning
  assert.ok(placed.length > 0 && kText.startsWith(placed), JSON.stringify(placed));
  await answerMessage(page, "message-ok");

  const strong = shs("encrypt", crlf(kText), "pw", ["--strong"]).stdout.toString().split("\r\n");
  strong[3] = strong[3].slice(0, 9) + (strong[3][9] === "Q" ? "R" : "Q") + strong[3].slice(10);
  await paste(page, strong.join("\r\n"));
  await page.click("#decrypt");
  assert.deepEqual(await message(page), {
    text: "CRC error.  The encrypted text was damaged, so it cannot be decrypted.",
    buttons: ["message-ok"],
  });
  await answerMessage(page, "message-ok");
  assert.equal(await editorValue(page), strong.join("\n"));
  await page.close();
});

test("a block inside a mail, and the same mail quoted in a reply with \"> \"", async () => {
  const block = shs("encrypt", "Meet at noon.", "Harbour").stdout.toString();
  const mail = `Hello,\n\nas promised:\n\n${block}\nSee you\n`;
  const reply = `On Monday you wrote:\n${mail.split(/\r?\n/).map((l) => `> ${l}`).join("\n")}`;
  const page = await openPage();
  for (const text of [mail, reply]) {
    await paste(page, text);
    await page.click("#decrypt");
    await answerPhrase(page, "harbour");
    await settled(page);
    assert.equal(await editorValue(page), "Meet at noon.");
  }
  await page.close();
});

test("Cancel during the key derivation ends it, leaves the text, and the next command works", async () => {
  const page = await openPage();
  await paste(page, "Keep me");
  await page.click("#encrypt-strongly");
  await answerPhrase(page, "slow");
  await answerPhrase(page, "slow");
  await waitOpen(page, "progress");
  await page.click("#progress-cancel");
  await settled(page);
  assert.equal(await editorValue(page), "Keep me");

  await page.click("#encrypt-strongly");
  await answerPhrase(page, "fast");
  await answerPhrase(page, "fast");
  await settled(page);
  assert.equal(shs("decrypt", crlf(await editorValue(page)), "fast").stdout.toString(), "Keep me");
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("the progress box says the window's words, and only Escape or a click on Cancel ends it", async () => {
  const page = await openPage({ holdWork: true });
  const label = () => page.$eval("#progress-label", (e) => e.textContent);
  // Keys a person may type while the key is worked out, each where the focus is.
  const typeMeanwhile = async () => {
    assert.equal(await page.evaluate(() => Boolean(document.activeElement.closest("#progress"))), true,
      "the focus is in the progress box");
    for (const key of ["Enter", " ", "Tab", "Enter", " ", "a", "Q", "Backspace"]) await page.keyboard.press(key);
  };
  await paste(page, "Keep me");
  await page.click("#encrypt-strongly");
  await answerPhrase(page, "slow");
  await answerPhrase(page, "slow");
  await waitOpen(page, "progress");
  assert.equal(await label(), "Encrypting...");
  await typeMeanwhile();
  assert.equal(await isOpen(page, "progress"), true);
  assert.equal(await closes(page, "progress"), 0);
  await page.evaluate(() => window.releaseWork());
  await settled(page);
  const block = await editorValue(page);
  assert.equal(shs("decrypt", crlf(block), "slow").stdout.toString(), "Keep me");

  await page.evaluate(() => (window.holdingWork = true));
  await page.click("#decrypt");
  await answerPhrase(page, "slow");
  await waitOpen(page, "progress");
  assert.equal(await label(), "Checking the phrase...");
  await typeMeanwhile();
  assert.equal(await isOpen(page, "progress"), true);
  await page.keyboard.press("Escape");
  await settled(page);
  assert.equal(await editorValue(page), block);
  assert.deepEqual(await page.evaluate(() => window.shown.slice(-2)), ["phrase-dialog", "progress"]);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("the first screen says what the page is, what to do and what each button does; About gives the version", async () => {
  const page = await openPage();
  await page.setViewport({ width: 1280, height: 800 });
  const screen = await page.evaluate(() => {
    const seen = (id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return box.height > 0 && box.bottom <= window.innerHeight;
    };
    const text = (id) => document.getElementById(id).textContent.replace(/\s+/g, " ").trim();
    return {
      seen: ["intro", "steps", "encrypt", "encrypt-strongly", "decrypt", "copy", "text"].filter(seen),
      steps: [...document.querySelectorAll("#steps li")].map((li) => li.textContent.trim()),
      above: document.getElementById("steps").compareDocumentPosition(document.getElementById("text")) ===
        Node.DOCUMENT_POSITION_FOLLOWING,
      intro: text("intro"),
      version: text("version"),
      staysHere: text("stays-here"),
    };
  });
  assert.deepEqual(screen.seen, ["intro", "steps", "encrypt", "encrypt-strongly", "decrypt", "copy", "text"]);
  assert.ok(screen.above, "what to do comes before the box");
  assert.match(screen.intro, /encrypted message/);
  assert.deepEqual(screen.steps, [
    "Paste the message you received into the box below (the whole mail will do).",
    "Press Decrypt.",
    "Type the phrase you were given.",
  ]);
  const project = fs.readFileSync(path.join(root, "CMakeLists.txt"), "utf8").match(/project\(\w+ VERSION ([\d.]+)/)[1];
  assert.equal(screen.version, project);
  assert.match(screen.staysHere, /^Nothing leaves this computer/);

  // What each button does, as a screen reader says it with the button (in Chromium only: only
  // there can the tests read the descriptions; see accessibilityTree).
  const tree = await accessibilityTree(page);
  if (tree) {
    const described = {};
    const walk = (n) => {
      if (n.role === "button" && ["Encrypt", "Encrypt Strongly", "Decrypt", "Copy"].includes(n.name)) described[n.name] = n.description;
      (n.children || []).forEach(walk);
    };
    walk(tree);
    assert.match(described["Encrypt"], /^Hides a text from casual eyes only/);
    assert.match(described["Encrypt Strongly"], /^The way to answer/);
    assert.match(described["Decrypt"], /asks for its phrase/);
    assert.match(described["Copy"], /^Copies the selected text/);
  }
  await page.close();
});

test("without JavaScript: no control is shown, and the page says what it needs and how to open it", async () => {
  const { page, close } = await openWithoutScripts(pageUrl);
  const shown = await page.evaluate(() => ({
    controls: [...document.querySelectorAll("main button, main textarea, main input, main select")]
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => e.id),
    text: document.body.innerText.replace(/\s+/g, " "),
  }));
  assert.deepEqual(shown.controls, []);
  assert.match(shown.text, /This page needs a browser with JavaScript\./);
  assert.match(shown.text, /save the attachment \(this file\) on your computer or phone, then open the saved file with a web browser/);
  assert.doesNotMatch(shown.text, /Starting|0 bytes|Normal Text|Press Decrypt/);
  await close();

  // With it, the same page shows its controls and no such note.
  const running = await openPage();
  const visible = await running.evaluate(() => ({
    controls: [...document.querySelectorAll("main button, main textarea")].filter((e) => e.getClientRects().length === 0).map((e) => e.id),
    text: document.body.innerText,
  }));
  assert.deepEqual(visible.controls, []);
  assert.doesNotMatch(visible.text, /needs a browser with JavaScript|Starting/);
  await running.close();
});

test("works from the keyboard alone, and every control has a name", async () => {
  const page = await openPage();
  await page.focus("#text");
  await page.keyboard.type("By keys");
  // Back from the editor to Encrypt: Copy, Decrypt, Encrypt Strongly, Encrypt.
  for (let i = 0; i < 4; ++i) await page.keyboard.down("Shift"), await page.keyboard.press("Tab"), await page.keyboard.up("Shift");
  assert.equal(await page.evaluate(() => document.activeElement.id), "encrypt");
  await page.keyboard.press("Enter");
  await waitOpen(page, "phrase-dialog");
  assert.equal(await page.evaluate(() => document.activeElement.id), "phrase");
  await page.keyboard.type("key");
  const count = await closes(page, "phrase-dialog");
  await page.keyboard.press("Enter");
  await waitClosed(page, "phrase-dialog", count);
  assert.equal(await page.$eval("#phrase-prompt", (e) => e.textContent), "Re-enter phrase to confirm:");
  await page.keyboard.type("key");
  await page.keyboard.press("Enter");
  await settled(page);
  assert.equal(shs("decrypt", crlf(await editorValue(page)), "key").stdout.toString(), "By keys");
  // A wrong phrase: Enter answers Retry, as in the window; Escape cancels the phrase dialog.
  await page.focus("#decrypt");
  await page.keyboard.press("Enter");
  await waitOpen(page, "phrase-dialog");
  await page.keyboard.type("lock");
  await page.keyboard.press("Enter");
  await message(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "message-retry");
  await page.keyboard.press("Enter");
  await waitOpen(page, "phrase-dialog");
  await page.keyboard.press("Escape");
  await settled(page);
  assert.deepEqual(await page.evaluate(() => window.shown.slice(-3)), ["phrase-dialog", "message", "phrase-dialog"]);
  assert.match(await editorValue(page), /START {2}Shroudscript/);

  const names = await page.evaluate(async () => {
    const ids = ["text", "encrypt", "encrypt-strongly", "decrypt", "copy", "phrase", "phrase-ok", "phrase-cancel",
      "message-ok", "message-cancel", "message-retry", "message-yes", "message-no", "progress-cancel"];
    return ids.map((id) => {
      const e = document.getElementById(id);
      const label = e.labels && e.labels.length ? e.labels[0].textContent : "";
      return [id, (e.getAttribute("aria-label") || label || e.textContent).trim()];
    });
  });
  for (const [id, name] of names) assert.notEqual(name, "", `${id} has no name`);
  const tree = await accessibilityTree(page);
  if (tree) {
    const flat = [];
    const walk = (n) => { flat.push(n); (n.children || []).forEach(walk); };
    walk(tree);
    for (const role of ["button", "textbox"]) {
      const unnamed = flat.filter((n) => n.role === role && !n.name);
      assert.deepEqual(unnamed, [], `every ${role} is named`);
    }
  } else {
    // Firefox's accessibility tree is searched by role and name instead: every button and text
    // box it holds is found again by the name worked out above.
    for (const role of ["button", "textbox"]) {
      const all = await byAccessibility(page, `[role="${role}"]`);
      const named = new Set();
      for (const [, name] of names) {
        (await byAccessibility(page, `[name=${JSON.stringify(name)}][role="${role}"]`)).forEach((id) => named.add(id));
      }
      assert.ok(all.length > 0, `the tree holds a ${role}`);
      assert.deepEqual(all.filter((id) => !named.has(id)), [], `every ${role} is named`);
    }
  }
  await page.close();
});

test("axe-core finds no violation in any state: first screen, a text, About's licences, each dialog, a carried block, no JavaScript", async () => {
  const page = await openPage({ holdWork: true });
  await assertNoViolations(page, "the first screen");
  await paste(page, kText);
  await assertNoViolations(page, "with a text");
  await page.click("#licences summary");
  assert.equal(await page.$eval("#licences", (e) => e.open), true);
  await assertNoViolations(page, "About's licences open");

  // A wrong phrase for a block: the phrase dialog, then the message box.
  await paste(page, shs("encrypt", crlf(kText), "Tide").stdout.toString());
  await page.click("#decrypt");
  await waitOpen(page, "phrase-dialog");
  await assertNoViolations(page, "the phrase dialog open");
  await page.type("#phrase", "ebb");
  await page.keyboard.press("Enter");
  await message(page);
  await assertNoViolations(page, "a message box (a wrong phrase)");
  await answerMessage(page, "message-cancel");
  await settled(page);

  // The progress box, its work held back.
  await paste(page, shs("encrypt", crlf(kText), "Tide", ["--strong"]).stdout.toString());
  await page.click("#decrypt");
  await answerPhrase(page, "tide");
  await waitOpen(page, "progress");
  await assertNoViolations(page, "the progress box");
  await page.evaluate(() => window.releaseWork());
  await settled(page);
  assert.equal(await editorValue(page), kText);
  await page.close();

  const carrying = await openPage({ url: carrierPage(shs("encrypt", crlf(kText), "Tide", ["--strong"]).stdout.toString()) });
  assert.equal(await carrying.$eval("#carried-note", (e) => e.hidden), false);
  await assertNoViolations(carrying, "a page carrying a block");
  await carrying.close();

  // Without JavaScript, in Chromium only: its switch is per page and can be turned on again
  // once the page has loaded without scripts, for axe to run. Firefox has scripts off for a
  // whole browser, where no script, axe included, runs at all.
  if (kind === "chromium") {
    const still = await browser.newPage();
    await still.setJavaScriptEnabled(false);
    await still.goto(pageUrl);
    await still.setJavaScriptEnabled(true);
    assert.equal(await still.$eval("#no-script", (e) => e.getClientRects().length > 0), true, "the note is shown");
    await assertNoViolations(still, "without JavaScript");
    await still.close();
  }
});

test("fits a phone's width", async () => {
  const page = await openPage();
  await page.setViewport({ width: 360, height: 640 });
  const fit = await page.evaluate(() => ({
    scroll: document.documentElement.scrollWidth,
    right: Math.max(...[...document.querySelectorAll("main button, #text")].map((e) => e.getBoundingClientRect().right)),
  }));
  assert.ok(fit.scroll <= 360, `the page is ${fit.scroll} pixels wide`);
  assert.ok(fit.right <= 360, `a control reaches ${fit.right} pixels`);
  await page.close();
});

// The built page carrying `text` as a carrier writes it: the empty carried-block element filled
// with the text, HTML-escaped. The file:// address of the page.
function carrierPage(text) {
  const empty = '<pre id="carried-block"></pre>';
  const html = fs.readFileSync(path.join(webBuild, "shroudscript.html"), "utf8");
  assert.equal(html.split(empty).length, 2, "the built page holds one empty carried-block element");
  const escaped = text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
  const file = `${scratchFile("")}.html`;  // a browser takes a file as a page by its name's ending
  fs.writeFileSync(file, html.replace(empty, () => `<pre id="carried-block">${escaped}</pre>`));
  return `file://${file}`;
}

// A page opened on a carried block says so: the editor's text is Encrypted Text, and the note
// says what to do.
async function expectCarriedNote(page) {
  assert.equal(await page.$eval("#kind", (e) => e.textContent), "Encrypted Text");
  assert.equal(await page.$eval("#carried-note", (e) => (e.hidden ? "" : e.textContent)),
    "This page holds an encrypted message. Press Decrypt and type the phrase you were given.");
}

// On a page opened on a carried block, Decrypt has the focus; pressed (Enter where the focus is,
// unless `press` says otherwise) and answered with `phrase`, it gives back exactly kText, and the
// instruction goes.
async function expectDecryptsToText(page, phrase, press = () => page.keyboard.press("Enter")) {
  assert.equal(await page.evaluate(() => document.activeElement.id), "decrypt");
  await press();
  await answerPhrase(page, phrase);
  await settled(page);
  assert.equal(await editorValue(page), kText);
  assert.equal(await page.$eval("#carried-note", (e) => e.hidden), true, "the instruction goes with the block");
  assert.deepEqual(page.problems, []);
}

test("a page carrying a strong block shows it with what to do, Decrypt has the focus, and the phrase gives back the text", async () => {
  const block = shs("encrypt", crlf(kText), "Lighthouse", ["--strong"]);
  assert.equal(block.status, 0, block.stderr);
  // Around the block, a covering line with the characters that escaping must keep.
  const carried = `From Ann <ann@example.org> & "co":\r\n${block.stdout.toString()}`;
  const page = await openPage({ url: carrierPage(carried) });
  assert.equal(await editorValue(page), carried.replace(/\r\n/g, "\n"));
  await expectCarriedNote(page);
  assert.equal(await page.$eval("#carried-block", (e) => e.hidden), true, "the block is shown once, in the editor");
  await expectDecryptsToText(page, "lighthouse");
  await page.close();
});

test("the plain page shows no carried block and no instruction", async () => {
  const page = await openPage();
  assert.equal(await page.$eval("#carried-note", (e) => e.hidden), true);
  assert.equal(await page.$eval("#carried-block", (e) => getComputedStyle(e).display), "none");
  assert.equal(await editorValue(page), "");
  await page.close();
});

test("a page written by shs encrypt --strong --page opens on its block and gives back exactly the text", async () => {
  const written = shs("encrypt", crlf(kText), "Quiet Harbour", ["--strong", "--page"]);
  assert.equal(written.status, 0, written.stderr);
  const file = `${scratchFile(written.stdout)}.html`;
  fs.renameSync(file.slice(0, -".html".length), file);
  const page = await openPage({ url: `file://${file}` });
  assert.match(await editorValue(page), /^ShS\/0200\/03\/0\/\d+$/m);
  await expectCarriedNote(page);
  await expectDecryptsToText(page, "quiet harbour", () => page.click("#decrypt"));
  await page.close();
});

test("a page saved from the window opens on its block and gives back exactly the text", async () => {
  const block = shs("encrypt", crlf(kText), "Open Sea", ["--strong"]);
  assert.equal(block.status, 0, block.stderr);
  // The window loads a mail holding the block and saves it as a page, through its own commands;
  // it finds the page that the tests open (SHS_WEB_BUILD) as it finds it in the build folder.
  const mail = Buffer.concat([Buffer.from("Hello Ann,\r\n\r\n"), block.stdout, Buffer.from("\r\nTom\r\n")]);
  const file = `${scratchFile("")}.html`;
  const saved = spawnSync(savePagePath, [scratchFile(mail), file, path.dirname(webBuild)], {
    env: { ...process.env, QT_QPA_PLATFORM: "offscreen" },
    encoding: "utf8",
  });
  if (saved.error) throw saved.error;
  assert.equal(saved.status, 0, saved.stderr);
  const page = await openPage({ url: `file://${file}` });
  assert.equal(await editorValue(page), mail.toString().replace(/\r\n/g, "\n"));
  await expectCarriedNote(page);
  await expectDecryptsToText(page, "open sea");
  await page.close();
});

// The memory this browser's page processes hold, in MiB.
const pageProcessesMemory = () => pageProcessesMemoryOf(browser, kind);

// Waits until `condition()` holds, as the harness's other waits do; fails with `what()` if it
// never does.
async function waitUntil(condition, what) {
  const end = Date.now() + kWait.timeout;
  while (!condition()) {
    if (Date.now() > end) assert.fail(what());
    await new Promise((resolve) => setTimeout(resolve, kWait.polling));
  }
}

// The page processes' memory once it has stopped moving: two readings a second apart within
// 2 MiB. A browser goes on starting helper processes and handing back closed pages' memory for a
// while after a page opens (Firefox for seconds), which a reading taken at once would miss.
async function settledMemory() {
  const end = Date.now() + kWait.timeout;
  for (let last = pageProcessesMemory(); ;) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const now = pageProcessesMemory();
    if (Math.abs(now - last) <= 2) return now;
    if (Date.now() > end) assert.fail(`the page processes' memory keeps moving: ${last.toFixed(0)}, then ${now.toFixed(0)} MiB`);
    last = now;
  }
}

test("the worker that worked out a key is ended once it answers, and the tab's memory goes back", async () => {
  const block = shs("encrypt", crlf(kText), "Ember", ["--strong"]).stdout.toString();
  const page = await openPage({ holdWork: true });
  await page.waitForFunction(() => window.workersReady === 1, kWait);
  const before = await settledMemory();
  await paste(page, block);
  await page.click("#decrypt");
  await answerPhrase(page, "ember");
  // The key is worked out and the answer held: the worker holds the derivation's memory.
  await page.waitForFunction(() => window.heldAnswers() === 1, kWait);
  const during = pageProcessesMemory();
  assert.ok(during > before + 200, `${before.toFixed(0)} MiB before, ${during.toFixed(0)} MiB while the key is held`);
  const [working] = page.workers();

  await page.evaluate(() => window.releaseWork());
  await settled(page);
  assert.equal(await editorValue(page), kText);
  await waitUntil(() => !page.workers().includes(working), () => "the worker that worked out the key is still there");
  await page.waitForFunction(() => window.workersReady === 2, kWait);  // a fresh one for the next call
  let after = during;
  await waitUntil(() => (after = pageProcessesMemory()) <= before * 1.1,
    () => `${before.toFixed(0)} MiB before, still ${after.toFixed(0)} MiB after`);
  assert.equal(page.workers().length, 1);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Every piece of text shown, with its size in pixels; every button shown, with its size; and
// where the rectangles of `ids` lie.
function measure(ids) {
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
  const texts = [];
  for (const e of document.querySelectorAll("body *")) {
    const own = [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== "");
    if ((own || e.matches("textarea, input")) && shown(e) && !e.closest(".hidden-label")) {
      texts.push({ id: e.id || e.tagName, size: parseFloat(getComputedStyle(e).fontSize) });
    }
  }
  const buttons = [...document.querySelectorAll("button")].filter(shown).map((b) => {
    const box = b.getBoundingClientRect();
    return { id: b.id, width: box.width, height: box.height };
  });
  const boxes = Object.fromEntries(ids.map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return [id, { top: box.top, bottom: box.bottom, left: box.left, right: box.right }];
  }));
  return { texts, buttons, boxes, width: window.innerWidth };
}

// Asserts that the boxes lie inside the part of the page from `top` to `bottom`, `width` wide.
function assertInside(boxes, top, bottom, width, where) {
  for (const [id, box] of Object.entries(boxes)) {
    assert.ok(box.top >= top && box.bottom <= bottom && box.left >= 0 && box.right <= width,
      `${where}: #${id} at ${JSON.stringify(box)} is outside ${top}..${bottom} x 0..${width}`);
  }
}

for (const [width, height] of [[390, 844], [640, 360]]) {
  test(`on a ${width}x${height} phone: 16 px text, 44 px buttons, block lines unwrapped, the phrase dialog above the keyboard`, async () => {
    const page = await openPage({ viewport: { width, height, isMobile: true, hasTouch: true }, keyboard: true });
    const block = shs("encrypt", crlf("Pine-needle tea, by the jetty-steps at dusk-ish."), "Fern", ["--strong"]).stdout.toString();
    await paste(page, block);

    // The block's lines are never broken: the box holds as many rows as the block has lines,
    // as many as the same lines cut to one character each (measured with the box made lower
    // than its text, so that its scrolled height is the text's).
    const rows = await page.$eval("#text", (editor, lines) => {
      const style = editor.getAttribute("style");
      editor.style.minHeight = "0";
      editor.style.height = "1px";
      const full = editor.scrollHeight;
      const value = editor.value;
      editor.value = lines.map((l) => l.slice(0, 1)).join("\n");
      const short = editor.scrollHeight;
      editor.value = value;
      if (style === null) editor.removeAttribute("style");
      else editor.setAttribute("style", style);
      return { full, short };
    }, block.split(/\r?\n/));
    assert.equal(rows.full, rows.short, "a block line wraps");

    await page.click("#decrypt");
    await waitOpen(page, "phrase-dialog");
    const ids = ["phrase-prompt", "phrase", "phrase-cancel", "phrase-ok"];
    const seen = await page.evaluate(measure, ids);
    for (const text of seen.texts) assert.ok(text.size >= 16, `${text.id} is ${text.size} px`);
    for (const button of seen.buttons) {
      assert.ok(button.height >= 44 && button.width >= 44, `${button.id} is ${button.width}x${button.height}`);
    }
    assertInside(seen.boxes, 0, height, width, "no keyboard");

    // The keyboard up: the visual viewport is the window's top part, or a part further down
    // where the browser scrolled it to keep the field in sight.
    for (const [top, part] of [[0, 0.45], [Math.round(height * 0.2), 0.45], [0, 0.3]]) {
      const seenHeight = Math.round(height * part);
      await page.evaluate((t, h) => window.showKeyboard(t, h), top, seenHeight);
      assertInside((await page.evaluate(measure, ids)).boxes, top, top + seenHeight, width, `keyboard, view ${top}+${seenHeight}`);
    }
    await page.evaluate(() => window.hideKeyboard());
    assertInside((await page.evaluate(measure, ids)).boxes, 0, height, width, "keyboard gone");
    await answerPhrase(page, "fern");
    await settled(page);
    assert.equal(await editorValue(page), "Pine-needle tea, by the jetty-steps at dusk-ish.");
    await page.close();
  });
}

// Exactly the text: bytes that shs encrypted (or a text typed in the page and encrypted there)
// come back in the text area as the window shows them, with its size and the window's message.
test("a decrypted text comes back exactly: a byte-order mark, a zero byte with the window's warning, a lone CR, Windows-1252 bytes, a lone surrogate", async () => {
  const bom = Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from("A text of well over sixteen bytes")]);
  const rows = [
    { what: "a byte-order mark before more than 16 bytes", bytes: bom, text: "\ufeffA text of well over sixteen bytes", size: bom.length, message: null },
    {
      what: "a zero byte",
      bytes: Buffer.from("before\0after"),
      text: "before",
      size: 6,
      message: "The decrypted text holds a zero byte; the editor shows the text up to it.  5 bytes after it were left out.",
    },
    { what: "a zero byte at the end", bytes: Buffer.from("end\0"), text: "end", size: 3, message: "The decrypted text ends with a zero byte, which was left out." },
    // A strong block: the text comes back from the worker.
    { what: "a zero byte, strongly encrypted", bytes: Buffer.from("\ufeffab\0c"), options: ["--strong"], text: "\ufeffab", size: 5, message: "The decrypted text holds a zero byte; the editor shows the text up to it.  1 byte after it was left out." },
    { what: "a lone CR", bytes: Buffer.from("one\rtwo"), text: "one\ntwo", size: 8, message: null },
    { what: "Windows-1252 bytes", bytes: Buffer.from([0x93, 0x48, 0x69, 0x94, 0x20, 0x80]), text: "\u201cHi\u201d \u20ac", size: 12, message: null },
    // Typed or pasted in the page: the window writes a surrogate without its partner as "?".
    { what: "a lone surrogate", typed: "a\ud800b\udc00", shsBytes: Buffer.from("a?b?"), text: "a?b?", size: 4, message: null },
  ];
  const page = await openPage();
  for (const row of rows) {
    let block;
    if (row.typed !== undefined) {
      await paste(page, row.typed);
      assert.equal(await page.$eval("#size", (e) => e.textContent), `${row.size} bytes`, row.what);
      await page.click("#encrypt");
      await answerPhrase(page, "");
      await settled(page);
      block = await editorValue(page);
      const opened = shs("decrypt", crlf(block), "");
      assert.equal(opened.status, 0, opened.stderr);
      assert.deepEqual(opened.stdout, row.shsBytes, row.what);
    } else {
      const written = shs("encrypt", row.bytes, "Tide", row.options);
      assert.equal(written.status, 0, written.stderr);
      block = written.stdout.toString();
    }
    await paste(page, block);
    await page.click("#decrypt");
    if (row.typed === undefined) await answerPhrase(page, "tide");
    // Once the work is done, a message or nothing is open.
    await page.waitForFunction(() => [...document.querySelectorAll("dialog")].every((d) => !d.open || d.id === "message"), kWait);
    const shown = (await isOpen(page, "message")) ? (await message(page)).text : null;
    if (shown !== null) await answerMessage(page, "message-ok");
    await settled(page);
    assert.equal(await editorValue(page), row.text, row.what);
    assert.equal(await page.$eval("#size", (e) => e.textContent), `${row.size} bytes`, row.what);
    assert.equal(shown, row.message, row.what);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The status line as it must read for the editor's text `value` with [from, to) selected: the
// size of the text as the engine takes it (CR LF breaks, a lone surrogate "?"), the selection's
// the same way, and the engine's own answer on whether it holds a block.
const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
const engineBytes = (text) => Buffer.byteLength(text.replace(/\r\n|\r|\n/g, "\r\n").replace(loneSurrogate, "?"));
const byteWord = (n) => (n === 1 ? "1 byte" : `${n} bytes`);
async function expectedStatus(value, from, to) {
  const engine = await loadEngine();
  const selected = engineBytes(value.slice(from, to));
  return {
    size: byteWord(engineBytes(value)) + (selected > 0 ? `, ${byteWord(selected)} selected` : ""),
    kind: engine.textHoldsBlock(value.replace(/\r\n|\r|\n/g, "\r\n")) ? "Encrypted Text" : "Normal Text",
  };
}

// The status line as the page shows it once the keys' events are handled: two frames later (a
// move of the selection is counted in the next one), and when the engine has been asked about a
// long text.
async function shownStatus(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.waitForFunction(() => !("waiting" in document.getElementById("status").dataset), kWait);
  return page.evaluate(() => {
    const editor = document.getElementById("text");
    return {
      value: editor.value,
      from: editor.selectionStart,
      to: editor.selectionEnd,
      status: { size: document.getElementById("size").textContent, kind: document.getElementById("kind").textContent },
    };
  });
}

test("the status line stays exact as keys are typed: the size, the selection's size and the engine's Normal or Encrypted Text", async () => {
  const block = shs("encrypt", "Kept short", "Tide").stdout.toString();
  const firstMarker = block.indexOf("ShS/");
  // Each text is pasted, the caret put at `at`, and the keys pressed in the text where the focus
  // is; after each key the status must read as worked out anew from the text.
  const rows = [
    { what: "ASCII", text: "plain words", at: 5, keys: ["a", "Enter", "Backspace", "Backspace", "Delete", "Shift+ArrowLeft", "Shift+ArrowLeft", "b"] },
    { what: "CR LF breaks", text: "one\r\ntwo\r\n\r\nthree", at: 3, keys: ["Enter", "Shift+ArrowRight", "Shift+ArrowRight", "Shift+ArrowRight", "Backspace", "Enter"] },
    { what: "letters outside ASCII", text: "größer 字 😀 end", at: 9, keys: ["ö", "😀", "Shift+ArrowLeft", "Shift+ArrowLeft", "Delete", "Backspace", "Backspace"] },
    // Deleting the "b" makes the two halves one character; typing between them parts them again.
    { what: "lone surrogates", text: "a\ud800b\udc00c", at: 3, keys: ["Backspace", "x", "Shift+ArrowLeft", "Shift+ArrowLeft", "Backspace"] },
    { what: "one line beginning with the marker", text: "ShS/ alone\nnothing", at: 11, keys: ["S", "h", "S", "/", "Backspace", "Enter"] },
    // Typing before the block's first marker line hides the block, and Backspace shows it again.
    { what: "a block", text: `Hello\r\n${block}`, at: 7 + firstMarker, keys: ["x", "Backspace", "Shift+ArrowRight", "Enter", "Backspace"] },
  ];
  const page = await openPage();
  for (const row of rows) {
    await paste(page, row.text);
    await page.focus("#text");
    await page.$eval("#text", (e, at) => e.setSelectionRange(at, at), row.text.slice(0, row.at).replace(/\r\n/g, "\n").length);
    for (const key of ["", ...row.keys]) {
      if (key.startsWith("Shift+")) {
        await page.keyboard.down("Shift");
        await page.keyboard.press(key.slice("Shift+".length));
        await page.keyboard.up("Shift");
      } else if ([...key].length === 1 && key.charCodeAt(0) >= 0x80) {
        // A character no key of the keyboard puppeteer knows types: entered as an input method
        // enters it.
        await page.keyboard.sendCharacter(key);
      } else if (key !== "") {
        await page.keyboard.press(key);
      }
      assert.equal(await page.evaluate(() => document.activeElement.id), "text");
      const shown = await shownStatus(page);
      assert.deepEqual(shown.status, await expectedStatus(shown.value, shown.from, shown.to), `${row.what}, after ${key || "the paste"}`);
    }
  }
  const kinds = [];
  // A text longer than the page asks the engine about at once: the answer comes once idle.
  const long = `${"filler line of a long text\n".repeat(40000)}${block.replace(/\r\n/g, "\n")}`;
  await paste(page, long);
  await page.$eval("#text", (e, at) => e.setSelectionRange(at, at), long.indexOf("ShS/"));
  for (const key of ["", "x", "Backspace", "Shift+ArrowRight"]) {
    if (key === "Shift+ArrowRight") {
      await page.keyboard.down("Shift");
      await page.keyboard.press("ArrowRight");
      await page.keyboard.up("Shift");
    } else if (key !== "") {
      await page.keyboard.press(key);
    }
    const shown = await shownStatus(page);
    assert.deepEqual(shown.status, await expectedStatus(shown.value, shown.from, shown.to), `a long text, after ${key || "the paste"}`);
    kinds.push(shown.status.kind);
  }
  assert.deepEqual(kinds, ["Encrypted Text", "Normal Text", "Encrypted Text", "Encrypted Text"]);
  await page.close();
});

test("after a command's dialogs close, the text has the focus: the next Enter goes into the text", async () => {
  const page = await openPage();
  await page.focus("#encrypt");
  await page.keyboard.press("Enter");
  assert.deepEqual(await message(page), { text: "There is no text to encrypt.", buttons: ["message-ok"] });
  await page.keyboard.press("Enter");
  await settled(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "text");
  await page.keyboard.press("Enter");
  await page.keyboard.type("x");
  assert.equal(await editorValue(page), "\nx");
  assert.deepEqual(await page.evaluate(() => window.shown), ["message"]);
  await page.close();
});

test("Copy copies the selection with CR LF breaks, as the window does; with nothing selected it says so", async () => {
  const page = await openPage();
  await page.evaluate(() => {
    window.copied = [];
    Object.defineProperty(navigator, "clipboard", { value: { writeText: async (t) => void window.copied.push(t) } });
  });
  await paste(page, "one\ntwo\nthree");
  await page.click("#copy");
  assert.deepEqual(await message(page), { text: "You must select some text to copy to the clipboard.", buttons: ["message-ok"] });
  await answerMessage(page, "message-ok");
  await settled(page);
  await page.$eval("#text", (e) => e.setSelectionRange(2, 9));
  await page.click("#copy");
  await settled(page);
  assert.deepEqual(await page.evaluate(() => window.copied), ["e\r\ntwo\r\nt"]);
  // The keyboard's copy, in the text where the focus is, gives the same breaks. Checked in
  // Chromium only: Firefox gives a copy event made by a script no clipboard data to write to,
  // and a headless browser's real clipboard cannot be read back.
  if (kind !== "chromium") {
    await page.close();
    return;
  }
  const fromKeys = await page.evaluate(() => {
    const editor = document.getElementById("text");
    editor.focus();
    editor.setSelectionRange(0, 7);
    const data = new DataTransfer();
    editor.dispatchEvent(new ClipboardEvent("copy", { clipboardData: data, bubbles: true, cancelable: true }));
    return data.getData("text/plain");
  });
  assert.equal(fromKeys, "one\r\ntwo");
  await page.close();
});

// Records the longest text that the page's engine (not the worker's) was asked to apply the
// phrase rules to, in window.longestRuled: the phrase field's helpers and a Phrase made.
function watchPhraseRules() {
  window.longestRuled = 0;
  let factory = null;
  Object.defineProperty(window, "ShroudscriptEngine", {
    configurable: true,
    get: () => factory,
    set: (made) => {
      factory = (options) => made(options).then((engine) => {
        for (const name of ["phraseFits", "truncatePhraseToFit", "phraseHoldsRefusedCharacter"]) {
          const rule = engine[name].bind(engine);
          engine[name] = (phrase, ...rest) => {
            window.longestRuled = Math.max(window.longestRuled, phrase.length);
            return rule(phrase, ...rest);
          };
        }
        const Phrase = engine.Phrase;
        engine.Phrase = function (typed) {
          window.longestRuled = Math.max(window.longestRuled, typed.length);
          return new Phrase(typed);
        };
        return engine;
      });
    },
  });
}

test("a phrase pasted a million characters long is held to the field's bound before the phrase rules see it, and is cut as the window cuts it", async () => {
  const fitting = "ab".repeat(30).slice(0, 45);
  const block = shs("encrypt", "Long phrase", fitting);
  assert.equal(block.status, 0, block.stderr);
  const page = await browser.newPage();
  page.problems = [];
  page.on("pageerror", (e) => page.problems.push(e.message));
  await page.evaluateOnNewDocument(watchPhraseRules);
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]', kWait);
  await paste(page, block.stdout.toString());
  await page.click("#decrypt");
  await waitOpen(page, "phrase-dialog");
  const kept = await page.evaluate(() => {
    document.execCommand("insertText", false, "ab".repeat(500000));
    return document.getElementById("phrase").value;
  });
  assert.equal(kept, fitting);
  const longest = await page.evaluate(() => window.longestRuled);
  assert.ok(longest < 1000, `the phrase rules were given ${longest} characters`);
  await page.keyboard.press("Enter");
  await settled(page);
  assert.equal(await editorValue(page), "Long phrase");
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("the policy names each script the page runs by its SHA-256 and lets no other inline script run", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]', kWait);
  const { policy, scripts } = await page.evaluate(() => ({
    policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    scripts: [...document.scripts].filter((s) => !s.type).map((s) => s.textContent),
  }));
  const scriptSrc = policy.split(";").map((d) => d.trim()).find((d) => d.startsWith("script-src "));
  assert.doesNotMatch(scriptSrc, /'unsafe-inline'/);
  const named = scriptSrc.match(/'sha256-[^']+'/g);
  const crypto = require("crypto");
  const hashes = scripts.map((text) => `'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`);
  assert.equal(scripts.length, 2);
  assert.deepEqual(named, hashes);
  // An inline script added to the page does not run.
  const ran = await page.evaluate(() => {
    window.injected = false;
    const script = document.createElement("script");
    script.textContent = "window.injected = true;";
    document.body.append(script);
    return window.injected;
  });
  assert.equal(ran, false);
  // The page works under it: a strong block written by shs opens in the worker.
  const block = shs("encrypt", "Under the policy", "Hash", ["--strong"]);
  await paste(page, block.stdout.toString());
  await page.click("#decrypt");
  await page.waitForFunction(() => document.getElementById("phrase-dialog").open, kWait);
  await page.type("#phrase", "hash");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("text").value === "Under the policy", kWait);
  assert.deepEqual(await page.evaluate(() => window.violations), ["script-src-elem inline"]);
  await page.close();
});

test("the policy names the page's one style by its SHA-256: an injected style element or style attribute is not applied, and the page keeps its own", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.violations.push(e.violatedDirective));
  });
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]', kWait);
  const { policy, styles } = await page.evaluate(() => ({
    policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    styles: [...document.querySelectorAll("style")].map((s) => s.textContent),
  }));
  const styleSrc = policy.split(";").map((d) => d.trim()).find((d) => d.startsWith("style-src "));
  const crypto = require("crypto");
  assert.equal(styles.length, 1);
  assert.equal(styleSrc, `style-src 'sha256-${crypto.createHash("sha256").update(styles[0], "utf8").digest("base64")}'`);
  assert.deepEqual(await page.evaluate(() => window.violations), [], "the page's own style is taken");
  const seen = await page.evaluate(async () => {
    const sheet = document.createElement("style");
    sheet.textContent = "#text { font-size: 40px !important; } #decrypt { visibility: hidden !important; }";
    document.head.append(sheet);
    document.body.insertAdjacentHTML("beforeend", '<div id="styled" style="width: 123px; display: block">x</div>');
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const text = getComputedStyle(document.getElementById("text"));
    return {
      textSize: text.fontSize,
      decrypt: getComputedStyle(document.getElementById("decrypt")).visibility,
      styledWidth: getComputedStyle(document.getElementById("styled")).width,
      buttonHeight: document.getElementById("decrypt").getBoundingClientRect().height,
      // The page's own style, as it lays the page out: a monospaced box across the page.
      family: text.fontFamily,
      boxSizing: text.boxSizing,
    };
  });
  assert.equal(seen.textSize, "16px");
  assert.equal(seen.decrypt, "visible");
  assert.notEqual(seen.styledWidth, "123px");
  assert.ok(seen.buttonHeight >= 44, `Decrypt is ${seen.buttonHeight} px tall`);
  assert.match(seen.family, /monospace/);
  assert.equal(seen.boxSizing, "border-box");
  const refused = await page.evaluate(() => window.violations);
  assert.ok(refused.includes("style-src-elem") && refused.includes("style-src-attr"), JSON.stringify(refused));
  await page.close();
});

test("About carries libsodium.js's licence notice, word for word from its package", async () => {
  const page = await openPage();
  const notice = await page.$eval("#sodium-licence", (e) => e.textContent);
  const licence = fs.readFileSync(path.join(root, "web", "node_modules", "libsodium-wrappers-sumo", "LICENSE"), "utf8");
  assert.equal(notice, licence.trim());
  assert.match(notice, /Permission to use, copy, modify, and\/or distribute this software/);
  await page.close();
});

// Keeps the page's engine (its module, with the WebAssembly memory) in window.pageEngine.
function keepPageEngine() {
  let factory = null;
  Object.defineProperty(window, "ShroudscriptEngine", {
    configurable: true,
    get: () => factory,
    set: (made) => {
      factory = (options) => made(options).then((engine) => (window.pageEngine = engine));
    },
  });
}

test("no copy of the phrase stays in the page's WebAssembly memory: after Encrypt, during a strong Decrypt's derivation and after it", async () => {
  const phrase = "Quartz meadow lantern 47";
  const block = shs("encrypt", "Kept nowhere", phrase, ["--strong"]);
  assert.equal(block.status, 0, block.stderr);
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(holdWorkersAnswers);
  await page.evaluateOnNewDocument(keepPageEngine);
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]', kWait);
  await page.evaluate(() => {
    window.closes = Object.fromEntries([...document.querySelectorAll("dialog")].map((d) => [d.id, 0]));
    for (const d of document.querySelectorAll("dialog")) d.addEventListener("close", () => window.closes[d.id]++);
  });
  // Each form the phrase takes in the engine (as typed, in capitals, all but its last character;
  // as UTF-8, as the code units the page gives and as the characters a Phrase holds) that is
  // found in the page's WebAssembly memory.
  const forms = [];
  for (const text of [phrase, phrase.toUpperCase(), phrase.slice(0, -1)]) {
    const utf32 = Buffer.alloc(4 * text.length);
    [...text].forEach((c, i) => utf32.writeUInt32LE(c.codePointAt(0), 4 * i));
    forms.push({ name: `${text} (UTF-8)`, bytes: [...Buffer.from(text, "utf8")] });
    forms.push({ name: `${text} (UTF-16)`, bytes: [...Buffer.from(text, "utf16le")] });
    forms.push({ name: `${text} (UTF-32)`, bytes: [...utf32] });
  }
  const copies = () => page.evaluate((forms) => {
    const heap = window.pageEngine.HEAPU8;
    return forms.filter(({ bytes }) => {
      for (let at = heap.indexOf(bytes[0]); at !== -1; at = heap.indexOf(bytes[0], at + 1)) {
        if (bytes.every((b, i) => heap[at + i] === b)) return true;
      }
      return false;
    }).map(({ name }) => name);
  }, forms);

  await paste(page, "Short words");
  await page.click("#encrypt");
  await answerPhrase(page, phrase);
  await answerPhrase(page, phrase);
  await settled(page);
  assert.match(await editorValue(page), /START {2}Shroudscript/);
  assert.deepEqual(await copies(), [], "after Encrypt");

  await paste(page, block.stdout.toString());
  await page.click("#decrypt");
  await answerPhrase(page, phrase);
  await waitOpen(page, "progress");
  assert.deepEqual(await copies(), [], "during the derivation");
  await page.evaluate(() => window.releaseWork());
  await page.waitForFunction(() => document.getElementById("text").value === "Kept nowhere", kWait);
  assert.deepEqual(await copies(), [], "after Decrypt");
  await page.close();
});

// Counts the Phrases the page's engine (not the worker's) makes, in window.phrasesMade, and
// those not yet deleted, in window.phrasesLive.
function countPagePhrases() {
  window.phrasesMade = 0;
  window.phrasesLive = 0;
  let factory = null;
  Object.defineProperty(window, "ShroudscriptEngine", {
    configurable: true,
    get: () => factory,
    set: (made) => {
      factory = (options) => made(options).then((engine) => {
        const Phrase = engine.Phrase;
        engine.Phrase = function (typed) {
          const phrase = new Phrase(typed);
          window.phrasesMade++;
          window.phrasesLive++;
          const remove = phrase.delete.bind(phrase);
          phrase.delete = () => {
            remove();
            window.phrasesLive--;
          };
          return phrase;
        };
        return engine;
      });
    },
  });
}

test("the page makes one Phrase of each phrase typed and deletes each: refused, cancelled, wrong, taken, and none kept during a derivation", async () => {
  const page = await openPage({ holdWork: true, scripts: [countPagePhrases] });
  const phrases = () => page.evaluate(() => ({ made: window.phrasesMade, live: window.phrasesLive }));
  await paste(page, "Plain words");

  // Encrypt Strongly: an empty phrase is refused (Retry), then a phrase and its confirmation.
  await page.click("#encrypt-strongly");
  await answerPhrase(page, "");
  assert.equal((await message(page)).text, "Strong encryption needs a phrase.");
  assert.deepEqual(await phrases(), { made: 1, live: 0 });
  await answerMessage(page, "message-retry");
  await answerPhrase(page, "Nine Lives");
  await answerPhrase(page, "nine lives");
  await waitOpen(page, "progress");
  assert.deepEqual(await phrases(), { made: 3, live: 0 }, "during the derivation");
  await page.evaluate(() => window.releaseWork());
  await settled(page);
  const strongBlock = await editorValue(page);
  assert.match(strongBlock, /^ShS\/0200\/03\/0\/\d+$/m);
  assert.deepEqual(await phrases(), { made: 3, live: 0 });

  // Encrypt: phrases that do not match (Cancel), then Cancel on the confirmation.
  await paste(page, "Plain words");
  await page.click("#encrypt");
  await answerPhrase(page, "one");
  await answerPhrase(page, "two");
  assert.equal((await message(page)).text, "The phrases entered do not match.");
  await answerMessage(page, "message-cancel");
  await page.click("#encrypt");
  await answerPhrase(page, "one");
  await answerPhrase(page, "", "phrase-cancel");
  await settled(page);
  assert.equal(await editorValue(page), "Plain words");
  assert.deepEqual(await phrases(), { made: 6, live: 0 });

  // Decrypt: a wrong phrase (Retry), then the right one; a strong block, opened in the worker.
  await paste(page, shs("encrypt", "Words", "Tide").stdout.toString());
  await page.click("#decrypt");
  await answerPhrase(page, "ebb");
  assert.equal((await message(page)).text, "The phrase given does not match the phrase used to password-protect the text.");
  await answerMessage(page, "message-retry");
  await answerPhrase(page, "tide");
  await settled(page);
  assert.equal(await editorValue(page), "Words");
  assert.deepEqual(await phrases(), { made: 8, live: 0 });
  await paste(page, strongBlock);
  await page.evaluate(() => (window.holdingWork = true));
  await page.click("#decrypt");
  await answerPhrase(page, "NINE LIVES");
  await waitOpen(page, "progress");
  assert.deepEqual(await phrases(), { made: 9, live: 0 }, "during the derivation");
  await page.evaluate(() => window.releaseWork());
  await settled(page);
  assert.equal(await editorValue(page), "Plain words");
  assert.deepEqual(await phrases(), { made: 9, live: 0 });
  assert.deepEqual(page.problems, []);
  await page.close();
});
