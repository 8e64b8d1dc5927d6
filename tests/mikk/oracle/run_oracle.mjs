// Runs the mikktspace package's generateTangents on every mesh of a binary
// batch file and writes the results, for the tangent cross-check test and the
// tangent benchmark.
//
// Input (little-endian): uint32 meshCount, then per mesh uint32 cornerCount
// (a multiple of 3) followed by cornerCount*3 position floats, cornerCount*3
// normal floats and cornerCount*2 texcoord floats.
// Output: per mesh uint32 status (1 = tangents follow, 0 = the package
// failed), float64 nanoseconds spent in generateTangents, and with status 1
// cornerCount*4 floats (tangent xyz, sign w).
//
// Usage: node run_oracle.mjs <input> <output>
import { readFileSync, writeFileSync } from 'node:fs';
import { generateTangents } from 'mikktspace';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node run_oracle.mjs <input> <output>');
  process.exit(2);
}
const buf = readFileSync(input);
const view = new DataView(buf.buffer, buf.byteOffset, buf.byteLength);
let at = 0;
const u32 = () => { const v = view.getUint32(at, true); at += 4; return v; };
const floats = (n) => {
  const out = new Float32Array(n);
  for (let i = 0; i < n; ++i) out[i] = view.getFloat32(at + 4 * i, true);
  at += 4 * n;
  return out;
};

const parts = [];
const meshCount = u32();
for (let m = 0; m < meshCount; ++m) {
  const corners = u32();
  const position = floats(corners * 3);
  const normal = floats(corners * 3);
  const texcoord = floats(corners * 2);
  let result = null;
  const start = process.hrtime.bigint();
  try {
    result = generateTangents(position, normal, texcoord);
  } catch (e) {
    result = null;
  }
  const elapsed = Number(process.hrtime.bigint() - start);
  const head = new DataView(new ArrayBuffer(12));
  const ok = result !== null && result.length === corners * 4;
  head.setUint32(0, ok ? 1 : 0, true);
  head.setFloat64(4, elapsed, true);
  parts.push(Buffer.from(head.buffer));
  if (ok) {
    const body = new DataView(new ArrayBuffer(corners * 16));
    for (let i = 0; i < corners * 4; ++i) body.setFloat32(4 * i, result[i], true);
    parts.push(Buffer.from(body.buffer));
  }
}
writeFileSync(output, Buffer.concat(parts));
