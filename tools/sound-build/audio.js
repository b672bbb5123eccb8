'use strict';
// Signal work done in-process: reading and writing mono WAV files, integrated loudness (EBU R128,
// as ffmpeg's ebur128 filter measures it), trimming silence, fades and joins. Spawning sox or
// ffmpeg for each of these cost more than the work itself, thousands of times per build.

const fs = require('fs');

const RATE = 44100;

// Mono samples (-1..1) of a 16-bit or 32-bit float PCM WAV.
function readWav(file) {
  const buf = fs.readFileSync(file);
  if (buf.toString('ascii', 0, 4) !== 'RIFF' || buf.toString('ascii', 8, 12) !== 'WAVE') {
    throw new Error(`${file}: not a WAV file`);
  }
  let pos = 12;
  let format = null;
  while (pos + 8 <= buf.length) {
    const id = buf.toString('ascii', pos, pos + 4);
    const size = buf.readUInt32LE(pos + 4);
    const body = pos + 8;
    if (id === 'fmt ') {
      let code = buf.readUInt16LE(body);
      if (code === 0xfffe) code = buf.readUInt16LE(body + 24); // extensible: the sub-format's code
      format = { code, channels: buf.readUInt16LE(body + 2), rate: buf.readUInt32LE(body + 4), bits: buf.readUInt16LE(body + 14) };
    } else if (id === 'data') {
      if (!format) throw new Error(`${file}: data before format`);
      const end = Math.min(buf.length, body + (size === 0xffffffff || size === 0 ? buf.length : size));
      const width = format.bits / 8;
      const frames = Math.floor((end - body) / width / format.channels);
      const out = new Float32Array(frames);
      for (let i = 0; i < frames; i++) {
        const at = body + i * width * format.channels; // first channel
        if (format.code === 3 && format.bits === 32) out[i] = buf.readFloatLE(at);
        else if (format.code === 1 && format.bits === 16) out[i] = buf.readInt16LE(at) / 32768;
        else if (format.code === 1 && format.bits === 24) out[i] = buf.readIntLE(at, 3) / 8388608;
        else throw new Error(`${file}: unsupported WAV format ${format.code}/${format.bits}`);
      }
      return { samples: out, rate: format.rate };
    }
    pos = body + size + (size & 1);
  }
  throw new Error(`${file}: no data`);
}

// A 32-bit float WAV (no clipping of loud joins before the limiter).
function writeWav(file, samples, rate = RATE) {
  const head = Buffer.alloc(44);
  head.write('RIFF', 0, 'ascii');
  head.writeUInt32LE(36 + samples.length * 4, 4);
  head.write('WAVEfmt ', 8, 'ascii');
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(3, 20);
  head.writeUInt16LE(1, 22);
  head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(rate * 4, 28);
  head.writeUInt16LE(4, 32);
  head.writeUInt16LE(32, 34);
  head.write('data', 36, 'ascii');
  head.writeUInt32LE(samples.length * 4, 40);
  const body = Buffer.from(Float32Array.from(samples).buffer);
  fs.writeFileSync(file, Buffer.concat([head, body]));
}

// Signed 16-bit little-endian mono PCM (ffmpeg's s16le output) to samples.
function fromS16(buf) {
  const out = new Float32Array(buf.length >> 1);
  for (let i = 0; i < out.length; i++) out[i] = buf.readInt16LE(2 * i) / 32768;
  return out;
}

// The two K-weighting filters of ITU-R BS.1770 for any sample rate (the coefficients derived from
// their analogue prototypes, as libebur128 does).
function kWeighting(rate) {
  let f0 = 1681.974450955533;
  const G = 3.999843853973347;
  let Q = 0.7071752369554196;
  let K = Math.tan(Math.PI * f0 / rate);
  const Vh = 10 ** (G / 20);
  const Vb = Vh ** 0.4996667741545416;
  let a0 = 1 + K / Q + K * K;
  const shelf = {
    b: [(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0],
    a: [2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0],
  };
  f0 = 38.13547087602444;
  Q = 0.5003270373238773;
  K = Math.tan(Math.PI * f0 / rate);
  a0 = 1 + K / Q + K * K;
  const highPass = { b: [1, -2, 1], a: [2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0] };
  return [shelf, highPass];
}

// Integrated loudness (LUFS) of `samples` played `copies` times in a row: 400 ms blocks every
// 100 ms, gated at -70 LUFS and 10 LU below the mean of the blocks above that.
function integratedLoudness(samples, rate = RATE, copies = 1) {
  const filters = kWeighting(rate);
  const total = samples.length * copies;
  const squared = new Float64Array(total);
  const state = filters.map(() => [0, 0, 0, 0]);
  for (let n = 0; n < total; n++) {
    let x = samples[n % samples.length];
    for (let f = 0; f < filters.length; f++) {
      const { b, a } = filters[f];
      const s = state[f];
      const y = b[0] * x + b[1] * s[0] + b[2] * s[1] - a[0] * s[2] - a[1] * s[3];
      s[1] = s[0]; s[0] = x; s[3] = s[2]; s[2] = y;
      x = y;
    }
    squared[n] = x * x;
  }
  const block = Math.round(0.4 * rate);
  const step = Math.round(0.1 * rate);
  // Running sums of 100 ms steps make each block the sum of four.
  const steps = Math.floor(total / step);
  const stepEnergy = new Float64Array(steps);
  for (let i = 0; i < steps; i++) {
    let sum = 0;
    for (let n = i * step; n < (i + 1) * step; n++) sum += squared[n];
    stepEnergy[i] = sum;
  }
  const energies = [];
  const per = block / step;
  for (let i = 0; i + per <= steps; i++) {
    let sum = 0;
    for (let k = 0; k < per; k++) sum += stepEnergy[i + k];
    energies.push(sum / block);
  }
  const lufs = (e) => -0.691 + 10 * Math.log10(e);
  const mean = (list) => list.reduce((s, e) => s + e, 0) / list.length;
  const absolute = energies.filter((e) => lufs(e) > -70);
  if (!absolute.length) return -Infinity;
  const threshold = lufs(mean(absolute)) - 10;
  const relative = absolute.filter((e) => lufs(e) > threshold);
  return lufs(mean(relative));
}

// Loudness as the build measures it: the sound looped to at least 3 s, so that short clips have
// 400 ms blocks too.
function loopedLoudness(samples, rate = RATE) {
  const seconds = samples.length / rate;
  const copies = Math.max(1, Math.ceil(3 / Math.max(seconds, 0.05)));
  return integratedLoudness(samples, rate, copies);
}

// The part between the first and the last sample above `db` dBFS.
function trimSilence(samples, db = -60) {
  const level = 10 ** (db / 20);
  let first = 0;
  while (first < samples.length && Math.abs(samples[first]) <= level) first += 1;
  let last = samples.length - 1;
  while (last > first && Math.abs(samples[last]) <= level) last -= 1;
  return samples.subarray(first, last + 1);
}

// A syllable's fading end that breaks up (quiet stretches of `gap` seconds or more among blips
// above `db`, within its last `within` seconds) is cut at the first such stretch: joined to the
// next syllable it would be heard as a gap.
function trimBrokenEnd(samples, db = -40, gap = 0.006, within = 0.08, rate = RATE) {
  const level = 10 ** (db / 20);
  const from = Math.max(Math.floor(samples.length / 2), samples.length - Math.round(within * rate));
  const least = Math.round(gap * rate);
  let run = 0;
  for (let i = from; i < samples.length; i++) {
    if (Math.abs(samples[i]) <= level) {
      run += 1;
      if (run >= least) return trimSilence(samples.subarray(0, i - run + 1), db);
    } else run = 0;
  }
  return samples;
}

// The speech of a decoded clip as measure.js cuts it with ffmpeg's silenceremove (threshold -60 dB,
// "peak" detection, which in this ffmpeg is the mean absolute value over a 20 ms window): from the
// first sample whose window reaches above the threshold to the last one seen from the end.
function speechPart(samples, rate = RATE, db = -60) {
  const level = 10 ** (db / 20);
  const w = Math.round(0.02 * rate);
  const edge = (at, dir) => {
    let sum = 0;
    const n = samples.length;
    for (let k = 0; k < n; k++) {
      const i = dir > 0 ? k : n - 1 - k;
      sum += Math.abs(samples[i]);
      if (k >= w) sum -= Math.abs(samples[dir > 0 ? k - w : n - 1 - (k - w)]);
      if (sum / w > level) return i;
    }
    return at;
  };
  const first = edge(samples.length, 1);
  if (first >= samples.length) return samples.subarray(0, 0);
  const last = edge(first, -1);
  return samples.subarray(first, Math.max(first, last) + 1);
}

function peakDb(samples) {
  let peak = 0;
  for (const x of samples) peak = Math.max(peak, Math.abs(x));
  return 20 * Math.log10(peak || 1e-10);
}

// Linear fades in and out (seconds), in place.
function fade(samples, inSeconds, outSeconds, rate = RATE) {
  const a = Math.min(samples.length, Math.round(inSeconds * rate));
  for (let i = 0; i < a; i++) samples[i] *= i / a;
  const b = Math.min(samples.length, Math.round(outSeconds * rate));
  for (let i = 0; i < b; i++) samples[samples.length - 1 - i] *= i / b;
  return samples;
}

// Syllables (sample arrays) and pauses ({pause: seconds}) in a row. Syllables with no pause between
// them overlap by `overlap` seconds: the earlier fades out across the overlap while the later fades in
// over its first `onset` seconds, so a burst keeps its edge and no gap opens. Returns the samples and
// where each phrase (syllables between pauses) and each join (the overlap) lie, in samples.
//
// A syllable that opens with a burst and then a quiet stretch (the female speaker's aspiration and
// her f are mostly below -40 dBFS) would open a gap at the join: the earlier syllable then fades
// out across that stretch too (up to `longest` seconds), as the voice carries on into a consonant.
function join(parts, { overlap, onset, quiet = 0, longest = overlap, rate = RATE }) {
  const on = Math.round(onset * rate);
  const quietOpening = (x) => {
    if (!quiet) return 0;
    const look = Math.min(x.length, Math.round(longest * rate));
    const least = Math.round(0.005 * rate);
    let end = 0;
    let run = 0;
    for (let i = 0; i < look; i++) {
      if (Math.abs(x[i]) <= quiet) { run += 1; if (run >= least) end = i + 1; } else run = 0;
    }
    return end;
  };
  const placed = [];
  let at = 0;
  let prevSyllable = false;
  for (const p of parts) {
    if (p.pause !== undefined) {
      at += Math.round(p.pause * rate);
      prevSyllable = false;
      continue;
    }
    const ov = Math.max(Math.round(overlap * rate), Math.min(Math.round(longest * rate), quietOpening(p.samples) + on));
    const prevLength = placed.length ? placed[placed.length - 1].samples.length : 0;
    const start = prevSyllable ? Math.max(0, at - Math.min(ov, Math.floor(p.samples.length / 2), Math.floor(prevLength / 2))) : at;
    placed.push({ start, samples: p.samples, joined: prevSyllable });
    at = start + p.samples.length;
    prevSyllable = true;
  }
  const out = new Float32Array(at);
  const phrases = [];
  const joins = [];
  placed.forEach((x, i) => {
    const next = placed[i + 1];
    const n = x.samples.length;
    // The fade-out runs over the part the next syllable overlaps.
    const fadeOut = next && next.joined ? x.start + n - next.start : 0;
    const fadeIn = x.joined ? Math.min(on, n) : 0;
    for (let k = 0; k < n; k++) {
      let g = 1;
      if (k < fadeIn) g *= (k + 1) / (fadeIn + 1);
      if (fadeOut > 0 && k >= n - fadeOut) g *= (n - k) / (fadeOut + 1);
      out[x.start + k] += x.samples[k] * g;
    }
    if (!x.joined) phrases.push({ start: x.start, end: x.start + n, syllables: 1 });
    else {
      joins.push({ start: x.start, end: placed[i - 1].start + placed[i - 1].samples.length });
      const ph = phrases[phrases.length - 1];
      ph.end = x.start + n;
      ph.syllables += 1;
    }
  });
  return { samples: out, phrases, joins };
}

// The longest run (samples) of `samples[from..to)` whose magnitude stays at or below `level`.
function longestQuiet(samples, from, to, level) {
  let longest = 0;
  let run = 0;
  for (let i = from; i < to; i++) {
    if (Math.abs(samples[i]) <= level) { run += 1; if (run > longest) longest = run; } else run = 0;
  }
  return longest;
}

// The longest run (samples) at or below `level` that reaches into samples[from..to) (a join): quiet
// within a syllable, such as the closure of a stop, is the syllable's own.
function quietAcross(samples, from, to, level) {
  let a = Math.max(0, from);
  while (a > 0 && Math.abs(samples[a - 1]) <= level) a -= 1;
  let b = Math.min(samples.length, Math.max(to, a));
  while (b < samples.length && Math.abs(samples[b]) <= level) b += 1;
  return longestQuiet(samples, a, b, level);
}

module.exports = { join, longestQuiet, quietAcross, trimBrokenEnd,  RATE, readWav, writeWav, fromS16, integratedLoudness, loopedLoudness, trimSilence, speechPart, peakDb, fade };
