// The README's picture of the web build: a board in a phone-sized browser, 412 CSS pixels wide.
//
//   node tools/web_readme_screen.mjs [OUT.png]     (after ./make.sh test-web; default
//                                                    docs/web-phone.png)
import {execFileSync} from "node:child_process";
import path from "node:path";

import {freshPage, launch, open, phone, root, run, serve} from "../tests/web/harness.mjs";

const out = process.argv[2] || path.join(root, "docs/web-phone.png");
const {server, base} = await serve();
const browser = await launch();
try {
  const page = await freshPage(browser, phone);
  await open(page, base + "?seed=4");
  await run(page, "frames 300\nlevel 1 4 2\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n" +
                  "click Menu/mHowTo2/Continue\nframes 60\n");
  await new Promise((r) => setTimeout(r, 500));
  const full = out.replace(/\.png$/, "-full.png");
  await page.screenshot({path: full});
  execFileSync("convert", [full, "-resize", `${phone.width}x`, "-strip", out]);
  execFileSync("rm", [full]);
} finally {
  await browser.close();
  server.close();
}
