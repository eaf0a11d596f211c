/*
 * Packs factory references and project snippets into QMimeData and reads them back, and finds
 * dropped files by suffix. Exports write strings with QDataStream under a format name; imports
 * read that layout by hand and throw Poco::DataFormatException when it is corrupt. A factory
 * travels as names instead of a pointer, so extracting it means looking it up in the current
 * project. The file functions use the URLs in the data and need no format of this class.
 */
#include "Bench/MimeDataHelper.h"

#include "Bench/Common.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include <Poco/Exception.h>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>

#include <utility>
#include <vector>

namespace Bench
{

// Export and extraction must use the same constant for a kind of data. These strings are built
// during static initialisation, so static initialisers in other source files must not rely on
// them.
const QString MimeDataHelper::MimeType::blockFactory = "application/x-bench-block-factory";
const QString MimeDataHelper::MimeType::panelFactory = "application/x-bench-panel-factory";
const QString MimeDataHelper::MimeType::groupFactory = "application/x-bench-group-factory";
const QString MimeDataHelper::MimeType::embeddableGroupFactory =
    "application/x-bench-embeddable-group-factory";
const QString MimeDataHelper::MimeType::exportInputFactory =
    "application/x-bench-export-input-factory";
const QString MimeDataHelper::MimeType::exportOutputFactory =
    "application/x-bench-export-output-factory";
const QString MimeDataHelper::MimeType::block = "application/x-bench-block";
const QString MimeDataHelper::MimeType::panel = "application/x-bench-panel";
const QString MimeDataHelper::MimeType::flow = "application/x-bench-flow";
const QString MimeDataHelper::MimeType::slide = "application/x-bench-slide";
const QString MimeDataHelper::MimeType::xmlSnippet = "application/x-bench-xml-snippet";

namespace
{

// A name or version in a factory reference is short; a longer one is not ours.
const quint32 MaxReferenceBytes = 64 * 1024;
const quint32 NullString = 0xFFFFFFFF;

// The caller owns the returned object.
QMimeData* exportStrings(const QString& format, const QStringList& strings)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    for (const QString& text : strings)
        stream << text;
    auto* data = new QMimeData;
    data->setData(format, payload);
    return data;
}

// Never returns, so the code after a failed check can rely on the condition it tested.
[[noreturn]] void refuse(const QString& format, const char* why)
{
    throw Poco::DataFormatException("Corrupt " + format.toStdString() + " data: " + why);
}

// count strings as QDataStream writes them (a 32-bit byte count, 0xFFFFFFFF
// for a null string, then UTF-16 code units), each at most maxBytes long.
// Lengths are checked against the bytes present before anything is allocated.
std::vector<QString> importStrings(const QMimeData& data, const QString& format, int count,
                                   quint32 maxBytes)
{
    // If the format is absent the payload is empty, and the first read is then reported as
    // truncated.
    const QByteArray payload = data.data(format);
    QDataStream stream(payload);
    std::vector<QString> strings;
    for (int i = 0; i < count; ++i)
    {
        // The text "pin" is stored as the byte count 6 followed by 00 70 00 69 00 6E.
        quint32 bytes = 0;
        stream >> bytes;
        if (stream.status() != QDataStream::Ok)
            refuse(format, "truncated");
        // Must precede the length checks, because the marker is odd and would be refused as a bad
        // length.
        if (bytes == NullString)
        {
            strings.emplace_back();
            continue;
        }
        // Each code unit takes two bytes, so an odd count cannot be right. The comparison with the
        // bytes left keeps a false count from causing a large allocation.
        if (bytes % 2 != 0 || bytes > maxBytes || bytes > stream.device()->bytesAvailable())
            refuse(format, "bad text length");
        // The count fits an int here because it is no larger than the rest of the payload.
        QByteArray raw(static_cast<int>(bytes), Qt::Uninitialized);
        if (stream.readRawData(raw.data(), raw.size()) != raw.size())
            refuse(format, "truncated");
        QString text(raw.size() / 2, Qt::Uninitialized);
        const auto* units = reinterpret_cast<const uchar*>(raw.constData());
        // QDataStream writes the high byte first by default, so 00 41 becomes 'A'. Joining the
        // bytes by hand gives the same result whatever the machine's byte order.
        for (int k = 0; k < text.size(); ++k)
            text[k] = QChar(static_cast<ushort>((units[2 * k] << 8) | units[2 * k + 1]));
        strings.push_back(text);
    }
    return strings;
}

// The order of factory name, plugin name and version is the format itself; extractFactory reads
// them by position. The factory must have a plugin, as it is dereferenced unchecked.
QMimeData* exportFactory(const QString& format, const FactoryElement* factory)
{
    const PluginElement* plugin = factory->getPlugin();
    return exportStrings(
        format, {factory->getElementName(), plugin->getElementName(), plugin->getVersionName()});
}

// Null without the format.
template <class Plugin>
auto extractFactory(const QMimeData& data, const QString& format,
                    Plugin* (Project::*getPlugin)(const QString&,
                                                  const Weft::Core::ComponentVersion&) const)
    -> decltype((std::declval<Plugin&>().getFactory(QString())))
{
    // Null means that the data is of another kind, while corrupt data of this kind throws.
    if (!data.hasFormat(format))
        return nullptr;
    const std::vector<QString> reference = importStrings(data, format, 3, MaxReferenceBytes);
    const Weft::Core::ComponentVersion version(reference[2].toUtf8().toStdString());
    // Position 1 and the version select the plugin, and position 0 the factory within it. The
    // member pointer passed in decides which kind of plugin is searched.
    return (Project::instance().*getPlugin)(reference[1], version)->getFactory(reference[0]);
}

} // namespace

QMimeData* MimeDataHelper::exportFilterFactory(const FilterFactoryElement* factory)
{
    return exportFactory(MimeType::blockFactory, factory);
}

QMimeData* MimeDataHelper::exportPanelFactory(const PanelFactoryElement* factory)
{
    return exportFactory(MimeType::panelFactory, factory);
}

FilterFactoryElement* MimeDataHelper::extractFilterFactory(const QMimeData& data)
{
    // The member pointer also fixes the return type, which is deduced from that plugin's
    // getFactory.
    return extractFactory(data, MimeType::blockFactory, &Project::getFilterPlugin);
}

PanelFactoryElement* MimeDataHelper::extractPanelFactory(const QMimeData& data)
{
    return extractFactory(data, MimeType::panelFactory, &Project::getPanelPlugin);
}

QMimeData* MimeDataHelper::exportProjectSnippet(const QString& snippet)
{
    return exportStrings(MimeType::xmlSnippet, {snippet});
}

// Gives a null string without the format. Taking front() is valid because importStrings either
// returns the one string asked for or throws.
QString MimeDataHelper::extractProjectSnippet(const QMimeData& data)
{
    if (!data.hasFormat(MimeType::xmlSnippet))
        return QString();
    // Bounded by the payload itself, which is already in memory.
    return importStrings(data, MimeType::xmlSnippet, 1, NullString - 1).front();
}

// Considers the first URL only and returns its path, or an empty string if it is no file URL or
// has another suffix. The suffix is given without a dot, and case does not matter: "xml" matches
// plan.XML.
QString MimeDataHelper::extractFile(const QMimeData& data, const QString& suffix)
{
    if (!data.hasUrls() || data.urls().isEmpty())
        return QString();
    const QUrl url = data.urls().first();
    if (url.scheme() != "file")
        return QString();
    // Full decoding turns escapes such as %20 back into the characters of the real file name.
    const QString path = url.path(QUrl::FullyDecoded);
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        return QString();
    return path;
}

bool MimeDataHelper::hasFile(const QMimeData& data, const QString& suffix)
{
    return !extractFile(data, suffix).isEmpty();
}

bool MimeDataHelper::hasProjectFile(const QMimeData& data)
{
    return !extractProjectFile(data).isEmpty();
}

// Tries the current extension and then the deprecated ones against the same first URL, so a
// project file further down the list is not found.
QString MimeDataHelper::extractProjectFile(const QMimeData& data)
{
    QStringList suffixes{Common::ProjectExtension};
    suffixes += Common::Deprecated::ProjectExtensions;
    for (const QString& suffix : suffixes)
    {
        const QString path = extractFile(data, suffix);
        if (!path.isEmpty())
            return path;
    }
    return QString("");
}

} // namespace Bench
