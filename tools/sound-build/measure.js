#!/usr/bin/env node
'use strict';
// Listening by measurement: length, loudness and pitch of clips.
// usage: measure.js [--female|--child] FILE.wma...   prints seconds, LUFS (of the speech), peak dBFS,
// the pitch contour (Hz at 0, 1/4, 1/2, 3/4 and the end of the voiced part) and the nearest tone.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');
const contour = require('./contour.js');

function run(cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(cmd, args, { maxBuffer: 64 << 20 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${cmd} ${args.join(' ')}: ${stderr || error.message}`));
      else resolve({ out: stdout, err: stderr });
    });
  });
}

async function seconds(file) {
  const { out } = await run('ffprobe', ['-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0', file]);
  return Number(out.trim());
}

// Integrated loudness, the clip looped to at least 3 s (as the build measures it), and true peak.
async function loudness(file, length) {
  const secs = length || (await seconds(file));
  const loops = Math.max(0, Math.ceil(3 / Math.max(secs, 0.05)) - 1);
  const { err } = await run('ffmpeg', ['-hide_banner', '-nostats', '-stream_loop', String(loops), '-i', file,
    '-af', 'ebur128=framelog=verbose:peak=sample', '-f', 'null', '-']);
  const summary = err.slice(err.lastIndexOf('Summary'));
  const i = /I:\s+(-?[\d.]+) LUFS/.exec(summary);
  const p = /Peak:\s+(-?[\d.inf]+) dBFS/.exec(summary);
  return { lufs: i ? Number(i[1]) : NaN, peak: p ? Number(p[1]) : NaN };
}

// Loudness of the speech itself: the clip decoded with the silence at both ends removed (as the
// build normalises it), looped as above.
async function speechLoudness(file) {
  const wav = path.join(os.tmpdir(), `measure-${process.pid}-${Math.random().toString(36).slice(2)}.wav`);
  try {
    const trim = 'silenceremove=start_periods=1:start_threshold=-60dB:detection=peak';
    await run('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y', '-i', file, '-af',
      `${trim},areverse,${trim},areverse`, '-ac', '1', '-ar', '44100', '-c:a', 'pcm_s16le', '-bitexact', wav]);
    return await loudness(wav, Math.max(0, fs.statSync(wav).size - 44) / 2 / 44100);
  } finally {
    fs.rmSync(wav, { force: true });
  }
}

// Milliseconds of silence (below -50 dBFS) before and after the sound, as decoded.
async function silentEnds(file, threshold = -40) {
  const { out } = await new Promise((resolve, reject) => {
    execFile('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-i', file, '-ac', '1', '-ar', '44100', '-f', 's16le', '-'],
      { encoding: 'buffer', maxBuffer: 256 << 20 }, (error, stdout, stderr) => {
        if (error) reject(new Error(`ffmpeg ${file}: ${stderr}`));
        else resolve({ out: stdout });
      });
  });
  const n = out.length >> 1;
  const loud = (i) => Math.abs(out.readInt16LE(2 * i)) > 32768 * 10 ** (threshold / 20);
  let first = 0;
  while (first < n && !loud(first)) first += 1;
  let last = n - 1;
  while (last > first && !loud(last)) last -= 1;
  return { lead: (first / 44.1), tail: ((n - 1 - last) / 44.1) };
}

// Pitch contour with Praat: Hz at 0, 1/4, 1/2, 3/4 and the end of the voiced part, and the tone it
// is nearest. The range suits the voice: male 75-250 Hz, female 150-500, child 200-700.
async function pitch(file, floor = 75, ceiling = 250) {
  const wav = path.join(os.tmpdir(), `measure-${process.pid}-${Math.random().toString(36).slice(2)}.wav`);
  try {
    await run('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y', '-i', file, '-ac', '1', wav]);
    const c = await contour.measure(wav, floor, ceiling);
    if (!c) return { hz: [], tone: NaN, seconds: 0 };
    return { hz: c.points.map((st) => Math.round(100 * 2 ** (st / 12))), tone: contour.nearestTone(c.points), seconds: c.seconds };
  } finally {
    fs.rmSync(wav, { force: true });
  }
}

module.exports = { seconds, loudness, speechLoudness, silentEnds, pitch, run };

if (require.main === module) {
  (async () => {
    console.log('file\tseconds\tsilence ms\tLUFS\tpeak dBFS\tvoiced s\tpitch contour Hz\tnearest tone');
    let range = [75, 250];
    for (const file of process.argv.slice(2)) {
      if (file === '--female') { range = [150, 500]; continue; }
      if (file === '--child') { range = [200, 700]; continue; }
      const s = await seconds(file);
      const l = await speechLoudness(file);
      const e = await silentEnds(file);
      const p = await pitch(file, ...range);
      console.log(`${path.basename(file)}\t${s.toFixed(3)}\t${Math.round(e.lead)}+${Math.round(e.tail)}\t${l.lufs.toFixed(1)}\t${l.peak.toFixed(1)}\t${p.seconds.toFixed(2)}\t${p.hz.join(' / ')}\t${p.tone}`);
    }
  })().catch((e) => { console.error(e.message); process.exit(1); });
}
