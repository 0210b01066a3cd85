// orvane-trace as the reference: the same scenario, the same picture bytes. The
// wasm build's copy runs under Node unless ORVANE_TRACE names another program.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');
const wasmTrace = path.join(root, 'build-wasm', 'tools', 'orvane-trace.js');

function traceCommand() {
  if (process.env.ORVANE_TRACE) return [process.env.ORVANE_TRACE, []];
  if (!fs.existsSync(wasmTrace)) throw new Error(`no ${wasmTrace}: run scripts/web first`);
  return [process.execPath, [wasmTrace]];
}

// Runs the scenario lines, then writes the picture; returns what it printed and the
// picture's red, green and blue bytes, row after row.
function tracePicture(lines) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'orvane-trace-'));
  try {
    const picture = path.join(scratch, 'picture.ppm');
    const [program, args] = traceCommand();
    const output = execFileSync(program, args, {
      input: [...lines, `image ${picture}`, ''].join('\n'), encoding: 'utf8',
    });
    return { output, rgb: readPpm(fs.readFileSync(picture)) };
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// The session of those lines, as a file holds it: its header, the lines, and the
// check of the field that the trace finds after them.
function traceSession(lines) {
  const [program, args] = traceCommand();
  const hash = execFileSync(program, args, { input: [...lines, 'hash', ''].join('\n'),
    encoding: 'utf8' }).trim().split('\n').pop();
  return ['# orvane session 1', ...lines, `check ${hash}`, ''].join('\n');
}

// A binary PPM as orvane-trace writes it: "P6\n801 401\n255\n" and the pixels.
function readPpm(bytes) {
  const header = /^P6\n(\d+) (\d+)\n255\n/.exec(bytes.subarray(0, 32).toString('latin1'));
  if (!header) throw new Error('not a binary PPM picture');
  const [text, width, height] = header;
  const rgb = bytes.subarray(text.length);
  if (rgb.length !== width * height * 3) throw new Error('the PPM picture is cut short');
  return rgb;
}

// Runs the scenario lines, in which each {NAME} stands for a file of that name in a
// scratch folder; returns the bytes of each file named in `names` after the run.
function traceFiles(lines, names) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'orvane-trace-'));
  try {
    const [program, args] = traceCommand();
    const input = lines.map((line) => line.replace(/\{(\w[\w.]*)\}/g,
      (_, name) => path.join(scratch, name)));
    execFileSync(program, args, { input: [...input, ''].join('\n'), encoding: 'utf8' });
    return Object.fromEntries(names.map((name) => [name,
      fs.readFileSync(path.join(scratch, name))]));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

module.exports = { tracePicture, traceFiles, readPpm, traceSession };
