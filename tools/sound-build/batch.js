'use strict';
// Many short ffmpeg jobs run as one process. Starting ffmpeg costs more than encoding or decoding
// a syllable (it loads a hundred libraries), and the build has thousands of clips to encode and
// decode, each once or twice: jobs queue up and go together, one ffmpeg per batch, as many batches
// at once as the build has jobs.

const fs = require('fs');
const { spawn } = require('child_process');

function ffmpeg(args) {
  return new Promise((resolve, reject) => {
    const child = spawn('ffmpeg', ['-y', '-hide_banner', '-loglevel', 'error', '-nostdin', ...args],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    child.stderr.on('data', (d) => { err += d; });
    child.on('error', reject);
    child.on('close', (code) => (code === 0 ? resolve() : reject(new Error(`ffmpeg failed (${code}): ${err.slice(-1500)}`))));
  });
}

// A queue that hands its jobs to `runBatch` (jobs -> results) up to `size` at a time, at most
// `concurrency` batches at once. A failed batch is retried job by job so that one bad input only
// fails its own job.
function batcher(runBatch, { size = 24, concurrency = 2, wait = 25 } = {}) {
  const queue = [];
  let running = 0;
  let timer = null;
  const dispatch = () => {
    timer = null;
    while (running < concurrency && queue.length) {
      const batch = queue.splice(0, size);
      running += 1;
      runBatch(batch.map((b) => b.job))
        .then((results) => batch.forEach((b, i) => b.resolve(results[i])), async () => {
          for (const b of batch) {
            try { b.resolve((await runBatch([b.job]))[0]); } catch (e) { b.reject(e); }
          }
        })
        .finally(() => { running -= 1; schedule(); });
    }
  };
  // A short wait lets the batch fill: the clips in flight reach this point within moments.
  const schedule = () => {
    if (!queue.length || running >= concurrency) return;
    if (queue.length >= size) { if (timer) clearTimeout(timer); dispatch(); return; }
    if (!timer) timer = setTimeout(dispatch, wait);
  };
  return (job) => new Promise((resolve, reject) => {
    queue.push({ job, resolve, reject });
    schedule();
  });
}

// Encodes jobs {input, filter, output}: each input file through its own filter chain to its output
// with the codec arguments `codec`.
function encoder(codec, options) {
  return batcher(async (jobs) => {
    const args = [];
    jobs.forEach((j) => args.push('-i', j.input));
    args.push('-filter_complex', jobs.map((j, i) => `[${i}:a]${j.filter}[o${i}]`).join(';'));
    jobs.forEach((j, i) => args.push('-map', `[o${i}]`, ...codec, j.output));
    await ffmpeg(args);
    return jobs.map(() => true);
  }, options);
}

// Decodes jobs {input, raw}: each input to mono signed 16-bit samples at `rate` in the file raw;
// the result is the samples' bytes (the file is removed).
function decoder(rate, options) {
  return batcher(async (jobs) => {
    const args = [];
    jobs.forEach((j) => args.push('-i', j.input));
    jobs.forEach((j, i) => args.push('-map', `${i}:a`, '-ac', '1', '-ar', String(rate), '-f', 's16le', j.raw));
    try {
      await ffmpeg(args);
      return jobs.map((j) => fs.readFileSync(j.raw));
    } finally {
      for (const j of jobs) fs.rmSync(j.raw, { force: true });
    }
  }, options);
}

module.exports = { batcher, encoder, decoder, ffmpeg };
