'use strict';
// Pitch contours of the male speaker: measuring a syllable's contour (Praat's pitch track), the
// typical contour of each tone, and the sox effects that move one contour onto another.
// Pitch is in semitones above 100 Hz throughout.

const path = require('path');
const { execFile } = require('child_process');

// Medians over his 1,141 recordings of the 5-point contour below, by tone (light tone: his ma
// light, the 7 light recordings being too few and too short to give a median).
const TYPICAL = {
  1: [7.9, 6.6, 6.3, 6.4, 6.4],
  2: [4.3, 2.4, 2.2, 4.1, 5.9],
  3: [4.1, 3.2, 1.2, -0.7, -2.9],
  4: [10.9, 10.0, 7.5, 3.4, 1.8],
  0: [3.9, 2.9, 1.3, -0.7, -1.8],
};
const POINTS = [0, 0.25, 0.5, 0.75, 1];
// Voiced frames closer than this belong to one syllable (creaky stretches of third and fourth
// tones lose the track for up to 70 ms).
const MAX_GAP = 0.12;
// A jump of more than this between neighbouring frames is the tracker halving or doubling (his
// fastest falls move 2 semitones in 10 ms): the stretch ends there.
const MAX_JUMP = 6;
// Voiced length of a light tone: his few light recordings run 0.05-0.2 s, his full tones 0.2-0.35 s.
const LIGHT_SECONDS = 0.12;
const LIGHT_MAX_SECONDS = 0.2;

const semitones = (hz) => 12 * Math.log2(hz / 100);

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
}

function run(cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(cmd, args, { maxBuffer: 16 << 20 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${cmd} ${args.join(' ')}: ${stderr || error.message}`));
      else resolve(stdout);
    });
  });
}

async function praatTrack(file, floor = 75, ceiling = 250) {
  const out = await run('praat', ['--run', path.join(__dirname, 'pitch.praat'), path.resolve(file), String(floor),
    String(ceiling)]);
  return out.trim().split('\n').filter(Boolean).map((l) => l.trim().split(/\s+/).map(Number));
}

// The syllable's contour from a track of [seconds, Hz]: its longest voiced stretch (gaps up to
// MAX_GAP joined, split at octave jumps), the median pitch around each of POINTS, and where that stretch lies.
function contourOf(track) {
  let best = [];
  let run = [];
  for (const frame of track) {
    const last = run[run.length - 1];
    if (last && (frame[0] - last[0] > MAX_GAP || Math.abs(semitones(frame[1] / last[1] * 100)) > MAX_JUMP)) {
      if (run.length > best.length) best = run;
      run = [];
    }
    run.push(frame);
  }
  if (run.length > best.length) best = run;
  const n = best.length;
  if (n < 4) return null;
  const st = best.map(([, hz]) => semitones(hz));
  const points = POINTS.map((x) => {
    const a = Math.max(0, Math.round((x - 0.1) * (n - 1)));
    const b = Math.min(n, Math.round((x + 0.1) * (n - 1)) + 1);
    return median(st.slice(a, Math.max(b, a + 1)));
  });
  return { points, start: best[0][0], end: best[n - 1][0], seconds: best[n - 1][0] - best[0][0] };
}

async function measure(file, floor, ceiling) {
  return contourOf(await praatTrack(file, floor, ceiling));
}

function distance(a, b) {
  return a.reduce((sum, x, i) => sum + Math.abs(x - b[i]), 0);
}

// The full tone whose typical contour is nearest. On his own recordings this names the recorded
// tone for 86-94 % of syllables (creak and voiceless stretches blur the rest).
function nearestTone(points) {
  return [1, 2, 3, 4].reduce((best, t) => (distance(points, TYPICAL[t]) < distance(points, TYPICAL[best]) ? t : best), 1);
}

// Whether a measured contour says `tone`: a full tone nearest its own typical contour, a light
// tone short and below his first-tone level.
function saysTone(c, tone) {
  if (!c) return false;
  if (tone === 0) return c.seconds <= LIGHT_MAX_SECONDS && median(c.points) < TYPICAL[1][2];
  return nearestTone(c.points) === tone;
}

// Writes `out`: `file` with its voiced part (span, seconds) following `points` and its length
// scaled by `factor`.
async function resynthesise(file, out, span, points, factor = 1) {
  await run('praat', ['--run', path.join(__dirname, 'bend.praat'), path.resolve(file), path.resolve(out),
    ...span.map((t) => t.toFixed(3)), ...points.map((p) => p.toFixed(2)), factor.toFixed(3)]);
}

module.exports = {
  TYPICAL, POINTS, LIGHT_SECONDS, LIGHT_MAX_SECONDS, semitones, praatTrack, contourOf, measure, distance, nearestTone,
  saysTone, resynthesise,
};
