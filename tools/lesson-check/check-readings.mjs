// The readings of the lesson units against the dictionary: every syllable of an expression, dialogue
// line, word row or number is a reading CC-CEDICT gives its character; word rows read as the
// dictionary reads the word, and so do the dictionary's words inside sentences (longest word first).
// Reviewed exceptions, readings that context needs although the dictionary has another, are listed
// in content/lessons/reading-exceptions.json.
//
//   node check-readings.mjs SOURCE_DIR [LESSON_FOLDER]     (folder: SOURCE_DIR/content/lessons)
//
// Prints one line per fault (unit, item, characters and reading) and exits non-zero on any.
import fs from 'node:fs';
import path from 'node:path';
import { isHan, loadDictionary, parseSyllable, readingFaults } from '../readings/readings.mjs';

const [rootArg, folderArg] = process.argv.slice(2);
const root = path.resolve(rootArg ?? '.');
const folder = path.resolve(folderArg ?? path.join(root, 'content/lessons'));
const faults = [];
const fault = (where, text) => faults.push(`${where}: ${text}`);

// "Qǐng Bāng Wǒ, Hǎo Ma?" or "[Bāng Zhù]" -> syllables; null after reporting a fault.
function syllablesOf(where, pinyin) {
  const syls = [];
  for (const token of String(pinyin ?? '').replace(/^\[|\]$/g, '').split(/\s+/)) {
    const letters = token.replace(/^[^\p{L}]+|[^\p{L}]+$/gu, '');
    if (letters === '') continue;
    const syl = parseSyllable(letters);
    if (!syl) return fault(where, `"${letters}" is not a pinyin syllable`), null;
    syls.push(syl);
  }
  return syls;
}

function parseExceptions(file) {
  if (!fs.existsSync(file)) return [];
  const list = JSON.parse(fs.readFileSync(file, 'utf8')).exceptions ?? [];
  return list.map((e, i) => {
    const where = `${path.basename(file)} #${i + 1}`;
    if (typeof e.why !== 'string' || e.why.trim() === '') fault(where, 'no reason given');
    const syllables = syllablesOf(where, e.pinyin) ?? [];
    if (syllables.length !== [...(e.chinese ?? '')].length) fault(where, `"${e.chinese}" and "${e.pinyin}" differ in length`);
    const within = Array.isArray(e.within) ? e.within.map((t) => [...t].filter(isHan).join('')) : null;
    return { chinese: e.chinese, syllables, within };
  });
}

const kReadKinds = new Set(['expression', 'line', 'word', 'number']);
const pairs = [];
const runs = [];
let units = 0;

function collect(unit, items) {
  for (const item of items ?? []) {
    if (!kReadKinds.has(item.kind)) continue;
    const clip = item.kind === 'expression' || item.kind === 'line' ? ` ${item.clips}` : '';
    const where = `unit ${String(unit).padStart(2, '0')} ${item.kind}${clip} "${item.chinese}"`;
    const chars = [...(item.chinese ?? '')].filter(isHan);
    const syls = syllablesOf(where, item.pinyin);
    if (!syls) continue;
    if (syls.length !== chars.length) {
      fault(where, `${chars.length} characters but ${syls.length} syllables`);
      continue;
    }
    chars.forEach((c, i) => pairs.push([where, c, syls[i]]));
    runs.push([where, chars, syls, item.kind === 'word']);
  }
}
function walk(unit, sections) {
  for (const section of sections ?? []) {
    collect(unit, section.items);
    walk(unit, section.sections);
  }
}

for (let n = 2; n <= 20; ++n) {
  const file = path.join(folder, `unit${String(n).padStart(2, '0')}.json`);
  if (!fs.existsSync(file)) continue;
  let unit;
  try {
    unit = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    fault(path.basename(file), e.message);
    continue;
  }
  ++units;
  walk(n, unit.course);
  walk(n, unit.words);
}
// Unit one: the tone examples (mā 妈 ...).
const unitOne = path.join(folder, 'unit01.json');
if (fs.existsSync(unitOne)) {
  try {
    for (const section of JSON.parse(fs.readFileSync(unitOne, 'utf8')).sections ?? [])
      collect(1, (section.tones ?? []).map((t) => ({ kind: 'word', ...t })));
    ++units;
  } catch (e) {
    fault(path.basename(unitOne), e.message);
  }
}
const accepted = parseExceptions(path.join(folder, 'reading-exceptions.json'));

const dictionary = await loadDictionary(root);
if (dictionary.error) fault('readings', dictionary.error);
else faults.push(...readingFaults(dictionary, pairs, runs, { accepted }));

for (const f of faults) console.log(f);
console.log(`lesson readings: ${units} unit(s), ${pairs.length} syllables checked against CC-CEDICT, ` +
  `${accepted.length} reviewed exception(s); ${faults.length} fault(s)`);
process.exit(faults.length ? 1 : 0);
