// The help window of the slide show: one page made of the project's
// description and those of its slides, with a section per described slide
// to scroll to, exported as PDF on request. Its size is kept in the user
// settings. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace Bench
{

class Project;

class BENCH_CORE_API SlideHelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SlideHelpDialog(QWidget* parent = nullptr);
    ~SlideHelpDialog() override;

    // The page refresh() shows. The descriptions are HTML; every other text
    // is inserted as plain text.
    static QString page(const Project& project);

    QSize sizeHint() const override;

public slots:
    void refresh();
    // Refreshes the page first.
    void show();
    // Both do nothing while the window is hidden.
    void scrollToSlide(int index);
    void scrollToAnchor(const QString& anchor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void print();

private:
    QTextBrowser* _pBrowser;
};

} // namespace Bench
