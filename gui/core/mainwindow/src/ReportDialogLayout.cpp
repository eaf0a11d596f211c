/*
 * Arranges a report dialog from parts made by the caller, nesting an inner layout with margins and
 * a button frame in an outer layout without any.
 */
#include "ReportDialogLayout.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Bench
{

// Call it once per dialog, and before the dialog has a layout: Qt does not replace an existing
// one. The dialog ends up as owner of the header, body and buttons through the layouts.
void layOutReportDialog(QDialog& dialog, QLabel* header, QWidget* body,
                        const QList<QPushButton*>& buttons)
{
    header->setWordWrap(true);
    header->setContentsMargins(0, 10, 0, 10);
    QFont font = header->font();
    font.setPointSize(10);
    header->setFont(font);
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* headerLayout = new QHBoxLayout;
    headerLayout->addWidget(icon);
    headerLayout->addWidget(header, 1);

    auto* buttonFrame = new QFrame(&dialog);
    buttonFrame->setStyleSheet(
        "QFrame { background-color: white; border-top: 1px solid lightGray;}");
    auto* buttonLayout = new QHBoxLayout(buttonFrame);
    // The stretch takes the spare width and pushes the buttons to the right, in list order.
    buttonLayout->addStretch();
    for (QPushButton* button : buttons)
        buttonLayout->addWidget(button);

    auto* innerLayout = new QVBoxLayout;
    innerLayout->setSpacing(10);
    innerLayout->setContentsMargins(12, 12, 12, 12);
    innerLayout->addLayout(headerLayout);
    innerLayout->addWidget(body);
    auto* outerLayout = new QVBoxLayout(&dialog);
    // No margin here, so that the white frame reaches the edges of the dialog.
    outerLayout->setSpacing(0);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addLayout(innerLayout);
    outerLayout->addWidget(buttonFrame);
}

} // namespace Bench
