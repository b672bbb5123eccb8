-- hanziku.mdb: the program opens it read-only; tools/hanziku-build writes it from this schema.
-- Text columns compare without regard to letter case, as the program's searches expect.
-- Rows of wordpy and wordpf are read in insertion (rowid) order: most common reading first.

CREATE TABLE wordstroke (
  wordname     TEXT    NOT NULL COLLATE NOCASE,
  strokenumber INTEGER NOT NULL,
  stroke       TEXT    NOT NULL COLLATE NOCASE
);
CREATE INDEX wordstroke_by_word ON wordstroke (wordname, strokenumber);

CREATE TABLE wordbp (
  wordname     TEXT    NOT NULL COLLATE NOCASE,
  strokenumber INTEGER NOT NULL,
  stroke       TEXT    NOT NULL COLLATE NOCASE
);
CREATE INDEX wordbp_by_key ON wordbp (wordname, strokenumber);

CREATE TABLE wordpy (
  wordname TEXT NOT NULL COLLATE NOCASE,
  pinyin   TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX wordpy_by_word ON wordpy (wordname);

CREATE TABLE wordpf (
  pinyin TEXT NOT NULL COLLATE NOCASE,
  pfile  TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX wordpf_by_pinyin ON wordpf (pinyin);

CREATE TABLE wordstrokename (
  wordname    TEXT    NOT NULL COLLATE NOCASE,
  stroke      TEXT    NOT NULL COLLATE NOCASE,
  strokecount INTEGER NOT NULL
);
CREATE INDEX wordstrokename_by_stroke ON wordstrokename (stroke);
CREATE INDEX wordstrokename_by_count ON wordstrokename (strokecount);

CREATE TABLE zidian (
  id      INTEGER PRIMARY KEY,
  words   TEXT NOT NULL COLLATE NOCASE,
  pinyin  TEXT NOT NULL COLLATE NOCASE,
  english TEXT NOT NULL COLLATE NOCASE,
  biaozhi TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX zidian_by_words ON zidian (words);

-- senses: one row per sense of a zidian entry (the pieces of english between semicolons), which
-- the English search orders by. entry is zidian.id and sense the piece as written. core is the
-- piece in lower case without parenthesised notes or a leading "to", "a", "an" or "the"
-- ("to eat (sth)" gives "eat"). position is the place of the sense in the entry, from 1: the
-- dictionary lists an entry's main senses first. spaced holds its words in lower case between single spaces with a
-- space at both ends, so a whole-word match is a substring match. length is the length of sense.
-- rank is the commonness of the entry's headword by word frequency: 1 for the most frequent,
-- equal frequencies share a rank, headwords without a frequency share the last one. The senses
-- of an entry are stored together (clustered on entry), as the search reads them together.
CREATE TABLE senses (
  entry    INTEGER NOT NULL,
  position INTEGER NOT NULL,
  sense    TEXT    NOT NULL COLLATE NOCASE,
  core     TEXT    NOT NULL,
  spaced   TEXT    NOT NULL COLLATE NOCASE,
  length   INTEGER NOT NULL,
  rank     INTEGER NOT NULL,
  PRIMARY KEY (entry, position)
) WITHOUT ROWID;

-- zidian_english: trigram index of zidian.english, rowid = zidian.id. A LIKE on its english
-- column with three or more characters between wildcards is answered from the index instead of a
-- scan of every entry. It holds no copy of the text and is filled after zidian (rebuild).
CREATE VIRTUAL TABLE zidian_english USING fts5(english, content='zidian', content_rowid='id', tokenize='trigram');

CREATE TABLE flword (
  flag    TEXT    NOT NULL COLLATE NOCASE,
  xuhao   INTEGER NOT NULL,
  word    TEXT    NOT NULL COLLATE NOCASE,
  pinyin  TEXT    NOT NULL COLLATE NOCASE,
  english TEXT    NOT NULL COLLATE NOCASE
);
CREATE INDEX flword_by_flag ON flword (flag, xuhao);

CREATE TABLE flsentence (
  sentence TEXT NOT NULL COLLATE NOCASE,
  pinyin   TEXT NOT NULL COLLATE NOCASE,
  english  TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX flsentence_by_english ON flsentence (english);

CREATE TABLE pinyinE (
  zimu   TEXT NOT NULL COLLATE NOCASE,
  pinyin TEXT NOT NULL COLLATE NOCASE,
  pfile  TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX pinyinE_by_letter ON pinyinE (zimu, pfile);
CREATE INDEX pinyinE_by_clip ON pinyinE (pfile);

-- The centre line of every stroke of wordstroke, from where the stroke starts to where it ends:
-- points "x,y;x,y;..." in the same 250 x 250 picture (whole pixels, y downwards). Writing
-- practice checks the learner's strokes against it.
CREATE TABLE strokemedian (
  wordname     TEXT    NOT NULL COLLATE NOCASE,
  strokenumber INTEGER NOT NULL,
  points       TEXT    NOT NULL
);
CREATE INDEX strokemedian_by_word ON strokemedian (wordname, strokenumber);
