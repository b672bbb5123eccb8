/*
 * Builds the English-Chinese tab. Enter in the box and the Search button both call
 * RzButton14Click. It turns the phrase into lookup text with englishLookupText and runs
 * runEnglishLookup into query 11, whose English, headword and pinyin columns the grid shows. A
 * refused phrase shows its own message, and a failed run shows the fixed open-database message
 * rather than the engine's text.
 */
#include "dictionary/english_chinese_tab.h"

#include "database/statements.h"
#include "dictionary/entry_tooltip.h"
#include "dictionary/lookups.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "shell/widgets.h"

#include <QLabel>
#include <QLineEdit>

namespace zixue {

EnglishChineseTab::EnglishChineseTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet7"));
    auto* label = new QLabel(QStringLiteral("English:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(8, 10, 60, 20);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setGeometry(70, 6, 184, 24);
    // Enter searches exactly as the button does.
    connect(m_edit, &QLineEdit::returnPressed, this, &EnglishChineseTab::RzButton14Click);

    m_search = new HoverButton(QStringLiteral("RzButton14"), QStringLiteral("Search"), this);
    m_search->setGeometry(262, 5, 75, 26);
    connect(m_search, &QPushButton::clicked, this, &EnglishChineseTab::RzButton14Click);

    m_grid = new DataGrid(QStringLiteral("TntDBGrid8"), db.query(11), this);
    m_grid->setGeometry(0, 40, 745, 355);
    m_grid->setColumns({{QStringLiteral("english"), 327}, {QStringLiteral("words"), 199}, {QStringLiteral("pinyin"), 218}});
    m_grid->setColumnFont(QStringLiteral("english"), fonts::mono(16));
    m_grid->setColumnFont(QStringLiteral("pinyin"), fonts::pinyin(16));
    new EntryToolTip(m_grid);
}

void EnglishChineseTab::RzButton14Click()
{
    const LookupText lookup = englishLookupText(m_edit->text());
    if (!lookup.refusal.isEmpty()) {
        MessageBox::information(lookup.refusal);
        return;
    }
    // An empty lookup text runs nothing and leaves the grid's previous rows in place.
    if (lookup.text.isEmpty())
        return;
    if (!runEnglishLookup(*m_db.query(11), lookup.text))
        MessageBox::information(QString::fromLatin1(sql::kOpenDatabaseError));
}

} // namespace zixue
