// axe-core's accessibility rules, run inside a page under test. The page's policy lets no
// script but its own run; the browser's own evaluation over the driving protocol (Chromium's
// and WebDriver BiDi's alike) is not held to it, so axe goes in that way and the page stays as
// it is shipped.
"use strict";
const fs = require("fs");
const assert = require("node:assert/strict");

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

// Every violation axe finds in the page as it stands now: "id (impact): target, target".
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const found = await window.axe.run(document, { resultTypes: ["violations"] });
    return found.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

// Fails, naming `state`, with every violation found.
async function assertNoViolations(page, state) {
  assert.deepEqual(await axeViolations(page), [], `axe-core, ${state}`);
}

module.exports = { axeViolations, assertNoViolations };
