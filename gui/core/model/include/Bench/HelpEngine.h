// Finds one help document on disk (the application's help folder first, then
// the plug-in's), layers it over its ".ext.xml" and ".emb.xml" companions, and
// answers values and sub-keys by key path. Values are cached until reset().
// Documents are untrusted: they are read without a DTD or external entities.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace Poco
{
namespace Util
{
class XMLConfiguration;
}
} // namespace Poco

namespace Bench
{

class BENCH_CORE_API HelpEngine
{
public:
    HelpEngine();
    // Loads at once.
    HelpEngine(const QString& name, const QString& version, const QString& directory);
    HelpEngine(const HelpEngine&) = delete;
    HelpEngine& operator=(const HelpEngine&) = delete;
    virtual ~HelpEngine();

    // Replaces the document by the first of name-version and name found in the
    // application's help folder, then in directory's; keeps the cache. Writes a
    // warning and keeps what it had when none exists; raises what the XML
    // parser raises for a document that cannot be read.
    void load(const QString& name, const QString& version, const QString& directory);
    // Drops the document and the cache.
    void reset();
    // The ".xml" loaded (its companions lie beside it); empty when none is.
    QString getDocumentPath() const;
    // Empty when nothing is loaded or the key has no value.
    QString getValue(const QString& key) const;
    // The direct sub-keys, repeated elements as name, name[1], ...; not cached.
    QStringList getKeys(const QString& key) const;

    // The name of the pin family: cut before its first "#", and a final
    // "[n]" index dropped ("acc#3" and "inData[3]" give "acc" and "inData").
    static QString formatPinName(const QString& name);

    // The folder whose "help" folder is searched first; empty (the default)
    // means the running executable's folder.
    static void setApplicationDirectory(const QString& directory);
    static QString getApplicationDirectory();

    // Loads an XML file into configuration without a DTD or external entities.
    static void loadDocument(Poco::Util::XMLConfiguration& configuration, const std::string& path);

private:
    struct Private;
    std::unique_ptr<Private> _d;
};

} // namespace Bench
