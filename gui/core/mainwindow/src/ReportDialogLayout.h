// The look the report dialogs share: a warning icon beside a header text, the
// body below, and the buttons right-aligned in a white frame at the bottom.
#pragma once

#include <QList>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace Bench
{

// Styles the header text and lays the dialog out around it, the body and the buttons.
void layOutReportDialog(QDialog& dialog, QLabel* header, QWidget* body,
                        const QList<QPushButton*>& buttons);

} // namespace Bench
