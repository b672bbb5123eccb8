'use strict';
// The built clip tree: every clip the program can play exists, nothing else; every clip decodes,
// has a sensible length and the common loudness; every syllable made without a recording says its
// tone when its pitch is measured, and the tone practice hears that tone in it.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawn } = require('child_process');

const source = process.env.ZIXUE_SOURCE_DIR || path.resolve(__dirname, '../../..');
const build = process.env.ZIXUE_BUILD_DIR || path.join(source, 'build');
const sound = path.join(build, 'app', 'sound');
const voiceDir = process.env.ZIXUE_VOICE_DIR || '/usr/share/gcin-voice/ogg';
const pinyin = require(path.join(source, 'tools/sound-build/pinyin.js'));
const measure = require(path.join(source, 'tools/sound-build/measure.js'));
const contour = require(path.join(source, 'tools/sound-build/contour.js'));
const audio = require(path.join(source, 'tools/sound-build/audio.js'));

const LOUDNESS_TARGET = -20;
const inventory = execFileSync(path.join(build, 'bin', 'syllables'), { encoding: 'utf8' })
  .trim().split('\n').map((l) => {
    const [clip, marked, syllable, tone] = l.split('\t');
    return { clip, marked, syllable, tone: Number(tone) };
  });
const range = (prefix, from, to, width) => Array.from({ length: to - from + 1 },
  (_, i) => prefix + String(from + i).padStart(width, '0'));

// Clip names that the content files name, by folder.
function contentClips() {
  const found = { daily: new Set(), dialogue: new Set(), other: new Set(), word: new Set() };
  const walk = (node) => {
    if (Array.isArray(node)) { node.forEach(walk); return; }
    if (!node || typeof node !== 'object') return;
    for (const field of ['clips', 'clip']) {
      if (typeof node[field] !== 'string') continue;
      for (const c of node[field].split(';')) {
        if (/^c\d{3}$/.test(c)) found.daily.add(c);
        else if (/^[mwk]\d{3}$/.test(c)) found.dialogue.add(c);
        else if (/^b\d{2,3}$/.test(c)) found.other.add(c);
        else if (/^p\d{4}$/.test(c)) found.word.add(c);
      }
    }
    Object.values(node).forEach(walk);
  };
  for (const dir of ['lessons', 'reference']) {
    const d = path.join(source, 'content', dir);
    if (!fs.existsSync(d)) continue;
    for (const f of fs.readdirSync(d).filter((n) => n.endsWith('.json'))) {
      walk(JSON.parse(fs.readFileSync(path.join(d, f), 'utf8')));
    }
  }
  return found;
}

function listed(folder) {
  return fs.readdirSync(path.join(sound, folder)).map((f) => f.replace(/\.wma$/, '')).sort();
}

const PINYIN_CLIPS = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q',
  'r', 's', 't', 'u', 'w', 'x', 'y', 'z', 'ai', 'an', 'ao', 'ch', 'ei', 'en', 'er', 'ie', 'in', 'iu', 'ou',
  'sh', 'u1', 'ui', 'un', 'zh', 'ang', 'eng', 'ing', 'ong', 'u1e', 'u1n'];

test('each folder holds exactly the clips the program can play', () => {
  const content = contentClips();
  assert.deepEqual(listed('word'), range('p', 1, 1210, 4));
  assert.deepEqual(listed('pinyin'), [...PINYIN_CLIPS].sort());
  assert.equal(PINYIN_CLIPS.length, 47);
  const other = [...range('b', 1, 4, 2), ...range('b', 9, 41, 2), ...range('b', 1, 169, 3)];
  assert.deepEqual(listed('other'), other.sort());
  for (const c of content.other) assert.ok(other.includes(c), `content names ${c}`);
  assert.deepEqual(listed('daily'), [...content.daily].sort());
  assert.deepEqual(listed('dialogue'), [...content.dialogue].sort());
});

test('stroke and component clips say the names the reference tabs show', () => {
  const names = new Map(fs.readFileSync(path.join(source, 'tools/sound-build/names.tsv'), 'utf8')
    .split('\n').filter((l) => l && !l.startsWith('#')).map((l) => l.split('\t')).map(([c, n]) => [c, n]));
  for (const [file, list] of [['strokes.json', 'strokes'], ['components.json', 'components']]) {
    const f = path.join(source, 'content', 'reference', file);
    if (!fs.existsSync(f)) continue;
    for (const row of JSON.parse(fs.readFileSync(f, 'utf8'))[list]) {
      if (row.clip === 'b04') continue; // 提(仰点) and 提(挑) share the clip of 提
      assert.equal(names.get(row.clip), row.name, row.clip);
    }
  }
});

test('the report lists every derived syllable and no missing clip', () => {
  const report = JSON.parse(fs.readFileSync(path.join(build, 'sound-cache', 'report.json'), 'utf8'));
  assert.deepEqual(report.missing, []);
  const unrecorded = inventory.filter((r) => !fs.existsSync(
    path.join(voiceDir, pinyin.folderName(r.syllable, r.tone), '3.ogg'))).map((r) => `word/${r.clip}`);
  assert.equal(unrecorded.length, 69);
  assert.deepEqual(report.derived.map((d) => d.clip).sort(), [...unrecorded, 'pinyin/ei', 'pinyin/ong'].sort());
  assert.equal(report.folders.word.clips, 1210);
  assert.equal(report.folders.word.derived, 69);
  assert.deepEqual(report.glideFinals, { ui: 'wei', iu: 'you', ie: 'ye', u1e: 'yue', in: 'yin', un: 'wen',
    u1n: 'yun', ing: 'ying' });
});

test('the final ong is said alone: hōng without its h, not weng', async () => {
  const word = (marked) => path.join(sound, 'word', `${inventory.find((r) => r.marked === marked).clip}.wma`);
  const ongFile = path.join(sound, 'pinyin', 'ong.wma');
  const [ong, hong, weng] = await Promise.all([ongFile, word('hōng'), word('wēng')].map((f) => measure.pitch(f)));
  // The same voiced part as hōng from its middle to its end (the onset moves with the cut);
  // another recording does not agree so closely (wēng is 9-10 Hz away).
  const same = (a, b) => a.hz.length === 5 && b.hz.length === 5 && [2, 3, 4].every((i) => Math.abs(a.hz[i] - b.hz[i]) <= 3) &&
    Math.abs(a.seconds - b.seconds) <= 0.05;
  assert.ok(same(ong, hong), `ong ${ong.hz.join(' ')} (${ong.seconds} s), hōng ${hong.hz.join(' ')} (${hong.seconds} s)`);
  assert.ok(!same(ong, weng), `ong ${ong.hz.join(' ')} is wēng ${weng.hz.join(' ')}`);
  // and shorter by the h.
  const speech = async (f) => { const e = await measure.silentEnds(f); return (await measure.seconds(f)) * 1000 - e.lead - e.tail; };
  const [ongMs, hongMs] = await Promise.all([speech(ongFile), speech(word('hōng'))]);
  assert.ok(hongMs - ongMs >= 30, `ong ${ongMs.toFixed(0)} ms, hōng ${hongMs.toFixed(0)} ms`);
});

async function pool(items, fn) {
  let next = 0;
  const results = new Array(items.length);
  const worker = async () => {
    while (next < items.length) { const i = next++; results[i] = await fn(items[i], i); }
  };
  await Promise.all([worker(), worker()]);
  return results;
}

// Decoded samples of a clip (mono, 44.1 kHz), as the player gets them.
function decode(file) {
  return new Promise((resolve, reject) => {
    const child = spawn('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-i', file, '-ac', '1', '-ar', '44100', '-f', 's16le', '-'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    const chunks = [];
    let err = '';
    child.stdout.on('data', (d) => chunks.push(d));
    child.stderr.on('data', (d) => { err += d; });
    child.on('close', (code) => (code === 0 ? resolve(audio.fromS16(Buffer.concat(chunks))) : reject(new Error(`${file}: ${err}`))));
  });
}

test('every clip decodes, lasts long enough, is padded with a little silence and has the common loudness', async () => {
  const files = ['word', 'pinyin', 'other', 'daily', 'dialogue']
    .flatMap((folder) => listed(folder).map((name) => ({ folder, name })));
  const bad = [];
  const loud = [];
  const quiet = 10 ** (-40 / 20);
  // Measured in-process on one decoding per clip (thousands of clips: ffmpeg's own meter for each
  // would take most of an hour); every 40th clip is measured by ffmpeg's meter (measure.js) as well,
  // and the two must agree.
  await pool(files, async ({ folder, name }, i) => {
    const file = path.join(sound, folder, `${name}.wma`);
    const x = await decode(file);
    const s = x.length / 44100;
    const max = folder === 'daily' || folder === 'dialogue' ? 30 : 2;
    if (!(s >= 0.15 && s <= max)) bad.push(`${folder}/${name}: ${s} s`);
    // Silence (below -40 dBFS) at both ends: 30-40 ms of padding before the sound, less the codec's
    // pre-echo of bursts (up to 30 ms; quiet fricatives count as silence); after it at least one
    // frame that decodes clean (noise in the last frame would shorten this). A line opening on her
    // aspirated t (Tīng) adds 40 ms of sound between -50 and -40 dBFS to the lead.
    let first = 0;
    while (first < x.length && Math.abs(x[first]) <= quiet) first += 1;
    let last = x.length - 1;
    while (last > first && Math.abs(x[last]) <= quiet) last -= 1;
    const lead = first / 44.1;
    const tail = (x.length - 1 - last) / 44.1;
    if (!(lead >= 5 && lead <= 90 && tail >= 44 && tail <= 150)) bad.push(`${folder}/${name}: silence ${lead}+${tail} ms`);
    const speech = audio.speechPart(x);
    const lufs = audio.loopedLoudness(speech);
    const peak = audio.peakDb(speech);
    loud.push(lufs);
    if (!(Math.abs(lufs - LOUDNESS_TARGET) <= 0.3)) bad.push(`${folder}/${name}: ${lufs} LUFS`);
    if (!(peak <= -1)) bad.push(`${folder}/${name}: peak ${peak} dBFS`);
    if (i % 40 === 0) {
      const by = await measure.speechLoudness(file);
      if (!(Math.abs(by.lufs - lufs) <= 0.1 && Math.abs(by.peak - peak) <= 0.1)) {
        bad.push(`${folder}/${name}: ffmpeg measures ${by.lufs} LUFS, peak ${by.peak}; in-process ${lufs}, ${peak}`);
      }
    }
  });
  assert.deepEqual(bad, []);
  assert.ok(Math.max(...loud) - Math.min(...loud) <= 0.5, `all clips within 0.5 LU: ${Math.min(...loud)} to ${Math.max(...loud)}`);
});

test('syllables made without a recording have the pitch contour of their tone', async () => {
  const report = JSON.parse(fs.readFileSync(path.join(build, 'sound-cache', 'report.json'), 'utf8'));
  const tones = new Map(inventory.map((r) => [`word/${r.clip}`, r]));
  const derived = report.derived.map((d) => tones.get(d.clip)).filter(Boolean);
  assert.ok(derived.length >= 60);
  const wrong = [];
  await pool(derived, async (r) => {
    const wav = path.join(os.tmpdir(), `sound-tree-${process.pid}-${r.clip}.wav`);
    try {
      execFileSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y', '-i', path.join(sound, 'word', `${r.clip}.wma`), wav]);
      const c = await contour.measure(wav);
      if (!contour.saysTone(c, r.tone)) {
        wrong.push(`${r.marked} (${r.clip}): ${c ? c.points.map((p) => p.toFixed(1)).join(' ') : 'no voiced part'}`);
      }
    } finally {
      fs.rmSync(wav, { force: true });
    }
  });
  // His own recordings pass this test 86-94 % of the time.
  assert.ok(wrong.length <= derived.length * 0.1, `${wrong.length} of ${derived.length} wrong:\n${wrong.join('\n')}`);
});

test('the tone practice hears syllables made without a recording in their own tone', () => {
  // The learner's tone practice, set to his voice by his mā má mǎ mà, judges each one.
  const report = JSON.parse(fs.readFileSync(path.join(build, 'sound-cache', 'report.json'), 'utf8'));
  const tones = new Map(inventory.map((r) => [`word/${r.clip}`, r]));
  const derived = report.derived.map((d) => tones.get(d.clip)).filter(Boolean);
  const file = (r) => path.join(sound, 'word', `${r.clip}.wma`);
  const ma = ['mā', 'má', 'mǎ', 'mà'].map((m) => file(inventory.find((r) => r.marked === m)));
  const out = execFileSync(path.join(build, 'bin', 'tone-classify'), ['--calibrate', ma.join(','), ...derived.map(file)],
    { encoding: 'utf8' });
  const heard = new Map(out.trim().split('\n').map((l) => l.split('\t')).map(([f, t]) => [f, Number(t.replace('tone ', ''))]));
  const wrong = derived.filter((r) => heard.get(file(r)) !== r.tone)
    .map((r) => `${r.marked} (${r.clip}, tone ${r.tone}): heard ${heard.get(file(r))}`);
  assert.ok(wrong.length <= derived.length * 0.1, `${wrong.length} of ${derived.length} wrong:\n${wrong.join('\n')}`);
});

test('the sentence voices join syllables without gaps and speak at the pace of speech', () => {
  const report = JSON.parse(fs.readFileSync(path.join(build, 'sound-cache', 'report.json'), 'utf8'));
  for (const voice of ['c', 'm', 'w', 'k']) {
    const v = report.voices[voice];
    assert.ok(v && v.clips > 0, voice);
    assert.ok(v.longestGapMs <= 15, `${voice}: ${v.longestGapMs} ms of silence at a join`);
    assert.ok(v.rate >= 3.5 && v.rate <= 4.5, `${voice}: ${v.rate} syllables a second`);
  }
});

test('two builds started at once on one tree: the second waits, neither breaks the other, the tree is whole', async () => {
  // A copy of the built tree with some clips gone, so that both builds have work to do.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sound-twice-'));
  try {
    fs.cpSync(path.join(build, 'sound-cache'), path.join(dir, 'sound-cache'), { recursive: true });
    fs.cpSync(sound, path.join(dir, 'app', 'sound'), { recursive: true });
    fs.mkdirSync(path.join(dir, 'bin'));
    fs.symlinkSync(path.join(build, 'bin', 'syllables'), path.join(dir, 'bin', 'syllables'));
    const gone = [...listed('word').slice(0, 6).map((n) => `word/${n}`), ...listed('dialogue').slice(0, 6).map((n) => `dialogue/${n}`)];
    for (const c of gone) fs.rmSync(path.join(dir, 'app', 'sound', `${c}.wma`));
    const start = () => new Promise((resolve) => {
      const child = spawn(path.join(source, 'tools/sound-build/build-data'), [dir], { stdio: ['ignore', 'pipe', 'pipe'] });
      let out = '';
      child.stdout.on('data', (d) => { out += d; });
      child.stderr.on('data', (d) => { out += d; });
      child.on('close', (code) => resolve({ code, out }));
    });
    const first = start();
    await new Promise((r) => setTimeout(r, 300));
    const runs = await Promise.all([first, start()]);
    for (const r of runs) assert.equal(r.code, 0, r.out);
    assert.ok(runs.some((r) => /waiting for it to finish/.test(r.out)), runs.map((r) => r.out).join('\n'));
    for (const r of runs) assert.doesNotMatch(r.out, /No such file or directory|ENOENT/);
    for (const c of gone) assert.ok(fs.existsSync(path.join(dir, 'app', 'sound', `${c}.wma`)), c);
    for (const folder of ['word', 'pinyin', 'other', 'daily', 'dialogue']) {
      assert.deepEqual(fs.readdirSync(path.join(dir, 'app', 'sound', folder)).sort(),
        fs.readdirSync(path.join(sound, folder)).sort(), folder);
    }
    assert.deepEqual(fs.readdirSync(path.join(dir, 'sound-cache', 'tmp')), []);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
