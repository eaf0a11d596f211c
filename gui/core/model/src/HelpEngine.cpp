/*
 * Finds the XML help document for a name and version and answers string lookups in it. load()
 * tries file names in a fixed order, parses the first that exists and stacks its optional
 * companions beneath it in one layered configuration, which getValue() and getKeys() then read by
 * key. Until a load has succeeded, both return empty results. reset() drops the document, its path
 * and the remembered values together. The application directory override is shared by all engines
 * in the process and is read at each load.
 */
#include "Bench/HelpEngine.h"

#include "Bench/PrimitiveFileConfiguration.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/SAX/InputSource.h>
#include <Poco/SAX/XMLReader.h>
#include <Poco/Util/LayeredConfiguration.h>
#include <Poco/Util/XMLConfiguration.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <fstream>

namespace Bench
{

namespace
{

// A function-local static is built on first use, whatever the order of static initialisation
// elsewhere. An empty string means that no override is set.
QString& applicationDirectoryOverride()
{
    static QString directory;
    return directory;
}

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

std::string toPath(const QString& path)
{
    return path.toUtf8().toStdString();
}

// Most blocks come without help: silent unless asked for with
// QT_LOGGING_RULES="bench.help.debug=true".
Q_LOGGING_CATEGORY(helpFiles, "bench.help", QtInfoMsg)

// Every element of a type asks again: one line per file for the whole run.
void reportMissing(const QString& name, const QString& version)
{
    static QMutex mutex;
    static QSet<QString> reported;
    const QString file = name + "-" + version;
    {
        // The lock covers only the set; the message is written after it is released.
        QMutexLocker lock(&mutex);
        if (reported.contains(file))
            return;
        reported.insert(file);
    }
    qCDebug(helpFiles, "Help file for %s is not available", qUtf8Printable(file));
}

} // namespace

// A null configuration means that nothing is loaded. The cache also holds empty answers, so a key
// without a value is looked up only once.
struct HelpEngine::Private
{
    Poco::AutoPtr<Poco::Util::LayeredConfiguration> configuration;
    QString path;
    QHash<QString, QString> cache;
};

HelpEngine::HelpEngine() : _d(std::make_unique<Private>()) {}

// Delegating completes the object before load() runs, so the destructor still cleans up if load()
// throws.
HelpEngine::HelpEngine(const QString& name, const QString& version, const QString& directory)
    : HelpEngine()
{
    load(name, version, directory);
}

// Defined here because unique_ptr needs the complete Private to delete it.
HelpEngine::~HelpEngine() = default;

void HelpEngine::setApplicationDirectory(const QString& directory)
{
    applicationDirectoryOverride() = directory;
}

QString HelpEngine::getApplicationDirectory()
{
    const QString& directory = applicationDirectoryOverride();
    return directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory;
}

void HelpEngine::loadDocument(Poco::Util::XMLConfiguration& configuration, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Poco::OpenFileException(path);
    Poco::XML::InputSource source(file);
    source.setSystemId(path);
    Poco::XML::DOMParser parser;
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACES, false);
    // External entities stay unresolved, so a document cannot draw in the content of others
    // through them.
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
    // Whitespace between elements would otherwise become text nodes of its own.
    parser.setFeature(Poco::XML::DOMParser::FEATURE_FILTER_WHITESPACE, true);
    Poco::AutoPtr<Poco::XML::Document> document = parser.parse(&source);
    configuration.load(document.get());
}

void HelpEngine::load(const QString& name, const QString& version, const QString& directory)
{
    QStringList folders{getApplicationDirectory()};
    if (!directory.isEmpty())
        folders.append(directory);
    // The folder counts before the version. For "Gain", "2" and an extra directory, the order is
    // Gain-2.xml then Gain.xml in the application's help folder, then the same two in the extra
    // one, so an unversioned file of the application wins over a versioned one elsewhere.
    for (const QString& folder : folders)
    {
        for (const QString& stem : {name + "-" + version, name})
        {
            const QString base = folder + "/help/" + stem;
            if (!isFile(base + ".xml"))
                continue;
            Poco::AutoPtr<Poco::Util::LayeredConfiguration> layers(
                new Poco::Util::LayeredConfiguration);
            // Lower priorities for later layers: the ".xml" overrides its companions.
            int priority = 0;
            Poco::AutoPtr<Poco::Util::XMLConfiguration> main(new Poco::Util::XMLConfiguration);
            loadDocument(*main, toPath(base + ".xml"));
            layers->add(main, priority++);
            if (isFile(base + ".ext.xml"))
            {
                Poco::AutoPtr<Poco::Util::XMLConfiguration> extension(
                    new Poco::Util::XMLConfiguration);
                loadDocument(*extension, toPath(base + ".ext.xml"));
                layers->add(extension, priority++);
            }
            // This layer gets priority 2 after an extension and 1 without one; either way it is
            // consulted last.
            if (isFile(base + ".emb.xml"))
            {
                Poco::AutoPtr<PrimitiveFileConfiguration> primitive(
                    new PrimitiveFileConfiguration(toPath(base + ".emb.xml")));
                layers->add(primitive, priority++);
            }
            // Assigned only once every layer has been read, so an exception above leaves the
            // engine as it was.
            _d->configuration = layers;
            _d->path = base + ".xml";
            return;
        }
    }
    reportMissing(name, version);
}

void HelpEngine::reset()
{
    _d->configuration = nullptr;
    _d->path.clear();
    _d->cache.clear();
}

QString HelpEngine::getDocumentPath() const
{
    return _d->path;
}

QString HelpEngine::getValue(const QString& key) const
{
    // Leaves before the cache is touched, so a key asked for too early is not remembered as empty.
    if (!_d->configuration)
        return QString();
    const auto cached = _d->cache.constFind(key);
    if (cached != _d->cache.constEnd())
        return *cached;
    QString value;
    try
    {
        value = QString::fromStdString(_d->configuration->getString(toPath(key), ""));
    }
    catch (const Poco::Exception& e)
    {
        // A key the path syntax cannot read has no value.
        qWarning("Help key '%s' cannot be read: %s", qUtf8Printable(key), e.displayText().c_str());
    }
    // A failed lookup is stored as an empty value too, so its warning is not repeated until
    // reset().
    _d->cache.insert(key, value);
    return value;
}

QStringList HelpEngine::getKeys(const QString& key) const
{
    QStringList names;
    if (!_d->configuration)
        return names;
    Poco::Util::AbstractConfiguration::Keys keys;
    try
    {
        _d->configuration->keys(toPath(key), keys);
    }
    catch (const Poco::Exception& e)
    {
        qWarning("Help key '%s' cannot be read: %s", qUtf8Printable(key), e.displayText().c_str());
    }
    for (const std::string& name : keys)
        names.append(QString::fromStdString(name));
    return names;
}

// Reduces a pin name to the family name used in help keys: "inData#2", "inData[3]" and
// "inData[3]#2" all give "inData". Only one trailing index is cut, so "a[1][2]" gives "a[1]", and
// a name that is nothing but "[3]" stays whole.
QString HelpEngine::formatPinName(const QString& name)
{
    const int hash = name.indexOf('#');
    QString family = hash < 0 ? name : name.left(hash);
    // Pins numbered as "inData[3]" are a family too; besides, a "[" inside a
    // help key's attribute value cannot be read back.
    static const QRegularExpression index(QStringLiteral("\\[[0-9]+\\]$"));
    const QRegularExpressionMatch match = index.match(family);
    if (match.hasMatch() && match.capturedStart() > 0)
        family.truncate(match.capturedStart());
    return family;
}

} // namespace Bench
