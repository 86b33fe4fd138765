// The page's tests again, in Firefox ESR.
"use strict";
process.env.SHS_WEB_BROWSER = "firefox";
require("./page.test.js");
