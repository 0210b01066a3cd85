// The served folder on a port of the loopback address that the system picks, with
// the given response headers on every file, and the given files answered as missing.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

async function serve(folder, { headers = {}, missing = [] } = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) ||
      'index.html';
    const file = path.join(folder, name);
    if (missing.includes(name) || !file.startsWith(folder) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache', ...headers,
    });
    fs.createReadStream(file).pipe(response);
  });
  // The connections that a browser keeps open would hold the server up at its close.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  return {
    address: `http://127.0.0.1:${server.address().port}/index.html`,
    stop: () => new Promise((stopped) => {
      for (const socket of sockets) socket.destroy();
      server.close(stopped);
    }),
  };
}

module.exports = { serve };
