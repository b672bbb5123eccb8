/*
 * Maps a form name to its page widget. "TntForm01" gets the hand-built unit one page, units 2 to
 * 20 get a LessonPage filled from their loaded content, and any other name gets an empty 592 x 419
 * widget carrying that name. Every page comes back hidden.
 */
#include "lessons/lesson_pages.h"

#include "lessons/lesson_page.h"
#include "lessons/unit_one_page.h"

#include <QRegularExpression>

namespace zixue::lessons {

QWidget* createLessonPage(const QString& formName)
{
    static const QRegularExpression form(QStringLiteral("^TntForm(\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(formName);
    // A name that does not match gives unit 0 and the empty page: "TntForm7" and "Form07" both do,
    // and "TntForm21" matches but lands there too.
    const int unit = match.hasMatch() ? match.captured(1).toInt() : 0;
    QWidget* page = nullptr;
    if (unit == 1) {
        page = new TTntForm01;
    } else if (unit >= 2 && unit <= 20) {
        QString error;
        std::optional<LessonUnit> content = loadLessonUnit(unit, &error);
        // A unit whose content is missing or broken still gets its page, with the title only.
        if (!content && !error.endsWith(QStringLiteral("is not written")))
            qWarning("lesson unit %d: %s", unit, qPrintable(error));
        page = new LessonPage(unit, content);
    } else {
        page = new QWidget;
        page->setObjectName(formName);
        page->setFixedSize(592, 419);
    }
    page->hide();
    return page;
}

} // namespace zixue::lessons
