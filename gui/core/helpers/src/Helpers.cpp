// The text, version, file and environment helpers.
#include "Bench/Helpers.h"

#include "Bench/Common.h"
#include "Bench/HelpEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/StringTokenizer.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace Bench
{
namespace Helpers
{
namespace
{

// Separates the entries of PATH on this system.
const char* const PathListSeparator = ":";

// Unlike isalpha, this does not depend on the locale, and the bytes of a multi-byte UTF-8
// character are never letters.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reading and writing the version both take the path from here, so they stay on the same file.
QString productVersionPath()
{
    return HelpEngine::getApplicationDirectory() + "/" + Common::ProductVersionFile;
}

} // namespace

unsigned parseVersion(const std::string& text)
{
    return Weft::Core::ComponentVersion::parseVersion(text);
}

std::string formatVersion(unsigned number)
{
    return Weft::Core::ComponentVersion::formatVersion(number, std::string());
}

// Returns -1, 0 or 1. The numbers are compared rather than subtracted because an unsigned
// difference would wrap round.
int compareVersion(const std::string& a, const std::string& b)
{
    const unsigned first = parseVersion(a);
    const unsigned second = parseVersion(b);
    return first < second ? -1 : (first > second ? 1 : 0);
}

int checkVersion(const QString& a, const QString& b)
{
    return compareVersion(a.toStdString(), b.toStdString());
}

// Replaces %n by the count and [s] by a plural ending: "%n file[s]" gives "3 files" for 3 and "1
// file" for 1. Zero takes the form without s.
QString pluralize(const QString& text, int count)
{
    QString result = text;
    result.replace("%n", QString::number(count));
    result.replace("[s]", count > 1 ? "s" : "");
    return result;
}

QString toFirstLetterUpper(const QString& text)
{
    QString result = text;
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

QString capitalize(const QString& text)
{
    // left() and mid() accept an empty text, so no test is needed.
    return text.left(1).toUpper() + text.mid(1);
}

QStringList prependInStrings(const QStringList& list, const QString& prefix)
{
    QStringList result;
    for (const QString& entry : list)
        result.append(prefix + entry);
    return result;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare() stops at the end of the text, so a text shorter than the prefix is simply unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The sizes are compared first because the subtraction would wrap round for a suffix longer
    // than the text.
    return suffix.size() <= text.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Replaces each byte outside ASCII letters, digits and underscores, and also a leading digit:
// "2D-view" becomes "_D_view". The length is kept unless the text is empty, and different texts
// can end up with the same name.
std::string prepareScriptName(const std::string& text)
{
    if (text.empty())
        return "_";
    std::string result = text;
    if (!isAsciiLetter(result[0]) && result[0] != '_')
        result[0] = '_';
    for (std::size_t i = 1; i < result.size(); ++i)
    {
        if (!isAsciiLetter(result[i]) && !isAsciiDigit(result[i]))
            result[i] = '_';
    }
    return result;
}

// Works like prepareScriptName, but with '-' as the replacement and an empty text left empty: "2D
// view" becomes "-D-view".
std::string prepareCssName(const std::string& text)
{
    std::string result = text;
    if (result.empty())
        return result;
    if (!isAsciiLetter(result[0]) && result[0] != '_' && result[0] != '-')
        result[0] = '-';
    for (std::size_t i = 1; i < result.size(); ++i)
    {
        if (!isAsciiLetter(result[i]) && !isAsciiDigit(result[i]) && result[i] != '_')
            result[i] = '-';
    }
    return result;
}

void validateCssId(const std::string& id)
{
    // An id is valid exactly when the clean-up has nothing to change, so both functions keep to
    // one set of rules.
    if (prepareCssName(id) != id)
        throw Poco::InvalidArgumentException("id " + id + " is not a valid css id");
}

QString makeAbsolute(const QString& path)
{
    // cleanPath resolves ".." in the text alone, without following symbolic links; a relative path
    // is then taken from the current directory.
    return QFileInfo(QDir::cleanPath(path)).absoluteFilePath();
}

bool isDirectoryEmpty(const QString& path)
{
    // Hidden and system entries are included so that a directory holding only those does not pass
    // for empty.
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System);
    while (entries.hasNext())
    {
        entries.next();
        const QString name = entries.fileName();
        // These filters also return the directory's own two dot entries, which must not count as
        // contents.
        if (name != "." && name != "..")
            return false;
    }
    return true;
}

// Returns the UTF-8 text up to the first null character. A file that cannot be opened gives an
// empty string, just as an empty file does.
std::string readFromFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QString text = QString::fromUtf8(file.readAll());
    const int end = text.indexOf(QChar(0));
    return (end < 0 ? text : text.left(end)).toStdString();
}

QString getProductVersion()
{
    QFile file(productVersionPath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    // Written as UTF-8 whatever the locale.
    stream.setCodec("UTF-8");
    // Only the first line counts; what follows it in the file is ignored.
    return stream.readLine();
}

void writeProductVersion(const QString& version)
{
    // Written aside and renamed, so a failed write keeps the previous file.
    QSaveFile file(productVersionPath());
    if (!file.open(QIODevice::WriteOnly))
        throw Poco::CreateFileException(file.fileName().toStdString(),
                                        file.errorString().toStdString());
    file.write(version.toUtf8());
    // commit() also fails if the write before it did, so this one test covers both steps.
    if (!file.commit())
        throw Poco::WriteFileException(file.fileName().toStdString(),
                                       file.errorString().toStdString());
}

// Puts the absolute folder in front of this process's PATH, so it is searched first: adding /opt/x
// to /usr/bin:/bin gives /opt/x:/usr/bin:/bin. A folder already listed keeps its place.
void updateEnvPath(const std::string& directory)
{
    const std::string current = Poco::Environment::get("PATH", "");
    const std::string folder = Poco::Path(directory).makeAbsolute().toString();
    const Poco::StringTokenizer entries(current, PathListSeparator);
    for (const std::string& entry : entries)
    {
        if (Poco::Path(entry).toString() == folder)
            return;
    }
    // An empty PATH gets no separator, because an empty entry would stand for the current
    // directory.
    Poco::Environment::set("PATH", current.empty() ? folder : folder + PathListSeparator + current);
}

bool isWin7x64()
{
    // Only that system needed its flows stopped around edits.
    return false;
}

QPoint sizeToPoint(const QSize& size)
{
    return QPoint(size.width(), size.height());
}

QPointF sizeToPoint(const QSizeF& size)
{
    return QPointF(size.width(), size.height());
}

QSize pointToSize(const QPoint& point)
{
    return QSize(point.x(), point.y());
}

QSizeF pointToSize(const QPointF& point)
{
    return QSizeF(point.x(), point.y());
}

// Takes the larger width and the larger height separately, so 3 x 8 and 5 x 2 give 5 x 8, which is
// neither input.
QSizeF cwiseMax(const QSizeF& a, const QSizeF& b)
{
    return a.expandedTo(b);
}

} // namespace Helpers
} // namespace Bench
