#include "writing/writing_demo_window.h"

namespace zixue {

TTntForm_writtingdemo::TTntForm_writtingdemo(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TntForm_writtingdemo"));
    setWindowTitle(QStringLiteral("Writting Demo"));
    setFixedSize(344, 295);
}

} // namespace zixue
