// Stateless utilities of the GUI core, also called by the launchers and the
// GUI plug-ins: version texts, text shaping, identifier cleaning, the product
// version file, the PATH variable, icons, style sheets and a few widgets.
// The text functions are reentrant; the GUI ones run on the GUI thread.
#pragma once

#include "Bench/Export.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <string>

class QAction;
class QFont;
class QTreeView;
class QWidget;

namespace Bench
{
namespace Helpers
{

// Versions: major.minor.patch numbers, suffixes ignored.
BENCH_CORE_API unsigned parseVersion(const std::string& text);
BENCH_CORE_API std::string formatVersion(unsigned number);
// -1, 0 or 1 as the number of a is smaller than, equal to or larger than b's.
BENCH_CORE_API int compareVersion(const std::string& a, const std::string& b);
BENCH_CORE_API int checkVersion(const QString& a, const QString& b);

// Every "%n" becomes count, every "[s]" an "s" when count is above 1.
BENCH_CORE_API QString pluralize(const QString& text, int count);
BENCH_CORE_API QString toFirstLetterUpper(const QString& text);
BENCH_CORE_API QString capitalize(const QString& text);
BENCH_CORE_API QStringList prependInStrings(const QStringList& list, const QString& prefix);
BENCH_CORE_API bool startsWith(const std::string& text, const std::string& prefix);
BENCH_CORE_API bool endsWith(const std::string& text, const std::string& suffix);
// A script identifier of the same length: ASCII letters, digits and "_".
BENCH_CORE_API std::string prepareScriptName(const std::string& text);
// A style-sheet identifier of the same length: ASCII letters, digits, "_" and "-".
BENCH_CORE_API std::string prepareCssName(const std::string& text);
// Poco::InvalidArgumentException "id <id> is not a valid css id" unless
// prepareCssName leaves id as it is (the empty id is valid).
BENCH_CORE_API void validateCssId(const std::string& id);

BENCH_CORE_API QString makeAbsolute(const QString& path);
// Also true for a folder that does not exist.
BENCH_CORE_API bool isDirectoryEmpty(const QString& path);
// The file's text up to its first NUL; empty when it cannot be read.
BENCH_CORE_API std::string readFromFile(const std::string& path);
// The first line of the product version file in the application folder, or
// the empty text when there is none.
BENCH_CORE_API QString getProductVersion();
// Replaces the product version file; Poco::FileException when it cannot be written.
BENCH_CORE_API void writeProductVersion(const QString& version);
// Puts the folder in front of PATH unless PATH already holds it.
BENCH_CORE_API void updateEnvPath(const std::string& directory);
// A test for one old desktop system: never true here.
BENCH_CORE_API bool isWin7x64();

BENCH_CORE_API QPoint sizeToPoint(const QSize& size);
BENCH_CORE_API QPointF sizeToPoint(const QSizeF& size);
BENCH_CORE_API QSize pointToSize(const QPoint& point);
BENCH_CORE_API QSizeF pointToSize(const QPointF& point);
// The width of the wider and the height of the taller.
BENCH_CORE_API QSizeF cwiseMax(const QSizeF& a, const QSizeF& b);

// A grey image scaled by factor / 255, with the alpha of the input.
BENCH_CORE_API QPixmap darkenPixmap(const QPixmap& pixmap, unsigned char factor);
// The icon with a dark grey disabled look; the other modes unchanged.
BENCH_CORE_API QIcon darkenIcon(const QIcon& icon);
BENCH_CORE_API QIcon disabledIcon(const QString& path);
// Names the widget after id (so that id selectors apply), then sets the sheet.
BENCH_CORE_API void applyStyleSheet(QWidget* widget, const std::string& id,
                                    const QString& styleSheet);
// A dock's contents: a header tool bar of the actions (16 x 16 icons, text
// beside them, marked "QssDockHeader" for the style sheet) above the body,
// all without margins.
BENCH_CORE_API QWidget* makeDockContents(const QList<QAction*>& headerActions, QWidget* body);
// The text broken into lines at blanks so that each line is at most width
// pixels wide in font; a word wider than that stands on a line of its own.
BENCH_CORE_API QString wrapToWidth(const QString& text, const QFont& font, int width);
// Asks for a project file of the current or an older format; empty when cancelled.
BENCH_CORE_API QString showOpenFileDialog(QWidget* parent, const QString& caption,
                                          const QString& directory);
// Sizes the columns to their contents and shares the rest of the width among
// the columns not listed in fixedColumns.
BENCH_CORE_API void resizeColumns(QTreeView* view, const QList<int>& fixedColumns);
// Shows the reading problems in the modal parsing error dialog, headed by
// title; nothing when there are none unless force. A hidden parent is not used.
BENCH_CORE_API void showParserErrors(QWidget* parent, const QString& title,
                                     const QStringList& errors, bool force);

} // namespace Helpers
} // namespace Bench
