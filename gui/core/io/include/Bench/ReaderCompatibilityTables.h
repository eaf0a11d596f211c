// The names older files wrote for panel types, pins and properties, and the
// names they have now. Filled once when the library loads and only read
// afterwards, so readers in any thread may share it without a lock. Keys are
// exact: other letter case is not translated.
#pragma once

#include "Bench/Export.h"

#include <QMap>
#include <QString>

namespace Bench
{

class BENCH_CORE_API ReaderCompatibilityTables
{
public:
    using Renames = QMap<QString, QString>;

    static const ReaderCompatibilityTables& instance();

    // The name unchanged when not listed; an empty name is gone.
    QString panelInputPin(const QString& panelType, const QString& pin) const;
    QString filterInputPin(const QString& blockType, const QString& pin) const;
    QString filterOutputPin(const QString& blockType, const QString& pin) const;
    QString panelProperty(const QString& panelType, const QString& property) const;
    QString filterProperty(const QString& blockType, const QString& property) const;
    QString elementProperty(unsigned elementType, const QString& property) const;
    QString panelType(const QString& type) const;
    // The GUI plug-in that now provides the type; empty when it has not moved.
    QString movedPanelType(const QString& type) const;

    const QMap<QString, Renames>& panelInputPinRenames() const { return _panelInputPinRenames; }
    const QMap<QString, Renames>& filterInputPinRenames() const { return _filterInputPinRenames; }
    const QMap<QString, Renames>& filterOutputPinRenames() const { return _filterOutputPinRenames; }
    const QMap<QString, Renames>& panelPropertyRenames() const { return _panelPropertyRenames; }
    const QMap<QString, Renames>& filterPropertyRenames() const { return _filterPropertyRenames; }
    const QMap<unsigned, Renames>& elementPropertyRenames() const
    {
        return _elementPropertyRenames;
    }
    const Renames& panelTypeRenames() const { return _panelTypeRenames; }
    const Renames& movedPanelTypes() const { return _movedPanelTypes; }

    ReaderCompatibilityTables();
    ReaderCompatibilityTables(const ReaderCompatibilityTables&) = delete;
    ReaderCompatibilityTables& operator=(const ReaderCompatibilityTables&) = delete;

private:
    QMap<QString, Renames> _panelInputPinRenames;
    QMap<QString, Renames> _filterInputPinRenames;
    QMap<QString, Renames> _filterOutputPinRenames;
    QMap<QString, Renames> _panelPropertyRenames;
    QMap<QString, Renames> _filterPropertyRenames;
    QMap<unsigned, Renames> _elementPropertyRenames;
    Renames _panelTypeRenames;
    Renames _movedPanelTypes;
};

} // namespace Bench
