/*
 * Builds the main window and switches between its modules. The constructor lays out the button
 * strip on Panel1 and five same-sized module panels. It fills them with tab pages and with two
 * tree-and-PageHost pairs, then installs an application-wide WheelRouter over grids that the tabs
 * built. Each module button shows one panel and hides the others. A tree change maps the selected
 * row or caption to a page name for PageHost to create, dock and show. The start-up pages are
 * docked from paintEvent or a zero timer after showing. Closing the window sets the quitting state
 * and leaves the event loop.
 */
#include "shell/main_window.h"

#include "appendix/daily_words_tab.h"
#include "appendix/sentence_tab.h"
#include "database/connection.h"
#include "database/statements.h"
#include "dictionary/chinese_english_tab.h"
#include "dictionary/english_chinese_tab.h"
#include "exercise/exercise_page.h"
#include "help/help_viewer.h"
#include "lessons/lesson_pages.h"
#include "pinyin/pinyin_pages.h"
#include "reference/components_tab.h"
#include "reference/strokes_tab.h"
#include "services/app_state.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "shell/input_routing.h"
#include "shell/main_database.h"
#include "shell/page_host.h"
#include "shell/widgets.h"
#include "strokes/picture.h"
#include "tones/tone_practice_page.h"
#include "writing/writing_tab.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace zixue {

// Row i of the dialog tree must match lessonPageNames at index i, because TntTreeView1Change turns
// the selected position straight into a page name.
QStringList dialogTreeCaptions()
{
    return {QStringLiteral("1:The Basic Knowledge of Chinese"),
            QStringLiteral("2:Daily Greeting"),
            QStringLiteral("3:Appeal,acknowledgement,apology,blessing"),
            QStringLiteral("4:Introduction"),
            QStringLiteral("5:Farewell"),
            QStringLiteral("6:Number and Currency"),
            QStringLiteral("7:Date and Time"),
            QStringLiteral("8:Making a Call"),
            QStringLiteral("9:Ask the way"),
            QStringLiteral("10:Shopping"),
            QStringLiteral("11:Repasting in the restaurant"),
            QStringLiteral("12:Hotels"),
            QStringLiteral("13:At the hospital"),
            QStringLiteral("14:Exchange foreign currency"),
            QStringLiteral("15:Post office"),
            QStringLiteral("16:Weather"),
            QStringLiteral("17:Travel"),
            QStringLiteral("18:Business affairs"),
            QStringLiteral("19:Olympic Games and sports"),
            QStringLiteral("20:Customs at the airport")};
}

namespace {

// Page names and tree captions are both built from this string, so the two lists keep the same
// length and order.
const QString kAlphabetLetters = QStringLiteral("ABCDEFGHJKLMNOPQRSTWXYZ");

QStringList lessonPageNames()
{
    QStringList names;
    // Units are zero-padded to two digits, so unit 1 gives TntForm01 and unit 20 gives TntForm20.
    for (int unit = 1; unit <= 20; ++unit)
        names.append(QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0')));
    return names;
}

QStringList alphabetPageNames()
{
    QStringList names{QStringLiteral("TntFormwpin")};
    for (QChar letter : kAlphabetLetters)
        names.append(QStringLiteral("TntFormw") + letter.toLower());
    // The result is 26 names: TntFormwpin, then TntFormwa to TntFormwz for the 23 letters, then
    // exercise and tones, in the same order as alphabetTreeCaptions.
    names.append(QStringLiteral("TntFormExercise"));
    names.append(QStringLiteral("TntFormTones"));
    return names;
}

QWidget* createAlphabetModulePage(const QString& name)
{
    // Two names get their own page types, and every other name goes to the pinyin page factory;
    // PageHost::create hides whatever comes back.
    if (name == QLatin1String("TntFormExercise"))
        return exercise::createExercisePage();
    if (name == QLatin1String("TntFormTones")) {
        auto* page = new tones::TonePracticePage;
        page->hide();
        return page;
    }
    return pinyin::createPinyinPage(name);
}

QFrame* makePanel(const QString& name, QWidget* parent, QRect geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::NoFrame);
    // An opaque panel background fully covers the panels stacked behind it.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kGrey244);
    panel->setPalette(pal);
    return panel;
}

} // namespace

QStringList alphabetTreeCaptions()
{
    QStringList captions{QStringLiteral("Pinyin")};
    for (QChar letter : kAlphabetLetters)
        captions.append(QString(letter));
    captions.append(QStringLiteral("Exercise"));
    captions.append(QStringLiteral("Tone practice"));
    return captions;
}

TMainApp::TMainApp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainApp"));
    setWindowTitle(QApplication::applicationName());
    setFixedSize(kClientWidth, kClientHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(fonts::sans(11));

    m_db = new MainDatabase(this);

    // Starting at (-1,-1) and 749 by 466 in size, Panel1 ends exactly at the 748 by 465 client
    // edges, while its own top row and left column lie outside.
    m_panel1 = makePanel(QStringLiteral("Panel1"), this, {-1, -1, 749, 466});

    struct ButtonSpec {
        const char* caption;
        const char* hint;
    };
    static constexpr ButtonSpec kButtons[] = {
        {"Alphabet", "Chinese Alphabet and Phonetic symbol of Chinese Characters."},
        {"Word", "Chinese characters: their basic strokes, their components and how to write them."},
        {"Dialog", "Chinese Dialogs"},
        {"Dictionary", "Chinese - English dictionary"},
        {"Appendix", "Appendix"},
        {"Help", "Help and User guide."},
    };
    for (int i = 0; i < 6; ++i) {
        auto* button = new HoverButton(QStringLiteral("RzButton%1").arg(i + 1),
                                       QString::fromLatin1(kButtons[i].caption), m_panel1);
        button->setToolTip(QString::fromLatin1(kButtons[i].hint));
        // On an 80-pixel pitch, the sixth button (Help) starts at x=409 in Panel1, which is x=408
        // in the window.
        button->setGeometry(9 + 80 * i, 9, 75, 28); // Panel1 sits at (-1, -1)
        m_buttons[std::size_t(i)] = button;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &TMainApp::RzButton1Click);
    connect(m_buttons[1], &QPushButton::clicked, this, &TMainApp::RzButton2Click);
    connect(m_buttons[2], &QPushButton::clicked, this, &TMainApp::RzButton3Click);
    connect(m_buttons[3], &QPushButton::clicked, this, &TMainApp::RzButton4Click);
    connect(m_buttons[4], &QPushButton::clicked, this, &TMainApp::RzButton5Click);
    connect(m_buttons[5], &QPushButton::clicked, this, &TMainApp::RzButton6Click);

    // Stacking order: each later panel in front.
    m_panel6 = makePanel(QStringLiteral("Panel6"), this, {1, 44, 748, 421});
    m_panel2 = makePanel(QStringLiteral("Panel2"), this, {1, 44, 748, 421});
    m_panel3 = makePanel(QStringLiteral("Panel3"), this, {1, 44, 748, 421});
    m_panel4 = makePanel(QStringLiteral("Panel4"), this, {1, 44, 748, 421});
    // Until a button is pressed, all five panels are visible and Panel5, created last, lies in
    // front, so the window opens on the alphabet module.
    m_panel5 = makePanel(QStringLiteral("Panel5"), this, {0, 44, 748, 421});

    // Word
    QTabWidget* word = makePageControl(QStringLiteral("RzPageControl1"), m_panel3, {749, 423});
    // Every tab shares the one MainDatabase and its queries; the addTab order sets the tab order.
    m_strokesTab = new BasicStrokesTab(*m_db, word);
    m_componentsTab = new ComponentsTab(*m_db, word);
    m_writingTab = new WritingTab(*m_db, word);
    word->addTab(m_strokesTab, QStringLiteral("The Basic Strokes"));
    word->addTab(m_componentsTab, QStringLiteral("Chinese Characters Components"));
    word->addTab(m_writingTab, QStringLiteral("Chinese Characters Writting Demo"));

    // Dictionary
    QTabWidget* dictionary = makePageControl(QStringLiteral("RzPageControl3"), m_panel4, {749, 423});
    m_chineseEnglishTab = new ChineseEnglishTab(*m_db, dictionary);
    m_englishChineseTab = new EnglishChineseTab(*m_db, dictionary);
    dictionary->addTab(m_chineseEnglishTab, QStringLiteral("Chinese - English Dictionary"));
    dictionary->addTab(m_englishChineseTab, QStringLiteral("English - Chinese Dictionary"));

    // Appendix
    QTabWidget* appendix = makePageControl(QStringLiteral("RzPageControl2"), m_panel6, {750, 424});
    m_dailyWordsTab = new DailyWordsTab(*m_db, appendix);
    m_sentenceTab = new SentenceTab(*m_db, appendix);
    appendix->addTab(m_dailyWordsTab, QStringLiteral("Daily Words"));
    appendix->addTab(m_sentenceTab, QStringLiteral("Sentence"));
    for (QWidget* sheet : {static_cast<QWidget*>(m_dailyWordsTab), static_cast<QWidget*>(m_sentenceTab)}) {
        sheet->setAutoFillBackground(true);
        QPalette pal = sheet->palette();
        pal.setColor(QPalette::Window, kSkyBlue);
        sheet->setPalette(pal);
    }

    // Dialog
    m_dialogTree = new NavigationTree(QStringLiteral("TntTreeView1"), dialogTreeCaptions(), m_panel2);
    m_dialogTree->setGeometry(4, 4, 146, 413);
    // The page origin x=154 lies just right of the tree, which ends at 4+146=150.
    m_dialogPages = new PageHost(m_panel2, {154, 1}, lessonPageNames(), &lessons::createLessonPage, this);
    connect(m_dialogTree, &NavigationTree::chosen, this, &TMainApp::TntTreeView1Change);

    // Alphabet
    m_alphabetTree = new NavigationTree(QStringLiteral("TntTreeView2"), alphabetTreeCaptions(), m_panel5);
    m_alphabetTree->setGeometry(3, 2, 134, 415);
    m_alphabetPages = new PageHost(m_panel5, {140, 2}, alphabetPageNames(), &createAlphabetModulePage, this);
    connect(m_alphabetTree, &NavigationTree::chosen, this, &TMainApp::TntTreeView2Change);
    // The lambda captures this; the destructor clears the opener so it is never called on a
    // destroyed window.
    tones::setTonePracticeOpener([this](const QString& clip) { openTonePractice(clip); });

    m_wheelRouter = new WheelRouter(this);
    QList<QAbstractItemView*> grids;
    for (const char* name : {"TntDBGrid4", "TntDBGrid3", "TntDBGrid2", "TntDBGrid5", "TntDBGrid6", "TntDBGrid7",
                             "TntDBGrid8"})
        grids.append(findChild<QAbstractItemView*>(QString::fromLatin1(name)));
    m_wheelRouter->setGrids(grids);
    // As an application filter it sees events for every object; the destructor removes it before
    // the child router is deleted.
    qApp->installEventFilter(m_wheelRouter);

    m_help = new help::HelpLauncher(this);
    // This is the default opener; setHelpOpener can replace it.
    m_helpOpener = [this](const QString& path) { m_help->open(path); };
}

TMainApp::~TMainApp()
{
    tones::setTonePracticeOpener({});
    qApp->removeEventFilter(m_wheelRouter);
}

void TMainApp::openTonePractice(const QString& clip)
{
    // Through the tree, so its selection and the page shown agree as after a click.
    const QString caption = alphabetTreeCaptions().constLast();
    const auto items = m_alphabetTree->findItems(caption, Qt::MatchExactly);
    if (items.isEmpty())
        return;
    m_alphabetTree->setCurrentItem(items.first());
    // If the selection did not take, stop here; setSyllable is then called only when a
    // TntFormTones page exists once the selection is made.
    if (m_alphabetTree->selectedCaption() != caption)
        return;
    if (auto* page = qobject_cast<tones::TonePracticePage*>(m_alphabetPages->page(QStringLiteral("TntFormTones"))))
        page->setSyllable(clip);
}

QTabWidget* TMainApp::makePageControl(const QString& name, QFrame* panel, QSize size)
{
    auto* control = new PageControl(name, panel);
    control->setGeometry(0, 0, size.width(), size.height());
    return control;
}

void TMainApp::FormShow()
{
    // The grids are drawn before the database check, so they appear even without the database.
    DrawGrid(*m_writingTab->picture(), clRed);
    DrawGrid(*m_strokesTab->picture(), clRed);
    DrawGrid(*m_componentsTab->picture(), clRed);
    // Without the database file, the message is shown and the three initial loads are skipped.
    if (!databaseFileExists()) {
        MessageBox::information(QString::fromLatin1(sql::kDatabaseMissing));
        return;
    }
    m_writingTab->resetStrokeLookup();
    m_chineseEnglishTab->resetStrokeLookup();
    m_sentenceTab->loadAll();
}

void TMainApp::dockStartPages()
{
    // Each start-up page once, as soon as it exists; docking again would show it again.
    QWidget* unitOne = m_dialogPages->page(QStringLiteral("TntForm01"));
    // A page that does not exist yet returns null and is tried again at the next paint or timer. A
    // docked page already has the panel as parent, so later calls leave it alone even if it was
    // hidden.
    if (unitOne && unitOne->parentWidget() != m_panel2)
        m_dialogPages->dock(unitOne);
    QWidget* alphabet = m_alphabetPages->page(QStringLiteral("TntFormwpin"));
    if (alphabet && alphabet->parentWidget() != m_panel5)
        m_alphabetPages->dock(alphabet);
}

void TMainApp::paintEvent(QPaintEvent* event)
{
    // Docking happens before painting, so the pages show up in the same frame.
    dockStartPages();
    QWidget::paintEvent(event);
}

void TMainApp::showEvent(QShowEvent* event)
{
    // The panels cover the whole client area, so the window's own surface may never be painted:
    // dock from the message loop as well, once the start-up pages exist.
    QTimer::singleShot(0, this, &TMainApp::dockStartPages);
    QWidget::showEvent(event);
}

void TMainApp::closeEvent(QCloseEvent* event)
{
    // Leave any clip list, wait or animation in progress and end the run.
    setQuitting(true);
    event->accept();
    QCoreApplication::exit(0);
}

void TMainApp::showPanel(QFrame* panel)
{
    // Panel1 is not in the list, so the button strip stays visible while exactly the given panel
    // of the five shows.
    for (QFrame* p : {m_panel2, m_panel3, m_panel4, m_panel5, m_panel6})
        p->setVisible(p == panel);
}

// Alphabet shows Panel5, Word Panel3, Dialog Panel2, Dictionary Panel4 and Appendix Panel6.
void TMainApp::RzButton1Click() { showPanel(m_panel5); }
void TMainApp::RzButton2Click() { showPanel(m_panel3); }
void TMainApp::RzButton3Click() { showPanel(m_panel2); }
void TMainApp::RzButton4Click() { showPanel(m_panel4); }
void TMainApp::RzButton5Click() { showPanel(m_panel6); }

void TMainApp::RzButton6Click()
{
    // A relative name, so help.chm is looked for in the working directory; nothing happens if it
    // is missing or no opener is set.
    const QFileInfo help(QStringLiteral("help.chm"));
    if (help.exists() && m_helpOpener)
        m_helpOpener(help.absoluteFilePath());
}

void TMainApp::TntTreeView1Change()
{
    const int position = m_dialogTree->selectedPosition();
    // A position outside the name list, including a negative value, is ignored; row 0 chooses
    // TntForm01.
    if (position < 0 || position >= m_dialogPages->pageNames().size())
        return;
    m_dialogPages->choose(m_dialogPages->pageNames().at(position));
}

void TMainApp::TntTreeView2Change()
{
    const QString caption = m_alphabetTree->selectedCaption();
    const QStringList captions = alphabetTreeCaptions();
    // For example, "B" is at index 2 of the captions, so it chooses TntFormwb, the name at index
    // 2.
    const int position = captions.indexOf(caption);
    if (position < 0)
        return;
    m_alphabetPages->choose(m_alphabetPages->pageNames().at(position));
}

} // namespace zixue
