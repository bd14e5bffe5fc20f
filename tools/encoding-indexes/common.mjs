// Loads the pinned WHATWG encoding polyfill that the index tables and the
// golden vectors are made from. Run by hand only (never in setup or CI).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';

export const PACKAGE = '@sinonjs/text-encoding';
export const VERSION = '0.7.3';

// Returns the folder of the unpacked package.
export function fetchPackage() {
  const dir = mkdtempSync(join(tmpdir(), 'corvalen-encoding-'));
  const file = execFileSync('npm', ['pack', '--silent', `${PACKAGE}@${VERSION}`], { cwd: dir })
    .toString().trim().split('\n').pop();
  execFileSync('tar', ['xzf', file], { cwd: dir });
  return join(dir, 'package');
}

export function loadIndexes(pkg) {
  const require = createRequire(import.meta.url);
  return require(join(pkg, 'lib', 'encoding-indexes.js'))['encoding-indexes'];
}

// The standard's index ISO-2022-JP katakana (U+FF61..U+FF9F to their
// full-width forms); the polyfill predates it.
export const ISO_2022_JP_KATAKANA = [
  0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
  0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8,
  0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB,
  0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD,
  0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1,
  0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
  0x30F3, 0x309B, 0x309C,
];

// FNV-1a 64 over the little-endian (pointer, code point) pairs of the
// entries that hold a code point; the tests recompute it from the tables.
export function digest(entries) {
  const pairs = [];
  entries.forEach((cp, pointer) => { if (cp !== null && cp !== undefined) pairs.push([pointer, cp]); });
  return digestPairs(pairs);
}

export function digestPairs(pairs) {
  let h = 0xcbf29ce484222325n;
  const prime = 0x100000001b3n;
  const mask = (1n << 64n) - 1n;
  const feed = (v) => {
    for (let i = 0; i < 4; i++) {
      h ^= BigInt((v >>> (8 * i)) & 0xff);
      h = (h * prime) & mask;
    }
  };
  for (const [pointer, cp] of pairs) { feed(pointer); feed(cp); }
  return h.toString(16).padStart(16, '0');
}

// The polyfill's TextDecoder and TextEncoder (legacy encoders enabled),
// with its departures from the standard's text mended first. Each mend is
// listed here so the golden vectors say what they were made with.
const MENDS = [
  // Escape state: the standard sets the decoder state and the output state.
  ['iso2022jp_decoder_state = iso2022jp_decoder_state = state;',
   'iso2022jp_decoder_state = iso2022jp_decoder_output_state = state;'],
  // EUC-JP decoder: after a lead byte, only an ASCII byte that makes no code
  // point is read again, as in the other multi-byte decoders.
  ['if (!inRange(bite, 0xA1, 0xFE))\n          stream.prepend(bite);',
   'if (code_point === null && isASCIIByte(bite))\n          stream.prepend(bite);'],
  // EUC-KR decoder: an ASCII trail byte is read again whenever the code
  // point is null, not only when the pointer is.
  ['if (pointer === null && isASCIIByte(bite))',
   'if (code_point === null && isASCIIByte(bite))'],
  // Index Shift_JIS pointer: null for a code point not in the index, so the
  // encoder reports an error instead of writing bytes for pointer -1.
  ['return index_.indexOf(code_point);',
   'return indexPointerFor(code_point, index_);'],
];

export function loadPolyfill(pkg) {
  const file = join(pkg, 'lib', 'encoding.js');
  let source = readFileSync(file, 'utf8');
  for (const [from, to] of MENDS) {
    if (!source.includes(from)) throw new Error(`mend not applicable: ${from}`);
    source = source.replace(from, to);
  }
  writeFileSync(file, source);
  const require = createRequire(import.meta.url);
  const { TextDecoder, TextEncoder } = require(join(pkg, 'index.js'));
  return {
    decode(label, bytes, fatal) {
      return new TextDecoder(label, { fatal, ignoreBOM: true }).decode(Uint8Array.from(bytes));
    },
    encode(label, text) {
      return Array.from(new TextEncoder(label, { NONSTANDARD_allowLegacyEncoding: true }).encode(text));
    },
  };
}

// One golden line: "<op> <encoding> <input> <output>".
//   decode / decode-fatal: input bytes as hex ("-" when empty); output code
//   points as comma-separated hex ("-" when empty, "!" for a fatal error).
//   encode: input code points as comma-separated hex; output bytes as hex,
//   "!" when the polyfill's encoder refused.
export const hexBytes = (bytes) => bytes.length ? bytes.map((b) => b.toString(16).padStart(2, '0')).join('') : '-';
export const hexCodePoints = (text) => text.length ? Array.from(text, (c) => c.codePointAt(0).toString(16)).join(',') : '-';

export function decodeLine(poly, encoding, bytes, fatal) {
  let output;
  try {
    output = hexCodePoints(poly.decode(encoding, bytes, fatal));
  } catch (e) {
    if (!fatal) throw e;
    output = '!';
  }
  return `${fatal ? 'decode-fatal' : 'decode'} ${encoding} ${hexBytes(bytes)} ${output}`;
}

export function encodeLine(poly, encoding, codePoints) {
  let output;
  try {
    output = hexBytes(poly.encode(encoding, String.fromCodePoint(...codePoints)));
  } catch (e) {
    output = '!';
  }
  return `encode ${encoding} ${codePoints.map((c) => c.toString(16)).join(',')} ${output}`;
}
