'use strict';
// Pinyin to recording folder, the clip numbering and spelling lists that the clip tree follows,
// and the plan of the sentence voice.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const { execFileSync } = require('child_process');

const source = process.env.ZIXUE_SOURCE_DIR || path.resolve(__dirname, '../../..');
const build = process.env.ZIXUE_BUILD_DIR || path.join(source, 'build');
const pinyin = require(path.join(source, 'tools/sound-build/pinyin.js'));
const speech = require(path.join(source, 'tools/sound-build/speech.js'));

const inventory = execFileSync(path.join(build, 'bin', 'syllables'), { encoding: 'utf8' })
  .trim().split('\n').map((l) => {
    const [clip, marked, syllable, tone, letter, spelling] = l.split('\t');
    return { clip, marked, syllable, tone: Number(tone), letter, spelling };
  });
const byMarked = new Map(inventory.map((r) => [r.marked, r]));
speech.setInventory(inventory);

test('marked syllables map to their folder, tone digit, clip and spelling', () => {
  // marked, folder (no digit = first tone, "1" = light tone), clip, spelling
  const cases = [
    ['bā', 'ㄅㄚ', 'p0024', 'b;a'],
    ['bá', 'ㄅㄚ2', 'p0021', 'b;a'],
    ['bǎ', 'ㄅㄚ3', 'p0023', 'b;a'],
    ['bà', 'ㄅㄚ4', 'p0022', 'b;a'],
    ['ba', 'ㄅㄚ1', 'p0020', 'b;a'],
    ['lǜ', 'ㄌㄩ4', 'p0558', 'l;u1'],
    ['xué', 'ㄒㄩㄝ2', 'p1047', 'x;u1e'],
    ['yuán', 'ㄩㄢ2', undefined, 'u1;an'],
    ['zhī', 'ㄓ', undefined, 'zh;i'],
    ['èr', 'ㄦ4', undefined, ''],
  ];
  for (const [marked, folder, clip, spelling] of cases) {
    const { syllable, tone } = pinyin.parseMarked(marked);
    assert.equal(pinyin.folderName(syllable, tone), folder, marked);
    const row = byMarked.get(marked);
    assert.ok(row, `${marked} in the inventory`);
    assert.equal(pinyin.folderName(row.syllable, row.tone), folder, `${marked} from the inventory row`);
    if (clip) assert.equal(row.clip, clip, marked);
    assert.equal(row.spelling, spelling, marked);
  }
});

test('spelling conventions of the recordings', () => {
  const cases = [
    ['bo', 'ㄅㄛ'], ['fo', 'ㄈㄛ'], ['e', 'ㄜ'], ['de', 'ㄉㄜ'], ['xiong', 'ㄒㄩㄥ'], ['yong', 'ㄩㄥ'],
    ['dong', 'ㄉㄨㄥ'], ['weng', 'ㄨㄥ'], ['ju', 'ㄐㄩ'], ['quan', 'ㄑㄩㄢ'], ['xun', 'ㄒㄩㄣ'], ['yu', 'ㄩ'],
    ['lü', 'ㄌㄩ'], ['lüe', 'ㄌㄩㄝ'], ['nü', 'ㄋㄩ'], ['si', 'ㄙ'], ['ri', 'ㄖ'], ['chi', 'ㄔ'],
    ['wei', 'ㄨㄟ'], ['you', 'ㄧㄡ'], ['ye', 'ㄧㄝ'], ['dui', 'ㄉㄨㄟ'], ['liu', 'ㄌㄧㄡ'], ['er', 'ㄦ'],
  ];
  for (const [syllable, zhuyin] of cases) assert.equal(pinyin.toZhuyin(syllable), zhuyin, syllable);
  for (const bad of ['jo', 'bue', 'zhü', 'qa', 'xyz']) assert.equal(pinyin.toZhuyin(bad), null, bad);
});

test('every toned syllable of the inventory has its own folder name', () => {
  assert.equal(inventory.length, 1210);
  const names = inventory.map((r) => pinyin.folderName(r.syllable, r.tone));
  assert.ok(names.every(Boolean));
  assert.equal(new Set(names).size, 1210);
});

test('the sentence voice: syllables, pauses and third-tone sandhi in speech', () => {
  const said = (text) => speech.plan(text).steps
    .map((s) => (s.pause ? (s.pause > speech.SYLLABLE_GAP ? '|' : '') : `${s.syllable}${s.tone}`))
    .filter(Boolean).join(' ');
  assert.equal(said('Nǐ Hǎo!'), 'ni2 hao3');
  assert.equal(said('Wǒ Yě Hěn Hǎo.'), 'wo2 ye2 hen2 hao3');
  assert.equal(said('Nǐ Hǎo, Wǒ Shì Lǎo Lǐ.'), 'ni2 hao3 | wo3 shi4 lao2 li3');
  assert.equal(said('Qǐng Bāng Wǒ Ná Yī Xià Xíng Li, Hǎo Ma?'),
    'qing3 bang1 wo3 na2 yi1 xia4 xing2 li0 | hao3 ma0');
  assert.equal(said('xièxie......Bù Kè Qi!'), 'xie4 xie0 | bu4 ke4 qi0');
  assert.equal(said('Lǚ Xíng “Xī’ān”'), 'lü3 xing2 xi1 an1');
  assert.deepEqual(speech.plan('Hello Nǐ').unknown, ['Hello']);
});
