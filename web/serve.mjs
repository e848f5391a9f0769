// Serves a browser build's folder over http: the build's own kinds of file, each as its
// precompressed .br or .gz twin with its Content-Encoding when the browser accepts one.
// scripts/web.sh runs it; the browser test and the figures import servePage.
//
//   node web/serve.mjs BUILD_DIR [--host ADDR] [--port N]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// Best first.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// Resolves to {origin, close(), setOffline(on), offlineRequests()} once listening. While offline
// every request is cut off unanswered and counted.
export async function servePage(buildDir, {host = '127.0.0.1', port = 0} = {}) {
  let offline = false;
  let cutOff = 0;
  const server = http.createServer((req, res) => {
    if (offline) {
      cutOff++;
      req.socket.destroy();
      return;
    }
    const name = path.basename(new URL(req.url, 'http://localhost').pathname) || 'plinkora.html';
    const file = path.join(buildDir, name);
    const type = kTypes[path.extname(name)];
    if (!type || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const accepted = String(req.headers['accept-encoding'] || '');
    const headers = {'Content-Type': type, 'Vary': 'Accept-Encoding',
                     // The page and its service worker are looked at again on every visit; the
                     // worker's cache is what makes later visits quick.
                     'Cache-Control': 'no-cache'};
    let served = file;
    for (const [encoding, suffix] of kEncodings) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        served = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    // Asked again (the service worker's install right after the first visit), an unchanged file
    // costs one round trip.
    const stat = fs.statSync(served);
    headers['ETag'] = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    if (req.headers['if-none-match'] === headers['ETag']) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(served).pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const shown = host.includes(':') ? `[${host}]` : host;
  return {
    origin: `http://${shown}:${server.address().port}`,
    close: () => {
      server.close();
      server.closeAllConnections();
    },
    setOffline: (on) => {
      offline = on;
      cutOff = 0;
      if (on) server.closeAllConnections();
    },
    offlineRequests: () => cutOff,
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [buildDir, ...rest] = process.argv.slice(2);
  const options = {host: '127.0.0.1', port: 8080};
  for (let i = 0; i < rest.length; i += 2) {
    if (rest[i] === '--host') options.host = rest[i + 1];
    else if (rest[i] === '--port') options.port = Number(rest[i + 1]);
    else {
      console.error(`serve.mjs: unknown option ${rest[i]}`);
      process.exit(2);
    }
  }
  const served = await servePage(buildDir, options);
  // Served on every address: the ones a phone on the same network can reach.
  const port = new URL(served.origin).port;
  const origins = ['0.0.0.0', '::'].includes(options.host) ?
    Object.values(os.networkInterfaces()).flat().filter((a) => a.family === 'IPv4' && !a.internal)
        .map((a) => `http://${a.address}:${port}`) : [served.origin];
  for (const origin of origins) console.log(`web: playing at ${origin}/plinkora.html`);
  console.log('web: Ctrl-C stops the server');
}
