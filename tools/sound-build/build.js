#!/usr/bin/env node
'use strict';
// Builds the clip tree <build>/app/sound/{word,pinyin,dialogue,daily,other}/NAME.wma from the
// gcin-voice syllable recordings and the course content, driving sox and ffmpeg.
// Every clip is rebuilt only when the hash of its inputs and recipe changes (manifest in
// <build>/sound-cache); a run with nothing to do only hashes the sources.

const fs = require('fs');
const os = require('os');
const path = require('path');
const crypto = require('crypto');
const { spawn } = require('child_process');
const pinyin = require('./pinyin.js');
const speech = require('./speech.js');
const contour = require('./contour.js');
const audio = require('./audio.js');
const batch = require('./batch.js');

// Bump to rebuild everything (changes to a recipe's parameters are hashed on their own).
const RECIPE_VERSION = '2';

const RATE = 44100;
const LOUDNESS_TARGET = -20; // LUFS, measured on the clip looped to 3 s (short clips lack 400 ms blocks)
const LOUDNESS_TOLERANCE = 0.15; // LU, of the decoded clip
const LOUDNESS_TRIES = 4;
const LIMIT = 0.79; // -2 dBFS before encoding: WMA overshoots the peaks of short syllables by up to 1.5 dB
const PEAK_MAX = -1.2; // dBFS of the decoded clip: above it the clip is encoded again with a lower limit
const FADE_IN = 0.01;
const FADE_OUT = 0.02;
const LEAD_SILENCE = [0.03, 0.04]; // seconds of silence before the sound, least and most (pre-echo eats up to 30)
const TRIM = ['silence', '1', '0.005', '-58d', 'reverse', 'silence', '1', '0.005', '-58d', 'reverse'];
const WMA = ['-c:a', 'wmav2', '-b:a', '64k', '-ac', '1', '-ar', String(RATE)];

// Female recordings measured as nearly silent (peak -37 to -43 dBFS): use the male voice instead.
const FEMALE_SILENT = new Set(['ㄏㄡ2', 'ㄏㄡ3', 'ㄏㄡ4']);
const FEMALE_PITCH = 1300; // cents from the male to the female speaker (medians 145 and 308 Hz)
const CHILD_PITCH = 400; // cents up from the female voice, formants move with it

const BEND_TRIES = 5; // renderings of a bent syllable, each corrected by the last one's measured contour
const BEND_GOOD_ENOUGH = 2; // semitones summed over the 5 points of the contour
const CREAK_KEEP = 0.03; // seconds kept past the last tracked voiced frame
// What a bent syllable is given, in semitones above 100 Hz at 0, 1/4, 1/2, 3/4 and the end of its
// voiced part. Not the medians over all his recordings (contour.TYPICAL): Praat's track stops where
// his falls turn creaky, so those medians make fourth tones that end mid and second tones that
// barely rise, and a listener (or the tone practice, which learns his tones from his mā má mǎ mà)
// hears first tones. These follow his mā má mǎ mà instead. First: high and level. Second: from
// mid, a small dip, then up to high. Third: from mid down to the bottom of his voice. Fourth: from
// the top of his voice to near its bottom (lower still, overlap-add turns the end rough and it is
// heard as a jump back up). Light: low and nearly level.
const BEND_TARGET = {
  1: contour.TYPICAL[1],
  2: [2.5, 1.0, 0.7, 3.0, 7.0],
  3: [3.0, 1.5, -0.5, -3.0, -5.5],
  4: [9.5, 9.5, 7.5, 2.0, -3.0],
  0: [2.0, 1.5, 1.0, 0.5, 0.0],
};
// Seconds of voice a bent syllable is brought down to, where its source runs longer: his fourth tones
// are short (0.16 s of voice against 0.28-0.32 s for first and second tones, the usual sources), and
// a light vowel about as short as in his own light ba, de, ge and a. A fall is squeezed at most to
// 0.6 of its length, so that overlap-add does not garble it.
const BEND_SECONDS = { 4: 0.2, 0: 0.09 };
const BEND_SQUEEZE = { 4: 0.6, 0: 0 };
// His falls reach 65-85 Hz: the track that checks a rendering must reach below the usual 75 Hz.
const BEND_FLOOR = 60;

// Syllables with no recording in any tone (chuai, nen), or whose only other tones are too short and
// creaky to bend far (cuan4 to a first or second tone, zhuai3 to a fourth): the onset of one
// recording joined to the rest of another (times in seconds, read off the recordings' loudness
// envelopes and pitch tracks), then bent like the others.
const SPLICE = {
  chuai: { head: 'chu', headEnd: 0.10, tail: 'shuai', tailStart: 0.15 },
  nen: { head: 'na', headEnd: 0.04, tail: 'en', tailStart: 0.0 },
  cuan: { head: 'cuan', headEnd: 0.085, tail: 'wan', tailStart: 0.0, tones: [1, 2] },
  // wai4 ends in a long creak that a fall cannot be laid on: the fully voiced wai1 is bent instead.
  zhuai: { head: 'zhuai', headEnd: 0.05, tail: 'wai', tailStart: 0.0, tones: [4], tailTone: 1 },
};

// ---------------------------------------------------------------------------------------------

function usage() {
  console.error('usage: build.js <build-dir>');
  process.exit(2);
}

const asTool = require.main === module;
const buildDir = path.resolve((asTool && process.argv[2]) || (asTool ? usage() : '.'));
const root = path.resolve(__dirname, '..', '..');
const voiceDir = process.env.ZIXUE_VOICE_DIR || '/usr/share/gcin-voice/ogg';
const soundDir = path.join(buildDir, 'app', 'sound');
const cacheDir = path.join(buildDir, 'sound-cache');
const unitDir = path.join(cacheDir, 'units');
// Each build process keeps its temporary files apart: a second build must never remove the first's.
const tmpRoot = path.join(cacheDir, 'tmp');
const tmpDir = path.join(tmpRoot, String(process.pid));
const lockFile = path.join(cacheDir, 'lock');
// Every core: most of a job's time is spent in sox, ffmpeg or Praat, one process at a time.
const jobs = Math.max(1, Number(process.env.ZIXUE_SOUND_JOBS) || os.cpus().length);

function sha1(...parts) {
  const h = crypto.createHash('sha1');
  for (const p of parts) h.update(String(p)).update('\0');
  return h.digest('hex');
}

const fileHashes = new Map();
function fileHash(file) {
  if (!fileHashes.has(file)) fileHashes.set(file, sha1(fs.readFileSync(file)));
  return fileHashes.get(file);
}

// Everything a bent syllable depends on besides its source recording: its recipe (bendToTone below,
// its constants, the Praat scripts), not the rest of this file, whose changes need not make the
// slowest units again.
const BEND_RECIPE = sha1(bendToTone.toString(), BEND_TRIES, BEND_GOOD_ENOUGH, CREAK_KEEP, FADE_IN,
  JSON.stringify([BEND_TARGET, BEND_SECONDS, BEND_SQUEEZE]), BEND_FLOOR,
  ...['contour.js', 'pitch.praat', 'bend.praat'].map((f) => fileHash(path.join(__dirname, f))));

function run(cmd, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(cmd, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    child.on('error', reject);
    child.on('close', (code) => {
      if (code === 0) resolve({ out, err });
      else reject(new Error(`${cmd} ${args.join(' ')} failed (${code}):\n${err.slice(-2000)}`));
    });
  });
}

// Seconds of a mono WAV written by sox (16-bit units, 32-bit float joins).
function wavSeconds(file) {
  const fd = fs.openSync(file, 'r');
  const head = Buffer.alloc(128);
  fs.readSync(fd, head, 0, 128, 0);
  fs.closeSync(fd);
  const bytes = head.readUInt16LE(34) / 8 || 2;
  const data = head.indexOf('data');
  return Math.max(0, fs.statSync(file).size - (data > 0 ? data + 8 : 44)) / bytes / (head.readUInt32LE(24) || RATE);
}

// Integrated loudness (LUFS) of a WAV, looped to at least 3 s so that short clips are measured too.
function loudness(file) {
  const { samples, rate } = audio.readWav(file);
  return audio.loopedLoudness(samples, rate);
}

let tmpCounter = 0;
function tmp(ext = 'wav') {
  tmpCounter += 1;
  return path.join(tmpDir, `${process.pid}-${tmpCounter}.${ext}`);
}

function sox(...args) {
  return run('sox', ['-V1', '-R', ...args.flat()]);
}

// ---------------------------------------------------------------------------------------------
// Syllable units: one normalised, trimmed WAV per voice and toned syllable, the building blocks of
// every clip. Voice m is the male speaker, w the female one, k a child voice made from w.

function recording(syllable, tone, speaker) {
  const folder = pinyin.folderName(syllable, tone);
  if (folder === null) return null;
  if (speaker === 'w' && FEMALE_SILENT.has(folder)) return null;
  const file = path.join(voiceDir, folder, speaker === 'm' ? '3.ogg' : '5.ogg');
  return fs.existsSync(file) ? file : null;
}

// Moves the pitch of a syllable recorded in tone `from` onto the contour of `tone`: its own
// contour is measured, bent onto the target, the result measured again and the bends corrected
// (sox's pitch and bend land only roughly where asked); the closest rendering is kept.
async function bendToTone(src, out, from, tone) {
  const target = BEND_TARGET[tone];
  let measured = await contour.measure(src);
  // A creaky end past the tracked voice belongs to a low tone; bent to any other it turns into a
  // rattle, so it goes (faded out) unless the wanted tone is the third.
  if (measured && tone !== 3 && measured.end + CREAK_KEEP + 0.02 < wavSeconds(src)) {
    const cut = tmp();
    await sox(src, cut, 'trim', '0', (measured.end + CREAK_KEEP).toFixed(3), 'fade', 't', '0', '-0', '0.02');
    fs.renameSync(cut, src);
    measured = await contour.measure(src);
  }
  const own = measured ? measured.points : contour.TYPICAL[from];
  const length = wavSeconds(src);
  // Every syllable ends in its vowel or nasal, so the voiced part is taken to run to the end of the
  // recording even where the track loses a creaky end; if that leaves nothing voiced (a light tone
  // squeezed from creak), the measured part alone.
  const spans = measured
    ? [[Math.max(0, measured.start - 0.01), Math.max(measured.end + 0.01, length - 0.01)],
      [Math.max(0, measured.start - 0.01), measured.end + 0.01]]
    : [[0, length]];
  let span = spans.shift();
  let aim = target;
  let best = { error: Infinity, file: null };
  for (let i = 0; i < BEND_TRIES && best.error > BEND_GOOD_ENOUGH; i++) {
    // Light and fourth tones are short: the voiced part shrinks towards their length, the
    // consonants keep theirs.
    const factor = tone in BEND_SECONDS
      ? Math.min(1, Math.max(BEND_SQUEEZE[tone], BEND_SECONDS[tone] / Math.max(0.01, span[1] - span[0]))) : 1;
    const file = tmp();
    await contour.resynthesise(src, file, span, aim, factor);
    const got = await contour.measure(file, BEND_FLOOR);
    const error = got ? contour.distance(got.points, target) : Infinity;
    if (error < best.error || !best.file) {
      if (best.file) fs.rmSync(best.file, { force: true });
      best = { error, file };
    } else {
      fs.rmSync(file, { force: true });
    }
    if (!got) {
      if (!spans.length) break;
      span = spans.shift();
      continue;
    }
    // Corrections stay small: a misread frame (octave error) must not throw the contour off.
    aim = aim.map((x, k) => Math.min(target[k] + 3, Math.max(target[k] - 3, x + 0.8 * (target[k] - got.points[k]))));
  }
  fs.renameSync(best.file, out);
}

const units = new Map(); // name -> unit

// A unit: {name, file, key, how, kind ('real'|'derived'|'spliced'|'voiced'), make()}
function unit(voice, syllable, tone) {
  const name = `${voice}-${syllable.replace(/ü/g, 'v')}${tone}`;
  if (units.has(name)) return units.get(name);
  const u = planUnit(voice, syllable, tone, name);
  units.set(name, u);
  return u;
}

// Units are kept as made; their loudness is measured once and applied when a clip uses them.
function finishUnit(name, key, how, kind, produce, deps = []) {
  const file = path.join(unitDir, `${name}.wav`);
  return {
    name, file, key, how, kind, deps, lufs: NaN,
    async make() {
      const part = `${file}.part.wav`;
      await produce(part);
      this.lufs = loudness(part);
      fs.renameSync(part, file);
    },
  };
}

function planUnit(voice, syllable, tone, name) {
  if (voice === 'k') {
    const w = unit('w', syllable, tone);
    if (!w) return null;
    return finishUnit(name, sha1(RECIPE_VERSION, 'child', CHILD_PITCH, w.key), `${w.how}, child voice`,
      w.kind, (out) => sox(w.file, out, 'pitch', String(CHILD_PITCH)), [w]);
  }
  if (voice === 'w') {
    const src = recording(syllable, tone, 'w');
    if (src) {
      return finishUnit(name, sha1(RECIPE_VERSION, 'real', TRIM, fileHash(src)), 'female recording', 'real',
        (out) => sox(src, '-b', '16', out, TRIM));
    }
    const m = unit('m', syllable, tone);
    if (!m) return null;
    return finishUnit(name, sha1(RECIPE_VERSION, 'female', FEMALE_PITCH, m.key), `${m.how}, pitched up`,
      'derived', (out) => sox(m.file, out, 'pitch', String(FEMALE_PITCH)), [m]);
  }
  const src = recording(syllable, tone, 'm');
  if (src) {
    return finishUnit(name, sha1(RECIPE_VERSION, 'real', TRIM, fileHash(src)), 'male recording', 'real',
      (out) => sox(src, '-b', '16', out, TRIM));
  }
  const sp = SPLICE[syllable];
  if (sp && (!sp.tones || sp.tones.includes(tone))) {
    const headTone = [tone, 1, 2, 3, 4].find((t) => recording(sp.head, t, 'm'));
    const tailTone = [sp.tailTone, tone, 1, 2, 3, 4].find((t) => t !== undefined && recording(sp.tail, t, 'm'));
    if (headTone === undefined || tailTone === undefined) return null;
    const h = recording(sp.head, headTone, 'm');
    const t = recording(sp.tail, tailTone, 'm');
    // Like every syllable made without a recording, the join follows the tone's typical contour.
    return finishUnit(name, sha1(RECIPE_VERSION, 'splice', JSON.stringify(sp), fileHash(h), fileHash(t), tone,
      BEND_RECIPE), `onset of ${sp.head}${headTone} joined to ${sp.tail}${tailTone}`, 'spliced', async (out) => {
      const a = tmp();
      const b = tmp();
      const joined = tmp();
      await sox(h, '-b', '16', a, 'trim', '0', String(sp.headEnd), 'fade', 't', '0', '0', '0.008');
      await sox(t, '-b', '16', b, 'trim', String(sp.tailStart), 'fade', 't', '0.008', TRIM.slice(4));
      await sox(a, b, joined);
      await bendToTone(joined, out, tailTone, tone);
      for (const f of [a, b, joined]) fs.rmSync(f, { force: true });
    });
  }
  // Another tone of the same syllable: first and second tones are long and fully voiced (his third
  // and fourth run half as long and end in creak), so they come first, the nearest contour among
  // them; light tones only when there is nothing else.
  const rank = (t) => (t === 1 || t === 2 ? 0 : t === 0 ? 2 : 1);
  const from = [1, 2, 3, 4, 0].filter((t) => t !== tone && recording(syllable, t, 'm'))
    .sort((a, b) => rank(a) - rank(b)
      || contour.distance(contour.TYPICAL[a], contour.TYPICAL[tone]) - contour.distance(contour.TYPICAL[b], contour.TYPICAL[tone]))[0];
  if (from !== undefined) {
    const fsrc = recording(syllable, from, 'm');
    return finishUnit(name, sha1(RECIPE_VERSION, 'tone', BEND_RECIPE, TRIM, from, tone, fileHash(fsrc)),
      `tone ${from} recording bent to tone ${tone}`, 'derived', async (out) => {
        const trimmed = tmp();
        await sox(fsrc, '-b', '16', trimmed, TRIM);
        await bendToTone(trimmed, out, from, tone);
        fs.rmSync(trimmed, { force: true });
      });
  }
  return null;
}

// A unit straight from a recording folder (letter names of the initials, finals said alone).
function folderUnit(folder, skip = 0) {
  const name = `m-folder-${[...folder].map((c) => c.codePointAt(0).toString(16)).join('-')}-${skip}`;
  if (units.has(name)) return units.get(name);
  const src = path.join(voiceDir, folder, '3.ogg');
  if (!fs.existsSync(src)) return null;
  const u = finishUnit(name, sha1(RECIPE_VERSION, 'folder', TRIM, skip, fileHash(src)),
    skip ? `male recording ${folder} without its first ${skip * 1000} ms` : `male recording ${folder}`,
    skip ? 'derived' : 'real',
    (out) => sox(src, '-b', '16', out, skip ? ['trim', String(skip)] : [], TRIM));
  units.set(name, u);
  return u;
}

// ---------------------------------------------------------------------------------------------
// Clips

const clips = []; // {folder, name, key, how, kind, units, make()}

// ffmpeg's WMA decoder drops the first frame (2048 samples): that much extra silence goes in front
// so the clip still starts with its own padding when played. It rounds the end up to a whole frame,
// and the last frame decodes with noise (up to -39 dBFS) wherever it overlaps sound. So the sound
// must end before the last frame: the lead (30-40 ms) is chosen to bring the end of the sound as
// close to a frame boundary as it can, and the tail fills up to it plus one silent frame (46-83 ms).
const WMA_FRAME = 2048;
function padding(samples) {
  const least = Math.round(LEAD_SILENCE[0] * RATE);
  const most = Math.round(LEAD_SILENCE[1] * RATE);
  const toBoundary = (WMA_FRAME - ((least + samples) % WMA_FRAME)) % WMA_FRAME;
  const extra = Math.min(most - least, toBoundary);
  return [least + extra, toBoundary - extra + WMA_FRAME];
}

// Clips are encoded and decoded in batches, one ffmpeg for many (batch.js); many clips are in
// flight at once to fill them.
const CLIPS_IN_FLIGHT = 64;
const encode = batch.encoder([...WMA, '-f', 'asf'], { concurrency: jobs });
const decodeRaw = batch.decoder(RATE, { concurrency: jobs });

// Decoded samples of an encoded clip, as a listener's player gets them.
async function decode(file) {
  return audio.fromS16(await decodeRaw({ input: file, raw: tmp('raw') }));
}

// Normalise faded speech samples, pad and encode them. The encoder moves the loudness of short
// clips by up to 0.7 LU and their peaks by up to 2 dB, so the encoded clip is decoded and measured
// as a listener gets it (speech only, as measure.js does) and made again with the gain corrected
// until it lands on the target. A limiter keeps the loudest syllables off full scale; where the
// codec still overshoots, the limit comes down.
async function finishClip(samples, out) {
  let gain = LOUDNESS_TARGET - audio.loopedLoudness(samples);
  let limit = LIMIT;
  const [lead, tail] = padding(samples.length);
  const wav = tmp();
  audio.writeWav(wav, samples);
  const part = `${out}.part`;
  let result = null;
  try {
    for (let i = 0; i < LOUDNESS_TRIES; i++) {
      const fx = [`adelay=${WMA_FRAME + lead}S:all=1`, `apad=pad_len=${tail}`, `volume=${gain.toFixed(2)}dB`,
        `alimiter=limit=${limit.toFixed(4)}:level=false:latency=true`];
      await encode({ input: wav, filter: fx.join(','), output: part });
      const decoded = await decode(part);
      const lufs = audio.loopedLoudness(audio.speechPart(decoded));
      const peak = audio.peakDb(decoded);
      result = { lufs, peak, tries: i + 1 };
      const miss = LOUDNESS_TARGET - lufs;
      const over = peak - PEAK_MAX;
      if (!(Math.abs(miss) > LOUDNESS_TOLERANCE) && !(over > 0)) break;
      gain += miss;
      if (over > 0) limit *= 10 ** (-(over + 0.2) / 20);
    }
    fs.renameSync(part, out);
  } finally {
    fs.rmSync(wav, { force: true });
  }
  return result;
}

const CLIP_PARAMS = [RECIPE_VERSION, FADE_IN, FADE_OUT, LEAD_SILENCE, LOUDNESS_TARGET, LOUDNESS_TOLERANCE, LOUDNESS_TRIES, LIMIT,
  PEAK_MAX, WMA, WMA_FRAME, fileHash(path.join(__dirname, 'audio.js'))].join(' ');

function singleClip(folder, name, u, label) {
  clips.push({
    folder, name, how: label ? `${label}: ${u.how}` : u.how, kind: u.kind, units: [u],
    key: sha1(CLIP_PARAMS, 'single', u.key),
    async make(out) {
      const { samples } = audio.readWav(u.file);
      return finishClip(audio.fade(samples, FADE_IN, FADE_OUT), out);
    },
  });
}

// Sentence voice variants of a unit (made once, kept with the units).
const VOICE_RANGE = { m: [75, 250, 0], w: [150, 500, 13], k: [200, 700, 17] }; // Hz floor, ceiling; semitones above him
const LIGHT_RECIPE = sha1(...['contour.js', 'pitch.praat', 'light.praat'].map((f) => fileHash(path.join(__dirname, f))));

// A light syllable pitched for the tone before it (speech.LIGHT_AFTER); unchanged where Praat
// finds no voiced part to move.
function lightUnit(u, voice, after) {
  const name = `${u.name}-after${after}`;
  if (units.has(name)) return units.get(name);
  const [floor, ceiling, shift] = VOICE_RANGE[voice];
  const hz = speech.LIGHT_AFTER[after].map((st) => 100 * 2 ** ((st + shift) / 12));
  const v = finishUnit(name, sha1(RECIPE_VERSION, 'light', LIGHT_RECIPE, hz, u.key), `${u.how}, after tone ${after}`,
    u.kind, async (out) => {
      const c = await contour.measure(u.file, floor, ceiling);
      if (!c) { fs.copyFileSync(u.file, out); return; }
      await run('praat', ['--run', path.join(__dirname, 'light.praat'), path.resolve(u.file), path.resolve(out),
        String(floor * 0.8), String(ceiling * 1.2), Math.max(0, c.start - 0.01).toFixed(3),
        Math.min(wavSeconds(u.file), c.end + 0.01).toFixed(3), ...hz.map((f) => f.toFixed(1))]);
    }, [u]);
  units.set(name, v);
  return v;
}

// A unit brought to about `seconds` long (sox's tempo for speech: the pitch stays).
function tempoUnit(u, seconds) {
  const name = `${u.name}-${Math.round(seconds * 1000)}ms`;
  if (units.has(name)) return units.get(name);
  const v = finishUnit(name, sha1(RECIPE_VERSION, 'tempo', seconds, speech.TEMPO_RANGE, speech.QUIET_DB, u.key), u.how,
    u.kind, async (out) => {
      // The length that will be heard: the sound above the quiet level once at the common loudness.
      const g = 10 ** ((LOUDNESS_TARGET - u.lufs) / 20);
      const heard = audio.trimSilence(audio.readWav(u.file).samples.map((x) => x * g), speech.QUIET_DB).length / RATE;
      const [least, most] = speech.TEMPO_RANGE;
      const factor = Math.min(most, Math.max(least, heard / seconds));
      if (Math.abs(factor - 1) < 0.03) await sox(u.file, '-b', '16', out);
      else await sox(u.file, '-b', '16', out, 'tempo', '-s', factor.toFixed(3));
    }, [u]);
  units.set(name, v);
  return v;
}

// A clip that speaks a pinyin text by joining syllable units: each at the same loudness, its
// near-silent ends cut, overlapping the next within a phrase; pauses at punctuation.
function spokenClip(folder, name, voice, text, options = {}) {
  const plan = speech.plan(text, speech.known, options.chinese);
  if (plan.unknown.length) return { error: `${folder}/${name}: not pinyin: ${plan.unknown.join(' ')}` };
  const parts = [];
  for (const step of plan.steps) {
    if (step.pause) {
      if (step.pause > speech.SYLLABLE_GAP) parts.push({ pause: step.pause });
      continue;
    }
    let u = unit(voice, step.syllable, step.tone);
    if (!u) return { error: `${folder}/${name}: no voice for ${step.syllable}${step.tone}` };
    if (step.tone === 0 && step.after) u = lightUnit(u, voice, step.after);
    parts.push({ unit: tempoUnit(u, step.final ? speech.FINAL_SECONDS : speech.INSIDE_SECONDS) });
  }
  const used = parts.filter((p) => p.unit).map((p) => p.unit);
  if (!used.length) return { error: `${folder}/${name}: nothing to say in "${text}"` };
  const derived = used.filter((u) => u.kind !== 'real').length;
  clips.push({
    folder, name, units: used, voice, kind: derived ? 'joined, with derived syllables' : 'joined',
    how: `${used.length} syllables`,
    key: sha1(CLIP_PARAMS, 'spoken', JSON.stringify(parts.map((p) => (p.unit ? p.unit.key : p.pause))),
      options.maxSeconds || 0, speech.CROSSFADE, speech.LONGEST_CROSSFADE, speech.ONSET_FADE, speech.QUIET_DB),
    async make(out) {
      const quiet = 10 ** (speech.QUIET_DB / 20);
      const pieces = parts.map((p) => {
        if (!p.unit) return p;
        const g = 10 ** ((LOUDNESS_TARGET - p.unit.lufs) / 20);
        const x = audio.readWav(p.unit.file).samples.map((v) => v * g);
        return { samples: audio.trimBrokenEnd(audio.trimSilence(x, speech.QUIET_DB), speech.QUIET_DB) };
      });
      let { samples, phrases, joins } = audio.join(pieces, { overlap: speech.CROSSFADE, onset: speech.ONSET_FADE,
        quiet, longest: speech.LONGEST_CROSSFADE });
      // Names must stay short: sped up just enough to fit.
      if (options.maxSeconds && samples.length / RATE > options.maxSeconds) {
        const a = tmp();
        const b = tmp();
        try {
          audio.writeWav(a, samples);
          await sox(a, b, 'tempo', '-s', (samples.length / RATE / options.maxSeconds).toFixed(3));
          samples = audio.readWav(b).samples;
          phrases = [];
          joins = [];
        } finally {
          for (const f of [a, b]) fs.rmSync(f, { force: true });
        }
      }
      audio.fade(samples, FADE_IN, FADE_OUT);
      // Gaps where syllables join, on the level the clip will have once normalised.
      const level = quiet / 10 ** ((LOUDNESS_TARGET - audio.loopedLoudness(samples)) / 20);
      const gapMs = Math.max(0, ...joins.map((j) => audio.quietAcross(samples, j.start, j.end, level))) / RATE * 1000;
      const made = await finishClip(samples, out);
      return { ...made, gapMs, phrases: phrases.map((ph) => [ph.syllables, (ph.end - ph.start) / RATE]) };
    },
  });
  return {};
}

// ---------------------------------------------------------------------------------------------
// What the program plays

function readInventory() {
  const tool = path.join(buildDir, 'bin', 'syllables');
  if (!fs.existsSync(tool)) throw new Error(`${tool} is missing: build the code first`);
  return new Promise((resolve, reject) => {
    const child = spawn(tool, [], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.on('close', (code) => {
      if (code !== 0) return reject(new Error(`${tool} failed`));
      resolve(out.trim().split('\n').map((line) => {
        const [clip, marked, syllable, tone, letter, spelling] = line.split('\t');
        return { clip, marked, syllable, tone: Number(tone), letter, spelling };
      }));
    });
  });
}

// Spelling clips: the bare initials said by their letter names, the finals said alone.
const SPELLING = {
  b: 'ㄅ', p: 'ㄆ', m: 'ㄇ', f: 'ㄈ', d: 'ㄉ', t: 'ㄊ', n: 'ㄋ', l: 'ㄌ', g: 'ㄍ', k: 'ㄎ', h: 'ㄏ',
  j: 'ㄐ', q: 'ㄑ', x: 'ㄒ', zh: 'ㄓ', ch: 'ㄔ', sh: 'ㄕ', r: 'ㄖ', z: 'ㄗ', c: 'ㄘ', s: 'ㄙ',
  y: 'ㄧ', w: 'ㄨ',
  a: 'ㄚ', o: 'ㄛ', e: 'ㄜ', i: 'ㄧ', u: 'ㄨ', u1: 'ㄩ', ai: 'ㄞ', ui: 'ㄨㄟ', ao: 'ㄠ', ou: 'ㄡ',
  iu: 'ㄧㄡ', ie: 'ㄧㄝ', u1e: 'ㄩㄝ', er: 'ㄦ', an: 'ㄢ', en: 'ㄣ', in: 'ㄧㄣ', un: 'ㄨㄣ', u1n: 'ㄩㄣ',
  ang: 'ㄤ', eng: 'ㄥ', ing: 'ㄧㄥ',
};
// Finals with no recording of their own: a recorded syllable without its h. ei is hei1 less its
// first 50 ms (measured on the loudness envelope); ong is hong1 less its first 50 ms (Praat finds
// the voice from 51 ms). The folder ㄨㄥ would say weng, with its glide.
const SPELLING_DERIVED = { ei: ['ㄏㄟ', 0.05], ong: ['ㄏㄨㄥ', 0.05] };

function readNames() {
  const file = path.join(__dirname, 'names.tsv');
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'))
    .map((l) => { const [clip, text, py] = l.split('\t'); return { clip, text, pinyin: py }; });
}

// Sentence recordings named by the lesson content: first use of each clip, in unit order.
function readSentences(problems) {
  const dir = path.join(root, 'content', 'lessons');
  const found = new Map();
  if (!fs.existsSync(dir)) return found;
  const files = fs.readdirSync(dir).filter((f) => /^unit\d\d\.json$/.test(f)).sort();
  for (const f of files) {
    let data;
    try {
      data = JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8'));
    } catch (e) {
      problems.push(`${f}: ${e.message}`);
      continue;
    }
    const walk = (node) => {
      if (Array.isArray(node)) { node.forEach(walk); return; }
      if (!node || typeof node !== 'object') return;
      if (typeof node.clips === 'string' && typeof node.pinyin === 'string') {
        for (const clip of node.clips.split(';').map((c) => c.trim())) {
          if (/^[cmwk]\d{3}$/.test(clip) && !found.has(clip)) {
            found.set(clip, { pinyin: node.pinyin, chinese: node.chinese, where: f });
          }
        }
      }
      Object.values(node).forEach(walk);
    };
    walk(data);
  }
  return found;
}

// ---------------------------------------------------------------------------------------------

// What the build is doing, printed every few seconds on stdout (logs of CI and scripts/build have
// no terminal, and a quiet build of several minutes looks hung).
const progress = { label: null, done: 0, total: 0 };
const PROGRESS_SECONDS = 5;
function startProgress() {
  const timer = setInterval(() => {
    if (progress.label) console.log(`sound-build: ${progress.label} ${progress.done}/${progress.total}`);
  }, PROGRESS_SECONDS * 1000);
  timer.unref();
}

async function pool(items, fn, label, width = jobs) {
  let next = 0;
  let failed = null;
  const started = Date.now();
  Object.assign(progress, { label, done: 0, total: items.length });
  const worker = async () => {
    while (next < items.length && !failed) {
      const item = items[next++];
      try {
        await fn(item);
      } catch (e) {
        failed = failed || e;
      }
      progress.done += 1;
    }
  };
  await Promise.all(Array.from({ length: Math.min(width, items.length) }, worker));
  progress.label = null;
  if (failed) throw failed;
  if (items.length) console.log(`sound-build: ${label}: ${items.length} made in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

// One build at a time on a tree. build-data holds an flock on sound-cache/lock for the whole run
// (released by the kernel however the build ends); started on its own, build.js goes through it.
function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return e.code === 'EPERM';
  }
}

// Temporary folders of builds that are no longer running (a build killed half way).
function removeStaleTemporaries() {
  for (const d of fs.readdirSync(tmpRoot)) {
    const pid = Number(d);
    if (pid === process.pid || (Number.isInteger(pid) && pid > 0 && alive(pid))) continue;
    fs.rmSync(path.join(tmpRoot, d), { recursive: true, force: true });
  }
}

function loadManifest(file) {
  try { return JSON.parse(fs.readFileSync(file, 'utf8')); } catch { return {}; }
}

async function main() {
  const started = Date.now();
  for (const d of [soundDir, unitDir, tmpDir]) fs.mkdirSync(d, { recursive: true });
  removeStaleTemporaries();
  process.on('exit', () => fs.rmSync(tmpDir, { recursive: true, force: true }));
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => process.exit(1));
  startProgress();
  if (!fs.existsSync(voiceDir)) throw new Error(`${voiceDir} is missing: install gcin-voice (scripts/install-deps)`);

  const inventory = await readInventory();
  speech.setInventory(inventory);
  const problems = [];

  for (const row of inventory) {
    const u = unit('m', row.syllable, row.tone);
    if (!u) { problems.push(`word/${row.clip}: no recording for ${row.marked}`); continue; }
    singleClip('word', row.clip, u, row.marked);
  }
  for (const [name, folder] of Object.entries(SPELLING)) {
    const u = folderUnit(folder);
    if (!u) { problems.push(`pinyin/${name}: no recording ${folder}`); continue; }
    singleClip('pinyin', name, u);
  }
  for (const [name, [folder, skip]] of Object.entries(SPELLING_DERIVED)) {
    const u = folderUnit(folder, skip);
    if (!u) { problems.push(`pinyin/${name}: no recording ${folder}`); continue; }
    singleClip('pinyin', name, u);
  }
  for (const n of readNames()) {
    const r = spokenClip('other', n.clip, 'm', n.pinyin, { maxSeconds: 1.9 });
    if (r.error) problems.push(r.error);
  }
  // Content written by others must not stop the build: its faults are reported (and tested).
  const contentProblems = [];
  const sentences = readSentences(contentProblems);
  for (const [clip, s] of sentences) {
    const voice = clip[0] === 'c' ? 'm' : clip[0];
    const r = spokenClip(clip[0] === 'c' ? 'daily' : 'dialogue', clip, voice, s.pinyin, { chinese: s.chinese });
    if (r.error) contentProblems.push(`${r.error} (${s.where})`);
  }

  // Units first (several clips share one), then the clips.
  const unitManifestFile = path.join(cacheDir, 'units.json');
  const unitManifest = loadManifest(unitManifestFile);
  const neededUnits = [];
  const seen = new Set();
  const need = (u) => {
    if (seen.has(u)) return;
    seen.add(u);
    u.deps.forEach(need);
    neededUnits.push(u);
  };
  clips.forEach((c) => c.units.forEach(need));
  for (const u of neededUnits) {
    const m = unitManifest[u.name];
    if (m && m.key === u.key && fs.existsSync(u.file)) u.lufs = m.lufs;
  }
  const staleUnits = neededUnits.filter((u) => Number.isNaN(u.lufs));
  // A derived unit may read another unit (k from w, w from m): build in dependency order.
  const depth = (u) => (u.deps.length ? 1 + Math.max(...u.deps.map(depth)) : 0);
  const levels = [...new Set(staleUnits.map(depth))].sort((a, b) => a - b);
  for (const level of levels) {
    let made = 0;
    try {
      await pool(staleUnits.filter((u) => depth(u) === level), async (u) => {
        await u.make();
        unitManifest[u.name] = { key: u.key, lufs: u.lufs };
        if (++made % 100 === 0) fs.writeFileSync(unitManifestFile, JSON.stringify(unitManifest));
      }, `syllable units (level ${level})`);
    } finally {
      fs.writeFileSync(unitManifestFile, JSON.stringify(unitManifest));
    }
  }
  const clipManifestFile = path.join(cacheDir, 'clips.json');
  const clipManifest = loadManifest(clipManifestFile);
  const outFile = (c) => path.join(soundDir, c.folder, `${c.name}.wma`);
  for (const folder of speech.FOLDERS) fs.mkdirSync(path.join(soundDir, folder), { recursive: true });
  const stale = clips.filter((c) => !clipManifest[`${c.folder}/${c.name}`]
    || clipManifest[`${c.folder}/${c.name}`].key !== c.key || !fs.existsSync(outFile(c)));
  let sinceSave = 0;
  try {
    await pool(stale, async (c) => {
      const made = await c.make(outFile(c));
      clipManifest[`${c.folder}/${c.name}`] = { key: c.key, ...made };
      if (++sinceSave % 200 === 0) fs.writeFileSync(clipManifestFile, JSON.stringify(clipManifest));
    }, 'clips', CLIPS_IN_FLIGHT);
  } finally {
    fs.writeFileSync(clipManifestFile, JSON.stringify(clipManifest));
  }

  // Clips no longer defined (content removed) go away.
  const wanted = new Set(clips.map((c) => `${c.folder}/${c.name}.wma`));
  for (const folder of speech.FOLDERS) {
    for (const f of fs.readdirSync(path.join(soundDir, folder))) {
      if (!wanted.has(`${folder}/${f}`)) fs.rmSync(path.join(soundDir, folder, f), { force: true });
    }
  }

  writeReport([...problems, ...contentProblems], Date.now() - started, stale.length, inventory, clipManifest);
  const all = [...problems, ...contentProblems];
  if (all.length) console.error(all.map((p) => `sound-build: ${p}`).join('\n'));
  if (problems.length) process.exitCode = 1;
}

// Finals whose recording is a whole syllable beginning with a glide (ui is said wei): the syllable
// of the inventory that the folder records.
function glideFinals(inventory) {
  const said = {};
  for (const [name, folder] of Object.entries(SPELLING)) {
    if (pinyin.INITIALS[name] || name === 'y' || name === 'w' || folder.length < 2 || !/^[ㄧㄨㄩ]/.test(folder)) continue;
    const row = inventory.find((r) => pinyin.folderName(r.syllable, 1) === folder);
    said[name] = row ? row.syllable : folder;
  }
  return said;
}

function writeReport(problems, ms, built, inventory, manifest) {
  const report = { folders: {}, derived: [], glideFinals: glideFinals(inventory), missing: problems, seconds: ms / 1000, built };
  // Loudness and peak of every clip as decoded when it was made.
  const made = clips.map((c) => manifest[`${c.folder}/${c.name}`]).filter((m) => m && Number.isFinite(m.lufs));
  if (made.length) {
    const lufs = made.map((m) => m.lufs);
    report.loudness = { clips: made.length, least: Math.min(...lufs), most: Math.max(...lufs),
      highestPeak: Math.max(...made.map((m) => m.peak)) };
  }
  // The sentence voices: syllables a second inside phrases of two or more, and the longest silence
  // (below the quiet level) where two syllables of a phrase join.
  report.voices = {};
  for (const c of clips) {
    const m = manifest[`${c.folder}/${c.name}`];
    if (!m || !m.phrases || (c.folder !== 'daily' && c.folder !== 'dialogue')) continue;
    const v = report.voices[c.name[0]] || (report.voices[c.name[0]] = { clips: 0, syllables: 0, seconds: 0, longestGapMs: 0 });
    v.clips += 1;
    for (const [n, secs] of m.phrases) if (n >= 2) { v.syllables += n; v.seconds += secs; }
    v.longestGapMs = Math.max(v.longestGapMs, m.gapMs);
  }
  for (const v of Object.values(report.voices)) v.rate = v.seconds ? v.syllables / v.seconds : 0;
  for (const folder of speech.FOLDERS) report.folders[folder] = { clips: 0, real: 0, derived: 0 };
  for (const c of clips) {
    const f = report.folders[c.folder];
    f.clips += 1;
    if (c.kind === 'real' || c.kind === 'joined') f.real += 1;
    else {
      f.derived += 1;
      if (c.folder === 'word' || c.folder === 'pinyin') report.derived.push({ clip: `${c.folder}/${c.name}`, how: c.how });
    }
  }
  fs.writeFileSync(path.join(cacheDir, 'report.json'), JSON.stringify(report, null, 1));
  const lines = ['sound-build report (clips per folder: from recordings / with derived syllables)'];
  for (const [folder, f] of Object.entries(report.folders)) {
    lines.push(`  ${folder.padEnd(9)} ${String(f.clips).padStart(5)}  ${String(f.real).padStart(5)} / ${String(f.derived).padStart(3)}`);
  }
  lines.push(`  derived single syllables (${report.derived.length}):`);
  for (const d of report.derived) lines.push(`    ${d.clip}: ${d.how}`);
  lines.push(`  finals said as whole syllables with a glide: ${Object.entries(report.glideFinals)
    .map(([final, syllable]) => `${final} = ${syllable}`).join(', ')}`);
  if (report.loudness) {
    const l = report.loudness;
    lines.push(`  loudness of ${l.clips} clips: ${l.least.toFixed(2)} to ${l.most.toFixed(2)} LUFS, highest peak ${l.highestPeak.toFixed(2)} dBFS`);
  }
  for (const [voice, v] of Object.entries(report.voices)) {
    lines.push(`  voice ${voice}: ${v.clips} clips, ${v.rate.toFixed(2)} syllables a second inside phrases, longest silence at a join ${v.longestGapMs.toFixed(1)} ms`);
  }
  lines.push(`  missing: ${problems.length}`);
  lines.push(`  ${built} clips made, ${(ms / 1000).toFixed(1)} s`);
  const text = lines.join('\n');
  fs.writeFileSync(path.join(cacheDir, 'report.txt'), text + '\n');
  console.log(text);
}

module.exports = { bendToTone };

if (asTool && !process.env.ZIXUE_SOUND_LOCKED) {
  // Started on its own: through build-data, which takes the tree's lock.
  const child = spawn(path.join(__dirname, 'build-data'), [buildDir], { stdio: 'inherit' });
  child.on('close', (code, signal) => process.exit(signal ? 1 : code));
} else if (asTool) {
  main().catch((e) => {
    console.error(`sound-build: ${e.message}`);
    process.exit(1);
  });
}
