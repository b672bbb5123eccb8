'use strict';
// Turns a line of pinyin into what the sentence voice says: syllables with their spoken tone, and
// pauses. The tone changes of connected speech are applied here, in speech only: the text keeps its
// dictionary tones. 不 and 一 need the characters beside the pinyin to be told from bù and yī of
// other words.

const { stripMarks } = require('./pinyin.js');

const FOLDERS = ['word', 'pinyin', 'dialogue', 'daily', 'other'];
// Syllables of one phrase overlap (the next one starts while the last fades out) rather than stand
// apart; SYLLABLE_GAP marks that join in a plan.
const SYLLABLE_GAP = 0.02;
const CROSSFADE = 0.025; // seconds the syllables of one phrase overlap
const LONGEST_CROSSFADE = 0.12; // where the next syllable opens with a quiet stretch
const ONSET_FADE = 0.006; // the next syllable's fade-in within that overlap: its burst stays sharp
// Recorded syllables are citation forms, slower than running speech: each is brought to about the
// length a syllable has inside a phrase (3.5-4.5 a second), a phrase's last a little longer.
// (Lengths of the sound above the quiet level below.)
const INSIDE_SECONDS = 0.27;
const FINAL_SECONDS = 0.35;
const TEMPO_RANGE = [0.7, 2.0];
// Where sound counts as silence between syllables (dBFS of the finished clip): a syllable's quieter
// ends are cut so that no gap opens at a join.
const QUIET_DB = -40;
// A light tone's pitch follows the syllable before it: semitones above 100 Hz (the male speaker's
// scale of contour.js) at 0, 1/4, 1/2, 3/4 and the end of its voiced part: half-low after a first
// tone, mid after a second, half-high after a third, low after a fourth.
const LIGHT_AFTER = {
  1: [1.0, 0.5, 0.0, -0.5, -1.0],
  2: [3.0, 2.8, 2.5, 2.2, 2.0],
  3: [4.0, 4.8, 5.2, 5.2, 5.0],
  4: [0.5, -0.5, -1.5, -2.2, -2.8],
};
const COMMA_PAUSE = 0.25;
const STOP_PAUSE = 0.45;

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

function plan(text, set = known, chinese = '') {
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
  if (!unknown.length) applyBuYi(steps, chinese);
  applyThirdToneSandhi(steps);
  markPhrases(steps);
  return { steps, unknown };
}

const HAN = /\p{Script=Han}/u;
const DIGITS = new Set([...'零〇一二三四五六七八九']);
const NUMERALS = new Set([...'零〇一二三四五六七八九十百千万亿两']);
const BIG = new Set([...'百千万亿']);
// Light syllables after 一 or 不 keep the tone of their character for the change (一个 yí ge).
const LIGHT_TONE_OF = { 个: 4, 下: 4 };

// The tone of 一 in speech. It stays yī where it is a number said as such (十一, 一九九八, 五一),
// an ordinal (第一), in dates and days (一月, 十月一号, 星期一, 周一), a floor (一楼), and at the end of
// a word or phrase (统一, 万一); between a repeated verb it is light (试一试); otherwise yí before a
// fourth tone and yì before the others. After a price (三块五一斤) it begins a new amount.
function toneOfYi(prev, next, nextTone, beforePrev) {
  if (!next) return 1;
  if (prev && next === prev && prev !== '一') return 0;
  if (prev === '第' || '期周拜初'.includes(prev || '-')) return 1;
  if (DIGITS.has(next)) return 1;
  if (prev && NUMERALS.has(prev) && !BIG.has(next) && !'块毛角元'.includes(beforePrev || '-')) return 1;
  if (next === '月' || next === '楼' || (next === '号' && prev === '月')) return 1;
  if (!nextTone) return 1;
  return nextTone === 4 ? 2 : 4;
}

// 不 is bú before a fourth tone, light between a repeated word (好不好); the content marks the
// other light ones (对不起 duì bu qǐ).
function toneOfBu(prev, next, nextTone) {
  if (prev && next === prev) return 0;
  return nextTone === 4 ? 2 : 4;
}

function applyBuYi(steps, chinese) {
  const syllables = steps.filter((s) => !s.pause);
  const hanzi = [...(chinese || '').normalize('NFC')].filter((c) => HAN.test(c));
  if (hanzi.length !== syllables.length) return; // no way to tell which syllable is which character
  syllables.forEach((s, i) => { s.char = hanzi[i]; });
  for (let i = 0; i < steps.length; i++) {
    const s = steps[i];
    const yi = s.char === '一' && s.syllable === 'yi' && s.tone === 1;
    const bu = s.char === '不' && s.syllable === 'bu' && s.tone === 4;
    if (!yi && !bu) continue;
    // Neighbours within the phrase only: a comma or stop ends the word.
    const before = i >= 2 && steps[i - 1].pause <= SYLLABLE_GAP ? steps[i - 2] : null;
    const after = i + 2 < steps.length && steps[i + 1].pause <= SYLLABLE_GAP ? steps[i + 2] : null;
    const nextTone = after ? (after.tone || LIGHT_TONE_OF[after.char] || 0) : 0;
    const beforePrev = before && i >= 4 && steps[i - 3].pause <= SYLLABLE_GAP ? steps[i - 4].char : null;
    s.tone = yi
      ? toneOfYi(before && before.char, after && after.char, nextTone, beforePrev)
      : toneOfBu(before && before.char, after && after.char, nextTone);
  }
}

// The last syllable of a phrase (before a pause at punctuation, or the end) is said a little
// longer; a light tone takes its pitch from the syllable before it.
function markPhrases(steps) {
  let prev = null;
  for (let i = 0; i < steps.length; i++) {
    const s = steps[i];
    if (s.pause) { if (s.pause > SYLLABLE_GAP) prev = null; continue; }
    s.final = i + 1 >= steps.length || steps[i + 1].pause > SYLLABLE_GAP;
    if (s.tone === 0 && prev) s.after = prev.tone;
    prev = s;
  }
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

module.exports = {
  plan, setInventory, segment, tokens, known, FOLDERS, SYLLABLE_GAP, CROSSFADE, LONGEST_CROSSFADE, ONSET_FADE,
  INSIDE_SECONDS, FINAL_SECONDS, TEMPO_RANGE, QUIET_DB, LIGHT_AFTER, COMMA_PAUSE, STOP_PAUSE,
};
