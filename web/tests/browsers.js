// The browsers the page is tried in, each headless and driven by puppeteer-core: Debian's
// Chromium over its own protocol and Debian's Firefox ESR over WebDriver BiDi. Neither needs a
// driver or a browser download. SHS_CHROMIUM and SHS_FIREFOX name other executables.
"use strict";
const fs = require("fs");
const puppeteer = require("puppeteer-core");

const kBrowsers = {
  chromium: {
    name: "Chromium",
    options: () => ({
      executablePath: process.env.SHS_CHROMIUM || "/usr/bin/chromium",
      args: ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
    }),
    // A process that shows pages, by its command line (arguments joined with spaces).
    showsPages: (line) => / --type=renderer( |$)/.test(line),
  },
  firefox: {
    name: "Firefox",
    options: ({ scripts = true } = {}) => ({
      browser: "firefox",
      executablePath: process.env.SHS_FIREFOX || "/usr/bin/firefox-esr",
      headless: true,
      extraPrefsFirefox: scripts ? {} : { "javascript.enabled": false },
    }),
    // (A content process started by Firefox's fork server has its whole command line as one
    // argument.)
    showsPages: (line) => / -contentproc .* tab$/.test(line),
  },
};

const browserKinds = Object.keys(kBrowsers);

// The browser the page's tests run in: SHS_WEB_BROWSER ("chromium", the default, or "firefox").
function browserKind() {
  const kind = process.env.SHS_WEB_BROWSER || "chromium";
  if (!(kind in kBrowsers)) throw new Error(`SHS_WEB_BROWSER is ${kind}: one of ${browserKinds.join(", ")}`);
  return kind;
}

const browserName = (kind) => kBrowsers[kind].name;

// A browser of `kind`. With { scripts: false } (Firefox only) no page in it runs scripts.
function launchBrowser(kind, options = {}) {
  if (options.scripts === false && kind !== "firefox") throw new Error("scripts are turned off per page in Chromium");
  return puppeteer.launch(kBrowsers[kind].options(options));
}

// What /proc tells of every process: its parent and command line. Processes that end meanwhile are
// left out.
function processes() {
  const found = new Map();
  for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      const line = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").replace(/\0$/, "").split("\0").join(" ");
      found.set(Number(pid), { parent, line });
    } catch (e) {
      if (e.code !== "ENOENT" && e.code !== "ESRCH") throw e;
    }
  }
  return found;
}

// The memory that the page processes of `browser` (a browser of `kind` that this program
// started) hold, in MiB: their resident sets, from /proc. Only its own processes count, not those
// of other browsers running on the machine.
function pageProcessesMemoryOf(browser, kind) {
  const all = processes();
  const own = new Set([browser.process().pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, { parent }] of all) {
      if (!own.has(pid) && own.has(parent)) own.add(pid), (grown = true);
    }
  }
  let kib = 0;
  for (const pid of own) {
    if (!kBrowsers[kind].showsPages(all.get(pid)?.line || "")) continue;
    try {
      kib += Number(fs.readFileSync(`/proc/${pid}/status`, "utf8").match(/^VmRSS:\s+(\d+)/m)[1]);
    } catch (e) {
      if (e.code !== "ENOENT" && e.code !== "ESRCH") throw e;  // a process that ended meanwhile
    }
  }
  return kib / 1024;
}

module.exports = { browserKinds, browserKind, browserName, launchBrowser, pageProcessesMemoryOf };
