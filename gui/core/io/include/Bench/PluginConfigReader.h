// Reads plug-in lists: every "Plugin" element names a block or GUI plug-in
// that is found or created in the project and loaded. A bad entry is recorded
// with its line and skipped. External entities and DTDs are never loaded.
#pragma once

#include "Bench/Export.h"

#include "Util/System/Xml/Deserializer.h"

#include <QString>
#include <QStringList>

namespace Bench
{

class Project;

class BENCH_CORE_API PluginConfigReader : public Util::System::Xml::Deserializer
{
public:
    // Not owned.
    explicit PluginConfigReader(Project* project);

    void setAutoloadStylesheets(bool autoload) { _autoloadStylesheets = autoload; }
    bool isAutoloadStylesheets() const { return _autoloadStylesheets; }

    // The file's stream exception when it cannot be opened; the parser's for
    // malformed XML, recorded first. Entries read before stay loaded.
    void read(const QString& path);
    // One "Plugin" element; the project reader calls it directly too.
    void startPlugin(const Poco::XML::Attributes& attributes);
    // The empty text on success, else what went wrong.
    QString add(const QString& name, const QString& version, bool isPanel);
    // In recording order; an entry recorded without a document has no line.
    QStringList getErrors() const;
    void pushError(const QString& message, bool withLine);

protected:
    void onError(const Poco::XML::SAXException& e, bool fatal) override;

private:
    Project* _project;
    bool _autoloadStylesheets = false;
};

} // namespace Bench
