// The helpers that draw, style or show widgets (GUI thread only).
#include "Bench/Helpers.h"

#include "Bench/Common.h"
#include "Bench/DialogPresenter.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVector>

namespace Bench
{
namespace Helpers
{

// Turns the picture grey and scales its brightness by factor / 255, leaving the alpha channel as
// it was.
QPixmap darkenPixmap(const QPixmap& pixmap, unsigned char factor)
{
    // This format holds 32-bit pixels with colours not multiplied by alpha, so the scan lines can
    // be read and written as QRgb.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int scaled[256];
    // One table entry per grey level saves a division per pixel. With factor 200, level 255 maps
    // to 200 and level 128 to 100.
    for (int i = 0; i < 256; ++i)
        scaled[i] = (i * factor) / 255;
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb pixel = line[x];
            // The weights add up to 32 and the shift divides by 32, so the result stays within 0
            // to 255 and can index the table. Pure red gives 2805 >> 5, which is 87.
            const int luminance = (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) >> 5;
            const int grey = scaled[luminance];
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    return QPixmap::fromImage(image);
}

// Returns a copy whose disabled look is the darkened normal one, for both the on and off states.
// An icon that reports no sizes gets no dark pixmaps.
QIcon darkenIcon(const QIcon& icon)
{
    QIcon result(icon);
    for (const QSize& size : icon.availableSizes(QIcon::Normal, QIcon::Off))
    {
        const QPixmap dark = darkenPixmap(icon.pixmap(size, QIcon::Normal, QIcon::Off), 200);
        result.addPixmap(dark, QIcon::Disabled, QIcon::On);
        result.addPixmap(dark, QIcon::Disabled, QIcon::Off);
    }
    return result;
}

QIcon disabledIcon(const QString& path)
{
    const QPixmap pixmap(path);
    const QIcon icon(pixmap);
    // The disabled rendering becomes the new icon's normal pixmap, so it looks disabled even on an
    // enabled widget.
    return QIcon(icon.pixmap(pixmap.size(), QIcon::Disabled, QIcon::On));
}

void applyStyleSheet(QWidget* widget, const std::string& id, const QString& styleSheet)
{
    const QString name = QString::fromStdString(id);
    if (widget->objectName() != name)
    {
        // Selectors by object name are matched when a widget is polished, so the old name's
        // styling is removed before the rename and the new one's applied after it. An unchanged
        // name skips this work.
        widget->style()->unpolish(widget);
        widget->setObjectName(name);
        widget->style()->polish(widget);
    }
    widget->setStyleSheet(styleSheet);
}

// The layouts make the tool bar and body children of the returned widget, which the caller must
// take over. The actions are only shown by the tool bar, not owned by it.
QWidget* makeDockContents(const QList<QAction*>& headerActions, QWidget* body)
{
    auto* toolBar = new QToolBar;
    toolBar->setOrientation(Qt::Horizontal);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->addActions(headerActions);
    // A dynamic property that a style sheet selector can match to tell this header from other tool
    // bars.
    toolBar->setProperty("QssDockHeader", true);

    auto* contents = new QWidget;
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    auto* bodyLayout = new QVBoxLayout;
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(body);
    layout->addLayout(bodyLayout);
    return contents;
}

// Fills lines greedily and breaks only at spaces; runs of spaces shrink to one. With room for ten
// characters of a fixed-width font, "one two three" becomes "one two" and "three".
QString wrapToWidth(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
    {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // The test for an empty line lets a word wider than the limit stand alone on its line
        // instead of being split.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width)
        {
            lines << line;
            line = word;
        }
        else
            line = longer;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join('\n');
}

QString showOpenFileDialog(QWidget* parent, const QString& caption, const QString& directory)
{
    const QStringList extensions =
        QStringList(Common::ProjectExtension) + Common::Deprecated::ProjectExtensions;
    // Current and deprecated extensions go into one filter entry, so project files of either kind
    // are listed together.
    const QString filter =
        QFileDialog::tr("Project file") + " (" + prependInStrings(extensions, "*.").join(' ') + ")";
    return DialogPresenter::getOpenFileName(parent, caption, directory, filter);
}

void resizeColumns(QTreeView* view, const QList<int>& fixedColumns)
{
    const int count = view->header()->count();
    QVector<int> widths(count, 0);
    QVector<bool> stretchable(count, true);
    for (int column : fixedColumns)
    {
        // Column numbers the header does not have are ignored.
        if (column >= 0 && column < count)
            stretchable[column] = false;
    }
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    // Only rows directly under the view's root index are measured, not their children. A null
    // model ends the loop at once.
    for (int row = 0; model && model->index(row, 0, root).isValid(); ++row)
    {
        for (int column = 0; column < count; ++column)
        {
            const QModelIndex index = model->index(row, column, root);
            if (index.isValid())
                widths[column] = qMax(widths[column], view->sizeHintForIndex(index).width() + 4);
        }
    }
    int used = 0;
    int shared = 0;
    for (int column = 0; column < count; ++column)
    {
        if (stretchable[column])
        {
            used += widths[column];
            ++shared;
        }
    }
    const int extra = shared > 0 ? qMax(0, (view->viewport()->width() - used) / shared) : 0;
    for (int column = 0; column < count; ++column)
        view->header()->resizeSection(column, widths[column] + (stretchable[column] ? extra : 0));
}

} // namespace Helpers
} // namespace Bench
