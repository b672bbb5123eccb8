#pragma once

// Every statement the program runs, in one place. Texts keep their original spelling and spacing;
// only what SQLite needs differently is changed: len() is length(), and the "Y" literal is bound.
// The English lookup alone has a new text: it ranks by senses (see below).

namespace zixue::sql {

// wordstroke: strokes of a character
inline constexpr char kWordStrokes[] =
    "select * from   wordstroke   where wordname = :wname order by strokenumber;";
// wordbp: strokes of a stroke or component shape
inline constexpr char kShapeStrokes[] = "select * from   wordbp   where wordname = :wname order by strokenumber;";
// wordbp: every shape at once, for the small pictures of the reference tabs
inline constexpr char kAllShapes[] = "select wordname, strokenumber, stroke from wordbp order by wordname, strokenumber;";
// strokemedian: centre lines of a character's strokes, for writing practice
inline constexpr char kStrokeMedians[] =
    "select points from strokemedian where wordname = :wname order by strokenumber;";
// strokemedian: every character's centre lines at once
inline constexpr char kAllStrokeMedians[] =
    "select wordname, points from strokemedian order by wordname, strokenumber;";
// wordpy: readings of a character (natural order)
inline constexpr char kReadings[] = "select pinyin from   wordpy   where wordname = :wname;";
// wordpf: clip of a reading
inline constexpr char kReadingClip[] = "select pfile from   wordpf   where pinyin = :wpinyin;";
// wordstrokename: stroke-sequence lookup
inline constexpr char kFindByStrokes[] =
    "select wordname from   wordstrokename   where stroke like :wname order by strokecount;";
// zidian: marked words beginning with the writing demo's character; :biaozhi is bound to "Y".
inline constexpr char kMarkedWords[] =
    "select words,pinyin,english from  zidian where words like :wname and biaozhi=:biaozhi order by id;";
inline constexpr char kMarkedFlag[] = "Y";
// zidian: headword prefix lookup. :words is the text and "%"; :from and :to bound the same rows
// (the text, and the text with its last character's code one higher), so that the index answers
// though the connection's LIKE is not the engine's own.
inline constexpr char kHeadwordLookup[] =
    "select words,english,pinyin from zidian where words like :words and words >= :from and words < :to order by id;";
// zidian: English lookup. The rows are every entry whose English contains the phrase, found
// through the trigram index (:match is the phrase in quotes; the index needs three or more
// characters, so a shorter phrase, or one with LIKE's "_", reads every entry with :words, "%phrase%"). The order looks at
// the senses (the pieces between semicolons) that contain the phrase: first the entries where one
// of their first three senses is the phrase itself (the same core as :core: no "to", "a", "the" or
// parenthesised notes), then those where a later sense is, then those where the phrase stands as
// whole words in a sense (:whole), then the rest, entries where the phrase only spans two senses
// last. Within each group the commoner headword comes first (commonness.rank), then the shorter
// matching sense, then the dictionary order. english_order is the program's own function
// (dictionary/english_ranking.h) installed on every connection.
inline constexpr char kEnglishLookup[] =
    "select z.words,z.english,z.pinyin from zidian_english e join zidian z on z.id = e.rowid"
    " left join commonness c on c.entry = z.id where zidian_english match :match"
    " order by english_order(z.english, :phrase, :core, :whole, c.rank), z.id;";
inline constexpr char kEnglishLookupShort[] =
    "select z.words,z.english,z.pinyin from zidian z left join commonness c on c.entry = z.id"
    " where z.english like :words order by english_order(z.english, :phrase, :core, :whole, c.rank), z.id;";
// flword: daily words of a topic
inline constexpr char kDailyWords[] =
    "select flag,xuhao,word,pinyin,english from  flword  where flag = :wflag order by xuhao";
// flsentence: the full list at start-up (two blanks before "order") and for an empty search (one blank)
inline constexpr char kSentencesAtStart[] = "select * from  flsentence  order by english";
inline constexpr char kSentencesAll[] = "select * from  flsentence order by english";
// flsentence: the search is two lines; line 2 holds one bound pattern per word
inline constexpr char kSentenceSearchLine1[] = "select * from  flsentence where ";
inline constexpr char kSentenceSearchOrder[] = " order by english;";
// pinyinE: listening exercise
inline constexpr char kExerciseSyllables[] =
    "select pinyin,pfile from   pinyinE   where zimu = :wname order by pfile;";
inline constexpr char kExerciseClipPinyin[] = "select pinyin from  pinyinE  where pfile = :pname";
inline constexpr char kExerciseDistractors[] =
    "select pinyin,pfile from   pinyinE   where zimu = :wname and pfile <> :spin order by pfile;";
inline constexpr char kExerciseChoice[] =
    "select pinyin,pfile from   pinyinE   where zimu = :wname and pfile = :spin order by pfile;";

// Failure messages
inline constexpr char kOpenDatabaseError[] = "Open database error!";
inline constexpr char kOpenWordDatabaseError[] = "Open word database error!";
inline constexpr char kDatabaseMissing[] = "Database file is not exites!";
inline constexpr char kNoRecorder[] = "Sorry!Word database has no recorder!";

} // namespace zixue::sql
