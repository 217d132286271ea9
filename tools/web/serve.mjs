// A small static server for the web build: node tools/web/serve.mjs [FOLDER] [PORT].
// Serves FOLDER (default build/web/site) on http://127.0.0.1:PORT/ (default 8080), compressed
// with gzip for browsers that accept it, as a real host would: an address with the build's
// version (?v=...) never changes and may be kept for a year; anything else is asked again each
// time, answered "not modified" when the browser has it (ETag). The build is single-threaded, so
// no cross-origin isolation headers are needed. server.bytesSent counts the bodies sent.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// Starts serving ROOT; resolves to the server once it listens (port 0 picks a free one).
export function serve(root, port = 8080, host = '127.0.0.1') {
  const folder = resolve(root);
  const compressed = new Map();  // path -> {mtime, body}; each file is compressed once
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://localhost');
      let path = decodeURIComponent(url.pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(folder, path));
      if (file !== folder && !file.startsWith(folder + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      let body = await readFile(file);
      const versioned = url.searchParams.has('v');
      const tag = `"${createHash('sha1').update(body).digest('hex').slice(0, 20)}"`;
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': versioned ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        const known = compressed.get(file);
        if (!known || !known.source.equals(body)) compressed.set(file, { source: body, body: gzipSync(body, { level: 9 }) });
        body = compressed.get(file).body;
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      if (request.method !== 'HEAD') server.bytesSent += body.length;
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      response.writeHead(error.code === 'ENOENT' || error.code === 'EISDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      response.end(error.code === 'ENOENT' ? 'not found\n' : 'cannot read the file\n');
    }
  });
  server.bytesSent = 0;
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const root = process.argv[2] || join(here, '..', '..', 'build', 'web', 'site');
  const port = Number(process.argv[3] || 8080);
  serve(root, port).then(
    (server) => console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`),
    (error) => {
      console.error(`Cannot serve on port ${port}: ${error.message}`);
      process.exit(1);
    });
}
