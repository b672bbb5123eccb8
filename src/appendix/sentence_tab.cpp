/*
 * Builds the Sentence tab: an edit, a search button and a grid that is built on query 9 of the
 * MainDatabase, the same query that loadAll and the button run. loadAll fills it with the start-up
 * list. The button runs the full list when the edit is blank, or otherwise a statement that
 * searchStatement builds from the typed words with bound parameters. Any run that fails shows the
 * open-database error message.
 */
#include "appendix/sentence_tab.h"

#include "database/statements.h"
#include "dictionary/search_text.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "shell/widgets.h"

#include <QHeaderView>
#include <QLineEdit>

namespace zixue {

SentenceTab::SentenceTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet5"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit3"));
    m_edit->setFont(fonts::cjk(16));
    m_edit->setGeometry(8, 6, 113, 26);

    m_search = new HoverButton(QStringLiteral("RzButton13"), QStringLiteral("Search"), this);
    m_search->setGeometry(128, 5, 75, 26);
    connect(m_search, &QPushButton::clicked, this, &SentenceTab::RzButton13Click);

    m_grid = new DataGrid(QStringLiteral("TntDBGrid7"), db.query(9), this);
    m_grid->setGeometry(0, 40, 746, 355);
    m_grid->horizontalHeader()->setFont(fonts::sans(16));
    m_grid->setColumns({{QStringLiteral("sentence"), 160}, {QStringLiteral("pinyin"), 300}, {QStringLiteral("english"), 386}});
    m_grid->setColumnFont(QStringLiteral("pinyin"), fonts::pinyin(16));
    m_grid->setColumnFont(QStringLiteral("english"), fonts::mono(16));
}

bool SentenceTab::loadAll()
{
    if (m_db.query(9)->run(QString::fromLatin1(sql::kSentencesAtStart)))
        return true;
    MessageBox::information(QString::fromLatin1(sql::kOpenDatabaseError));
    return false;
}

// Each word becomes one "like" condition, and the conditions are joined with "and", so every word
// must occur somewhere in the row. For words {"ni","hao"} with english true, this gives "english
// like :w1 and english like :w2", with w1 = "%ni%" and w2 = "%hao%". Parameters are appended to
// params, which is never cleared here. With no words the conditions line is empty.
QString SentenceTab::searchStatement(const QStringList& words, bool english, Query::Params* params)
{
    const QString column = english ? QStringLiteral("english") : QStringLiteral("sentence");
    QString conditions;
    for (int i = 0; i < words.size(); ++i) {
        const QString name = QStringLiteral("w%1").arg(i + 1);
        if (i > 0)
            conditions += QStringLiteral(" and ");
        conditions += column + QStringLiteral(" like :") + name;
        // Bound, not pasted into the text: a quote in a word is just a character to find.
        params->emplace_back(name, QLatin1Char('%') + words.at(i) + QLatin1Char('%'));
    }
    return QString::fromLatin1(sql::kSentenceSearchLine1) + QLatin1Char('\n') + conditions +
           QString::fromLatin1(sql::kSentenceSearchOrder);
}

void SentenceTab::RzButton13Click()
{
    const QString text = trimBlanks(m_edit->text());
    Query* query = m_db.query(9);
    bool opened = false;
    // After trimming, a blank edit gives the full list with kSentencesAll, which is not the
    // start-up statement that loadAll uses.
    if (text.isEmpty()) {
        opened = query->run(QString::fromLatin1(sql::kSentencesAll));
    } else {
        Query::Params params;
        // The first character picks the column: ASCII (code 127 or below) searches english,
        // anything else searches sentence. So "hello 你" searches english, and "你 hello" searches
        // sentence.
        const QString statement = searchStatement(searchWords(text), text.at(0).unicode() <= 127, &params);
        opened = query->run(statement, params);
    }
    if (!opened)
        MessageBox::information(QString::fromLatin1(sql::kOpenDatabaseError));
}

} // namespace zixue
