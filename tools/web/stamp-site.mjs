// The build's last step for the page: node tools/web/stamp-site.mjs SITE PAGE_FOLDER.
// Takes the build's version from the content of every file in SITE (the game's code, data,
// sounds worker, icons, manifest) and writes SITE/index.html and SITE/sw.js from the page's
// templates with that version and the list of files to keep offline.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [site, page] = process.argv.slice(2);
if (!site || !page) {
  console.error('usage: node stamp-site.mjs SITE PAGE_FOLDER');
  process.exit(2);
}
const stamped = ['index.html', 'sw.js'];
const files = readdirSync(site).filter((name) => !stamped.includes(name)).sort();
const hash = createHash('sha256');
for (const name of files) hash.update(name).update('\0').update(readFileSync(join(site, name)));
// The templates are part of what the player gets, so they make the version too.
for (const name of stamped) hash.update(readFileSync(join(page, name)));
const build = hash.digest('hex').slice(0, 16);

const fill = (name, values) => {
  let text = readFileSync(join(page, name), 'utf8');
  for (const [key, value] of Object.entries(values)) text = text.replaceAll(`%${key}%`, value);
  writeFileSync(join(site, name), text);
};
fill('index.html', { BUILD: build });
fill('sw.js', { BUILD: build, FILES: JSON.stringify(files) });
console.log(`page build ${build}: ${files.length} files kept offline`);
