'use strict';
// Pinyin syllables and the zhuyin folder names of the gcin-voice recordings.

const INITIALS = {
  b: 'ㄅ', p: 'ㄆ', m: 'ㄇ', f: 'ㄈ', d: 'ㄉ', t: 'ㄊ', n: 'ㄋ', l: 'ㄌ',
  g: 'ㄍ', k: 'ㄎ', h: 'ㄏ', j: 'ㄐ', q: 'ㄑ', x: 'ㄒ',
  zh: 'ㄓ', ch: 'ㄔ', sh: 'ㄕ', r: 'ㄖ', z: 'ㄗ', c: 'ㄘ', s: 'ㄙ',
};

// Finals as written after a consonant initial. The recordings use e = ㄜ and -iong = ㄩㄥ.
const FINALS = {
  a: 'ㄚ', o: 'ㄛ', e: 'ㄜ', ai: 'ㄞ', ei: 'ㄟ', ao: 'ㄠ', ou: 'ㄡ',
  an: 'ㄢ', en: 'ㄣ', ang: 'ㄤ', eng: 'ㄥ', er: 'ㄦ', ong: 'ㄨㄥ',
  i: 'ㄧ', ia: 'ㄧㄚ', io: 'ㄧㄛ', ie: 'ㄧㄝ', iao: 'ㄧㄠ', iu: 'ㄧㄡ', ian: 'ㄧㄢ',
  in: 'ㄧㄣ', iang: 'ㄧㄤ', ing: 'ㄧㄥ', iong: 'ㄩㄥ',
  u: 'ㄨ', ua: 'ㄨㄚ', uo: 'ㄨㄛ', uai: 'ㄨㄞ', ui: 'ㄨㄟ', uan: 'ㄨㄢ', un: 'ㄨㄣ',
  uang: 'ㄨㄤ', ueng: 'ㄨㄥ',
  'ü': 'ㄩ', 'üe': 'ㄩㄝ', 'üan': 'ㄩㄢ', 'ün': 'ㄩㄣ',
};

// Syllables without an initial: y and w stand for i, u and ü.
const ZERO_INITIAL = {
  yi: 'i', ya: 'ia', yo: 'io', ye: 'ie', yao: 'iao', you: 'iu', yan: 'ian', yin: 'in',
  yang: 'iang', ying: 'ing', yong: 'iong', yu: 'ü', yue: 'üe', yuan: 'üan', yun: 'ün',
  wu: 'u', wa: 'ua', wo: 'uo', wai: 'uai', wei: 'ui', wan: 'uan', wen: 'un', wang: 'uang',
  weng: 'ueng',
};

const SIBILANTS = new Set(['zh', 'ch', 'sh', 'r', 'z', 'c', 's']);

function splitInitial(syllable) {
  const two = syllable.slice(0, 2);
  if (INITIALS[two]) return [two, syllable.slice(2)];
  const one = syllable.slice(0, 1);
  if (INITIALS[one]) return [one, syllable.slice(1)];
  return ['', syllable];
}

// Toneless pinyin (ü written as ü, or hidden after j q x y) to the zhuyin of its folder; null if not a syllable.
function toZhuyin(syllable) {
  const s = syllable.toLowerCase().replace(/v/g, 'ü').replace(/u:/g, 'ü');
  if (ZERO_INITIAL[s]) return FINALS[ZERO_INITIAL[s]];
  const [initial, rest] = splitInitial(s);
  if (!initial) return FINALS[rest] || null;
  if (rest === 'i' && SIBILANTS.has(initial)) return INITIALS[initial];
  if (rest === 'ong' || rest === 'ueng') return INITIALS[initial] + 'ㄨㄥ';
  let fin = rest;
  if ('jqx'.includes(initial) && fin.startsWith('u')) fin = 'ü' + fin.slice(1);
  if ('jqx'.includes(initial) && !fin.startsWith('i') && !fin.startsWith('ü')) return null;
  if (fin === 'ue') return null; // only after j q x (handled above) or as üe
  if (fin.startsWith('ü') && !'nljqx'.includes(initial)) return null;
  const z = FINALS[fin];
  return z ? INITIALS[initial] + z : null;
}

// Folder suffix by tone: none = first tone, "1" = light tone.
const TONE_SUFFIX = { 1: '', 2: '2', 3: '3', 4: '4', 0: '1' };

function folderName(syllable, tone) {
  const z = toZhuyin(syllable);
  return z === null ? null : z + TONE_SUFFIX[tone];
}

const MARKS = {
  'ā': ['a', 1], 'á': ['a', 2], 'ǎ': ['a', 3], 'à': ['a', 4],
  'ē': ['e', 1], 'é': ['e', 2], 'ě': ['e', 3], 'è': ['e', 4],
  'ī': ['i', 1], 'í': ['i', 2], 'ǐ': ['i', 3], 'ì': ['i', 4],
  'ō': ['o', 1], 'ó': ['o', 2], 'ǒ': ['o', 3], 'ò': ['o', 4],
  'ū': ['u', 1], 'ú': ['u', 2], 'ǔ': ['u', 3], 'ù': ['u', 4],
  'ǖ': ['ü', 1], 'ǘ': ['ü', 2], 'ǚ': ['ü', 3], 'ǜ': ['ü', 4],
  'ń': ['n', 2], 'ň': ['n', 3], 'ǹ': ['n', 4], 'ḿ': ['m', 2],
};

// Splits tone marks from letters: "Hǎo" -> {letters: "hao", tones: [[1, 3]]} (position, tone).
function stripMarks(text) {
  let letters = '';
  const tones = [];
  for (const ch of text.normalize('NFC').toLowerCase()) {
    const m = MARKS[ch];
    if (m) { tones.push([letters.length, m[1]]); letters += m[0]; } else letters += ch;
  }
  return { letters, tones };
}

// One marked syllable ("lǜ", "ba") to {syllable, tone}; tone 0 is the light tone.
function parseMarked(text) {
  const { letters, tones } = stripMarks(text);
  return { syllable: letters, tone: tones.length ? tones[0][1] : 0 };
}

module.exports = { toZhuyin, folderName, parseMarked, stripMarks, splitInitial, INITIALS };
