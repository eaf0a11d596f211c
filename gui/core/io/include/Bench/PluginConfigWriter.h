// Writes the project's plug-in list: one "Plugin" element per selected block
// plug-in, then per selected GUI plug-in. The selection is either what is
// loaded or, with only-required on, what the project uses (and a loaded
// script engine).
#pragma once

#include "Bench/Export.h"

#include "Util/System/Xml/Serializer.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Bench
{

class Project;

class BENCH_CORE_API PluginConfigWriter : public Util::System::Xml::Serializer<Project>
{
public:
    using Pairs = QList<QPair<QString, QString>>;

    // Not owned.
    explicit PluginConfigWriter(const Project* project);

    void setSaveOnlyRequired(bool onlyRequired) { _saveOnlyRequired = onlyRequired; }
    bool getSaveOnlyRequired() const { return _saveOnlyRequired; }

    // Appends to parent, which is the caller's "Plugins" element.
    void serialize(const Project& project, Poco::XML::Element& parent) override;
    // A list file of its own, replaced in one step: a failed write leaves the
    // previous file as it was.
    void write(const QString& path);
    // Appends (name, version) pairs; the lists are not cleared first.
    void list(const Project& project, Pairs& guiPlugins, Pairs& blockPlugins) const;

private:
    const Project* _project;
    bool _saveOnlyRequired = false;
};

} // namespace Bench
