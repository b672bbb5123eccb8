'use strict';
// Turns a line of pinyin into what the sentence voice says: syllables with their spoken tone, and
// pauses. Third-tone sandhi is applied here, in speech only (the text keeps its marks).

const { stripMarks } = require('./pinyin.js');

const FOLDERS = ['word', 'pinyin', 'dialogue', 'daily', 'other'];
const SYLLABLE_GAP = 0.02; // seconds between syllables of one phrase
const COMMA_PAUSE = 0.25;
const STOP_PAUSE = 0.45;
const PAUSES = [SYLLABLE_GAP, COMMA_PAUSE, STOP_PAUSE];
// Recorded syllables are citation forms, slower than running speech.
const TEMPO = 1.15;

const STOPS = new Set([...'.?!。？！…']);
const COMMAS = new Set([...',;:，；：、—～~-']);

const known = new Set();
function setInventory(rows) {
  known.clear();
  for (const r of rows) known.add(r.syllable);
}

// Fewest syllables of the known set that spell `letters` exactly, or null.
function segment(letters, set) {
  const best = new Array(letters.length + 1).fill(null);
  best[0] = [];
  for (let i = 0; i < letters.length; i++) {
    if (!best[i]) continue;
    for (let j = i + 1; j <= Math.min(letters.length, i + 6); j++) {
      const s = letters.slice(i, j);
      if (set.has(s) && (!best[j] || best[j].length > best[i].length + 1)) best[j] = [...best[i], [i, j]];
    }
  }
  return best[letters.length];
}

// Tokens of a pinyin line: words (letters, tone marks, ü) and the punctuation between them.
function tokens(text) {
  return text.normalize('NFC').match(/[\p{L}\p{M}]+|[^\s\p{L}\p{M}]/gu) || [];
}

function plan(text, set = known) {
  const steps = [];
  const unknown = [];
  const pause = (p) => {
    if (!steps.length) return;
    const last = steps[steps.length - 1];
    if (last.pause) last.pause = Math.max(last.pause, p);
    else steps.push({ pause: p });
  };
  for (const tok of tokens(text)) {
    if (STOPS.has(tok)) { pause(STOP_PAUSE); continue; }
    if (COMMAS.has(tok)) { pause(COMMA_PAUSE); continue; }
    if (!/\p{L}/u.test(tok)) continue; // quotes, brackets, apostrophes
    const { letters, tones } = stripMarks(tok.replace(/v/g, 'ü'));
    const spans = segment(letters, set);
    if (!spans) { unknown.push(tok); continue; }
    for (const [i, j] of spans) {
      const mark = tones.find(([p]) => p >= i && p < j);
      if (steps.length && !steps[steps.length - 1].pause) steps.push({ pause: SYLLABLE_GAP });
      steps.push({ syllable: letters.slice(i, j), tone: mark ? mark[1] : 0 });
    }
  }
  while (steps.length && steps[steps.length - 1].pause) steps.pop();
  applyThirdToneSandhi(steps);
  return { steps, unknown };
}

// In a run of third tones within one phrase, every one but the last is said as a second tone.
function applyThirdToneSandhi(steps) {
  let run = [];
  const flush = () => {
    for (const s of run.slice(0, -1)) s.tone = 2;
    run = [];
  };
  for (const s of steps) {
    if (s.pause) { if (s.pause > SYLLABLE_GAP) flush(); continue; }
    if (s.tone === 3) run.push(s);
    else flush();
  }
  flush();
}

module.exports = { plan, setInventory, segment, tokens, known, FOLDERS, PAUSES, TEMPO, SYLLABLE_GAP };
