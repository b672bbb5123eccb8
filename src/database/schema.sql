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

-- commonness: how common each zidian entry's headword is, by word frequency, for the English
-- search's order: rank 1 for the most frequent, equal frequencies share a rank, headwords without
-- a frequency (and the name readings of common characters, whose frequency belongs to the common
-- reading) share the last one.
CREATE TABLE commonness (
  entry INTEGER PRIMARY KEY,
  rank  INTEGER NOT NULL
);

-- zidian_english: trigram index of zidian.english, rowid = zidian.id. A phrase of three or more
-- characters (MATCH with the phrase in double quotes, or LIKE '%phrase%') is answered from the
-- index instead of a scan of every entry. It holds no copy of the text and is filled after zidian (rebuild).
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
