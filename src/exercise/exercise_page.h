#pragma once

#include "database/connection.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QLabel;

namespace zixue {
class ClickLabel;
class HoverButton;
class Query;
} // namespace zixue

namespace zixue::exercise {

// The listening exercise TntFormExercise: ten rows, each a syllable of the chosen letter to hear
// and four written choices of which one is right.
class TTntFormExercise final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    static constexpr int kChoices = 4;

    explicit TTntFormExercise(QWidget* parent = nullptr);
    ~TTntFormExercise() override;

    // The clip names of the current rows, row 1 first.
    const QStringList& exerciseClips() const { return ExerciseClips; }
    // Fixes the random source (tests); without it every build seeds from the clock.
    void setRandomSeed(quint64 seed);

public slots:
    void TntComboBox1Change();
    void RzButton1Click();
    // Loudspeaker, "?" and choice label of a row (0-based row, column 0..3).
    void playRow(int row);
    void revealRow(int row);
    void checkChoice(int row, int column);

private:
    struct Row {
        ClickLabel* loudspeaker = nullptr;
        QLabel* marker = nullptr;
        QLabel* answer = nullptr;
        ClickLabel* help = nullptr;
        std::array<ClickLabel*, kChoices> choices{};
    };
    void buildTable(QWidget* table);
    void showMarker(int row);
    void setAnswerColour(int row, const QColor& colour);
    int draw(int n);
    // The right pinyin of a row's clip, or nothing when the lookup fails (message shown).
    std::optional<QString> rightPinyin(int row);

    Connection m_connection;
    Query* m_queries[4] = {};
    QComboBox* m_letters = nullptr;
    HoverButton* m_button = nullptr;
    std::array<Row, kRows> m_rows{};
    QStringList ExerciseClips;
    QRandomGenerator m_random;
    bool m_fixedSeed = false;
};

// Creates the listening exercise page, hidden.
QWidget* createExercisePage();

} // namespace zixue::exercise
