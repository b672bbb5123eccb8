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

test('the sentence voice changes the tones of 不 and 一 as they are spoken (lines of the course)', () => {
  const said = (text, chinese) => speech.plan(text, speech.known, chinese).steps
    .map((s) => (s.pause ? (s.pause > speech.SYLLABLE_GAP ? '|' : '') : `${s.syllable}${s.tone}`))
    .filter(Boolean).join(' ');
  const cases = [
    // 不: bú before a fourth tone, light where the text writes it so or between a repeated word
    ['Bù Kè Qi!', '不客气！', 'bu2 ke4 qi0'],
    ['Duì Bu Qǐ, Wǒ Yě Bù Shì Běn Dì Rén.', '对不起，我也不是本地人。', 'dui4 bu0 qi3 | wo2 ye3 bu2 shi4 ben3 di4 ren2'],
    ['Zhǐ Yào Niú Nǎi, Bù Yào Táng, Xiè Xie.', '只要牛奶，不要糖，谢谢。', 'zhi3 yao4 niu2 nai3 | bu2 yao4 tang2 | xie4 xie0'],
    ['Hǎo Jiǔ Bù Jiàn!', '好久不见！', 'hao2 jiu3 bu2 jian4'],
    ['Hái Bù Cuò, Nǐ Ne?', '还不错，你呢？', 'hai2 bu2 cuo4 | ni3 ne0'],
    ['Bù Yuǎn, Zuò Sì Zhàn Jiù Dào Le.', '不远，坐四站就到了。', 'bu4 yuan3 | zuo4 si4 zhan4 jiu4 dao4 le0'],
    ['Nǐ Qù Bù Qù?', '你去不去？', 'ni3 qu4 bu0 qu4'],
    // 一: yí before a fourth tone (and before 个 said light), yì before the others
    ['Qǐng Bāng Wǒ Ná Yī Xià Xíng Li, Hǎo Ma?', '请帮我拿一下行李，好吗？', 'qing3 bang1 wo3 na2 yi2 xia4 xing2 li0 | hao3 ma0'],
    ['Qǐng Bāng Wǒ Yī Gè Máng, Hǎo Ma?', '请帮我一个忙，好吗？', 'qing3 bang1 wo3 yi2 ge4 mang2 | hao3 ma0'],
    ['Wǒ Bù Tài Shū Fu, Xiǎng Qǐng Yī Tiān Bìng Jià.', '我不太舒服，想请一天病假。', 'wo3 bu2 tai4 shu1 fu0 | xiang2 qing3 yi4 tian1 bing4 jia4'],
    ['Zhōu Mò Yī Qǐ Qù Dǎ Qiú Ba!', '周末一起去打球吧！', 'zhou1 mo4 yi4 qi3 qu4 da3 qiu2 ba0'],
    ['Nǐ Yī Diǎn Yě Méi Biàn.', '你一点也没变。', 'ni3 yi4 dian2 ye3 mei2 bian4'],
    ['Zài Zǒu Yī Bǎi Mǐ Zuǒ Yòu.', '再走一百米左右。', 'zai4 zou3 yi4 bai2 mi2 zuo3 you4'],
    ['Píng Guǒ Duō Shǎo Qián Yī Jīn?', '苹果多少钱一斤？', 'ping2 guo3 duo1 shao3 qian2 yi4 jin1'],
    ['Sān Kuài Wǔ Yī Jīn.', '三块五一斤。', 'san1 kuai4 wu3 yi4 jin1'],
    // 一 stays yī: numbers, ordinals, dates and days, floors; light between a repeated verb
    ['Xiàn Zài Shí Yī Diǎn Líng Wǔ Fēn.', '现在十一点零五分。', 'xian4 zai4 shi2 yi1 dian3 ling2 wu3 fen1'],
    ['Shí Yuè Yī Hào Shì Guó Qìng Jié.', '十月一号是国庆节。', 'shi2 yue4 yi1 hao4 shi4 guo2 qing4 jie2'],
    ['Xià Xīng Qī Yī Shì Jǐ Hào?', '下星期一是几号？', 'xia4 xing1 qi1 yi1 shi4 ji3 hao4'],
    ['Wǒ Shì Yī Jiǔ Jiǔ Bā Nián Chū Shēng De.', '我是一九九八年出生的。', 'wo3 shi4 yi1 jiu2 jiu3 ba1 nian2 chu1 sheng1 de0'],
    ['Wǒ Men Dì Yī Cì Lái Běi Jīng.', '我们第一次来北京。', 'wo3 men0 di4 yi1 ci4 lai2 bei3 jing1'],
    ['Zài Yī Lóu Huà Yàn Shì.', '在一楼化验室。', 'zai4 yi1 lou2 hua4 yan4 shi4'],
    ['Wǔ Yī Cháng Jià Nǐ Dǎ Suàn Qù Nǎ Lǐ Wán?', '五一长假你打算去哪里玩？', 'wu3 yi1 chang2 jia4 ni2 da3 suan4 qu4 na2 li3 wan2'],
    ['Wǒ Men Xià Zhōu Yī Jiàn Ba.', '我们下周一见吧。', 'wo3 men0 xia4 zhou1 yi1 jian4 ba0'],
    ['Tǒng Yī.', '统一。', 'tong3 yi1'], // the end of a word
    ['Nín Kě Yǐ Shì Yī Shì.', '您可以试一试。', 'nin2 ke2 yi3 shi4 yi0 shi4'],
    // Without the characters, no way to tell 不 and 一 from bù and yī of other words
    ['Bù Kè Qi!', '', 'bu4 ke4 qi0'],
    ['Bù Fen Yī Xià.', '部分一下。', 'bu4 fen0 yi2 xia4'],
  ];
  for (const [pinyinText, chinese, expected] of cases) assert.equal(said(pinyinText, chinese), expected, `${chinese || pinyinText}`);
});

test('the sentence voice: phrase ends said longer, light tones after the tone before them', () => {
  const steps = speech.plan('Wǒ Hěn Hǎo, Xiè Xie.', speech.known, '我很好，谢谢。').steps.filter((s) => !s.pause);
  assert.deepEqual(steps.map((s) => s.final), [false, false, true, false, true]);
  assert.deepEqual(steps.map((s) => s.after), [undefined, undefined, undefined, undefined, 4]);
  const ma = speech.plan('Nǐ Hǎo Ma? Ma', speech.known).steps.filter((s) => !s.pause);
  assert.deepEqual(ma.map((s) => s.after), [undefined, undefined, 3, undefined]);
});
