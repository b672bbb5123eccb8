#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QTabWidget;

namespace zixue {

class MainDatabase;
class HoverButton;
class NavigationTree;
class PageHost;
class WheelRouter;
class WritingTab;
class BasicStrokesTab;
class ComponentsTab;
class ChineseEnglishTab;
class EnglishChineseTab;
class DailyWordsTab;
class SentenceTab;
namespace help {
class HelpLauncher;
}

// The main window: six module buttons over five stacked module panels.
class TMainApp final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 748;
    static constexpr int kClientHeight = 465;

    explicit TMainApp(QWidget* parent = nullptr);
    ~TMainApp() override;

    // Draws the practice grids and, when the database file is present, runs the first queries.
    void FormShow();

    MainDatabase& database() { return *m_db; }
    PageHost& dialogPages() { return *m_dialogPages; }
    PageHost& alphabetPages() { return *m_alphabetPages; }
    WheelRouter& wheelRouter() { return *m_wheelRouter; }

    // The one help window of the run.
    help::HelpLauncher& helpLauncher() { return *m_help; }

    // How Help opens help.chm (by default in the help window); replaceable for tests.
    using HelpOpener = std::function<void(const QString& path)>;
    void setHelpOpener(HelpOpener opener) { m_helpOpener = std::move(opener); }

    // Docks the two start-up pages (done once, at the first paint).
    void dockStartPages();
    // Shows the tone practice page on a syllable's clip ("p0024").
    void openTonePractice(const QString& clip);

public slots:
    void RzButton1Click();
    void RzButton2Click();
    void RzButton3Click();
    void RzButton4Click();
    void RzButton5Click();
    void RzButton6Click();
    void TntTreeView1Change();
    void TntTreeView2Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPanel(QFrame* panel);
    QTabWidget* makePageControl(const QString& name, QFrame* panel, QSize size);

    MainDatabase* m_db = nullptr;
    std::array<HoverButton*, 6> m_buttons{};
    QFrame* m_panel1 = nullptr;
    QFrame* m_panel2 = nullptr;
    QFrame* m_panel3 = nullptr;
    QFrame* m_panel4 = nullptr;
    QFrame* m_panel5 = nullptr;
    QFrame* m_panel6 = nullptr;
    NavigationTree* m_dialogTree = nullptr;
    NavigationTree* m_alphabetTree = nullptr;
    PageHost* m_dialogPages = nullptr;
    PageHost* m_alphabetPages = nullptr;
    WheelRouter* m_wheelRouter = nullptr;
    WritingTab* m_writingTab = nullptr;
    BasicStrokesTab* m_strokesTab = nullptr;
    ComponentsTab* m_componentsTab = nullptr;
    ChineseEnglishTab* m_chineseEnglishTab = nullptr;
    EnglishChineseTab* m_englishChineseTab = nullptr;
    DailyWordsTab* m_dailyWordsTab = nullptr;
    SentenceTab* m_sentenceTab = nullptr;
    help::HelpLauncher* m_help = nullptr;
    HelpOpener m_helpOpener;
};

// Captions of the two navigation trees, in order.
QStringList dialogTreeCaptions();
QStringList alphabetTreeCaptions();

} // namespace zixue
