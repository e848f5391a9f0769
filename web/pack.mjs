// Makes a page of the browser build from its linked files, after the link:
//   node web/pack.mjs WEB_DIR BUILD_DIR PAGE [--shell]
// PAGE.html from WEB_DIR/plinkora.html.in, told the byte sizes of PAGE.js, .wasm and .data for its
// loading bar. With --shell it is the installable game: the manifest beside it and a service
// worker (sw.js) whose cache is named for a hash of the whole shell, so any new build replaces it.
// Every text and binary file is also written precompressed (.br and .gz) for the server.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [webDir, buildDir, page, flag] = process.argv.slice(2);
const shell = flag === '--shell';
const at = (name) => path.join(buildDir, name);

const files = [`${page}.js`, `${page}.wasm`, `${page}.data`].filter((f) => fs.existsSync(at(f)));
const sizes = Object.fromEntries(files.map((f) => [f, fs.statSync(at(f)).size]));
const html = fs.readFileSync(path.join(webDir, 'plinkora.html.in'), 'utf8')
                 .replaceAll('@PLK_PAGE_SCRIPT@', `${page}.js`)
                 .replaceAll('@PLK_PAGE_FILES@', JSON.stringify(sizes))
                 .replaceAll('@PLK_PAGE_SHELL@', String(shell))
                 .replaceAll('@PLK_PAGE_HEAD@', shell ? '<link rel="manifest" href="manifest.webmanifest">' : '');
fs.writeFileSync(at(`${page}.html`), html);

const compressed = [`${page}.html`, ...files];
if (shell) {
  fs.copyFileSync(path.join(webDir, 'manifest.webmanifest'), at('manifest.webmanifest'));
  const kept = [`${page}.html`, ...files, 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
  const hash = crypto.createHash('sha256');
  for (const f of kept) hash.update(fs.readFileSync(at(f)));
  const worker = fs.readFileSync(path.join(webDir, 'sw.js.in'), 'utf8')
                     .replaceAll('@PLK_SHELL_VERSION@', hash.digest('hex').slice(0, 16))
                     .replaceAll('@PLK_SHELL_FILES@', JSON.stringify(kept));
  fs.writeFileSync(at('sw.js'), worker);
  compressed.push('manifest.webmanifest', 'sw.js');
}
for (const f of compressed) {
  const bytes = fs.readFileSync(at(f));
  fs.writeFileSync(at(`${f}.br`), zlib.brotliCompressSync(bytes, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length},
  }));
  fs.writeFileSync(at(`${f}.gz`), zlib.gzipSync(bytes, {level: 9}));
}
