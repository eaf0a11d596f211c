// The preview of a screenshot of the central view, at half size, with the
// choice to save it; what is saved is the grab itself, at full size. GUI
// thread only.
#pragma once

#include "Bench/Export.h"

#include <QDialog>
#include <QPixmap>

namespace Bench
{

class BENCH_CORE_API ScreenshotDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ScreenshotDialog(const QPixmap& grab, QWidget* parent = nullptr);

    // Runs the preview; when it is accepted, asks for a file (starting in
    // folder) and saves the grab in the format of its suffix, with "Save
    // error" when that fails. True when a file was written.
    static bool takeScreenshot(QWidget* view, QWidget* parent, const QString& folder);
};

} // namespace Bench
