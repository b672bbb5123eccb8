#include "dictionary/chinese_english_tab.h"

#include "dictionary/entry_tooltip.h"
#include "dictionary/lookups.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "writing/stroke_buttons.h"
#include "writing/stroke_lookup.h"

#include <QLabel>
#include <QLineEdit>

namespace zixue {

ChineseEnglishTab::ChineseEnglishTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet6"));
    auto* label = new QLabel(QStringLiteral("Chinese words:"), this);
    label->setObjectName(QStringLiteral("TntLabel411"));
    label->setGeometry(8, 10, 90, 20);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit2"));
    m_edit->setFont(fonts::cjk(16));
    m_edit->setGeometry(100, 6, 156, 28);
    m_edit->installEventFilter(new ChineseOnlyKeyFilter(m_edit));
    connect(m_edit, &QLineEdit::textChanged, this, &ChineseEnglishTab::TntEdit2Change);

    m_characterGrid = new DataGrid(QStringLiteral("TntDBGrid4"), db.query(3), this);
    m_characterGrid->setTitleRow(false);
    m_characterGrid->setGeometry(8, 40, 65, 350);
    m_characterGrid->setColumns({{QStringLiteral("wordname"), 40}});
    connect(m_characterGrid, &DataGrid::doubleClicked, this, &ChineseEnglishTab::TntDBGrid4DblClick);

    m_entryGrid = new DataGrid(QStringLiteral("TntDBGrid3"), db.query(4), this);
    m_entryGrid->setGeometry(258, 40, 486, 350);
    m_entryGrid->setColumns({{QStringLiteral("words"), 100}, {QStringLiteral("english"), 200}, {QStringLiteral("pinyin"), 160}});
    m_entryGrid->setColumnFont(QStringLiteral("english"), fonts::mono(16));
    m_entryGrid->setColumnFont(QStringLiteral("pinyin"), fonts::pinyin(16));
    new EntryToolTip(m_entryGrid);

    buildStrokeButtons();
}

void ChineseEnglishTab::buildStrokeButtons()
{
    // The writing demo's block under this tab's names; here hovering always lights a button.
    auto* block = new StrokeButtons({QStringLiteral("RzBitBtn_d"), QStringLiteral("RzButton_d1"),
                                     QStringLiteral("RzButton_start"), QStringLiteral("RzButton_clear")},
                                    this);
    block->move(82, 40);
    connect(block, &StrokeButtons::letter, this, &ChineseEnglishTab::strokeLetterClick);
    connect(block, &StrokeButtons::wildcard, this, &ChineseEnglishTab::RzButton_d1Click);
    connect(block, &StrokeButtons::startNew, this, &ChineseEnglishTab::RzButton_startClick);
    connect(block, &StrokeButtons::clearLast, this, &ChineseEnglishTab::RzButton_clearClick);
}

void ChineseEnglishTab::resetStrokeLookup()
{
    m_dictionaryStrokeCode.clear();
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::TntEdit2Change()
{
    const LookupText lookup = headwordLookupText(m_edit->text());
    if (!lookup.refusal.isEmpty()) {
        MessageBox::information(lookup.refusal);
        return;
    }
    if (lookup.text.isEmpty())
        return;
    Query* query = m_db.query(4);
    // This lookup has no message of its own: the engine's text goes to the error box.
    if (!runHeadwordLookup(*query, lookup.text))
        MessageBox::error(query->errorText());
}

void ChineseEnglishTab::strokeLetterClick(QChar letter)
{
    m_dictionaryStrokeCode.append(letter);
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::RzButton_d1Click()
{
    m_dictionaryStrokeCode.append(QLatin1Char('%'));
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::RzButton_startClick()
{
    m_dictionaryStrokeCode.clear();
    FindByStrokes(m_db.query(3), QString());
}

void ChineseEnglishTab::RzButton_clearClick()
{
    m_dictionaryStrokeCode.chop(1);
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::TntDBGrid4DblClick()
{
    Query* query = m_db.query(3);
    if (!query->isOpen() || query->recordCount() == 0)
        return;
    const QString value = m_characterGrid->currentValue();
    if (m_edit->text().isEmpty() ||
        MessageBox::question(QStringLiteral("There are character in EditBox, Clear it or Not?")))
        m_edit->setText(value);
    else
        m_edit->setText(m_edit->text() + value);
}

} // namespace zixue
