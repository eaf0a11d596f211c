/*
 * Shows the project's help as one HTML page in a text browser and exports that page as PDF. page()
 * collects the descriptions of the project and its slides, and refresh() puts the result in the
 * browser, once at construction and again on each show(). The slide headings carry anchors that
 * scrollToSlide() jumps to, so both must build the anchor name alike. The window size is kept in
 * the settings between uses.
 */
#include "Bench/SlideHelpDialog.h"

#include "Bench/BenchVersion.h"
#include "Bench/DialogPresenter.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/SlideElement.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace Bench
{

namespace
{

// Shared by resizeEvent(), which writes it, and sizeHint(), which reads it back.
const char* const SizeKey = "slides/help/size";

// Returns the value as it stands, so markup in a description takes effect on the page; text() is
// the escaped variant for plain values such as titles.
QString html(const ElementBase& element, const char* property)
{
    return QString::fromStdString(element.getPropertyValue(property));
}

QString text(const ElementBase& element, const char* property)
{
    return html(element, property).toHtmlEscaped();
}

} // namespace

SlideHelpDialog::SlideHelpDialog(QWidget* parent)
    : QDialog(parent), _pBrowser(new QTextBrowser(this))
{
    setWindowTitle(tr("Help"));
    setWindowIcon(QIcon(":/Bench/MainIcon"));
    // Replaces the window type bits with Tool and keeps the other flags.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);

    auto* exportButton = new QPushButton(tr("Export as PDF"), this);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise start an export.
    exportButton->setAutoDefault(false);
    connect(exportButton, &QPushButton::clicked, this, &SlideHelpDialog::print);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_pBrowser);
    layout->addWidget(exportButton);

    // External links go through QDesktopServices, which is how a player link in a description
    // reaches SlideViewerDialog::handleUrl().
    _pBrowser->setOpenExternalLinks(true);
    _pBrowser->setSearchPaths(ElementHelpers::pluginLocations(Project::instance()));
    _pBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _pBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _pBrowser->setWordWrapMode(QTextOption::WordWrap);

    setAutoFillBackground(true);
    refresh();
}

SlideHelpDialog::~SlideHelpDialog() = default;

QString SlideHelpDialog::page(const Project& project)
{
    QString page;
    const QString description = html(project, "Description");
    if (!description.isEmpty())
        page += QString("<h1>%1</h1>%2<hr>").arg(text(project, "Title"), description);
    for (const SlideElement* slide : project.getSlides())
    {
        const QString slideDescription = html(*slide, "Description");
        // A slide without a description gets no anchor either, so scrolling to it finds no target.
        if (slideDescription.isEmpty())
            continue;
        QString title = text(*slide, "title");
        if (title.isEmpty())
            title = slide->getElementName().toHtmlEscaped();
        // The slide with index 2 gets the anchor "slide2". The three values go into one arg() call
        // because chained calls would also replace a "%2" that happens to occur in a title or
        // description.
        page += QString("<h2><a name=\"slide%1\">%2</a></h2>%3<hr>")
                    .arg(QString::number(slide->getIndex()), title, slideDescription);
    }
    page += QString("<p>Author: %1<br>Version: %2<br>Created on: %3</p>")
                .arg(text(project, "Author"), text(project, "Version"),
                     project.getSaveDate().toString("dd.MM.yyyy"));
    page += QString("<p>%1<br>%2 %3</p>")
                .arg(text(project, "Copyright"), QCoreApplication::applicationName(),
                     QString::fromUtf8(BenchVersionName()));
    return page;
}

void SlideHelpDialog::refresh()
{
    _pBrowser->setHtml(page(Project::instance()));
}

// QWidget::show() isn't virtual, so the refresh happens just for calls made through this class.
void SlideHelpDialog::show()
{
    refresh();
    QDialog::show();
}

void SlideHelpDialog::scrollToSlide(int index)
{
    if (isVisible())
        _pBrowser->scrollToAnchor(QString("slide%1").arg(index));
}

void SlideHelpDialog::scrollToAnchor(const QString& anchor)
{
    if (isVisible())
        _pBrowser->scrollToAnchor(anchor);
}

QSize SlideHelpDialog::sizeHint() const
{
    // The fallback of 500 by 500 applies until a first resize has stored a size.
    return QSettings().value(SizeKey, QSize(500, 500)).toSize();
}

void SlideHelpDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    QSettings().setValue(SizeKey, size());
}

void SlideHelpDialog::print()
{
    QString path = DialogPresenter::getSaveFileName(this, tr("Save File"),
                                                    Project::instance().getFileName() + ".pdf",
                                                    tr("PDF Document (*.pdf)"));
    if (path.isEmpty())
        return;
    // "report" becomes "report.pdf", while a name that already has a suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += ".pdf";

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    _pBrowser->document()->print(&printer);
    // QTextDocument::print() returns nothing, so failure is read from the printer's state and from
    // whether the file exists.
    if (printer.printerState() == QPrinter::Error || !QFileInfo(path).isFile())
    {
        DialogPresenter::warning(this, tr("Export as PDF"),
                                 tr("Cannot write the file %1.").arg(path));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Bench
