// One block type of a block plug-in: the engine's factory type name (fullName)
// and the short name shown to the user. GUI thread only.
#pragma once

#include "Bench/FactoryElement.h"
#include "Bench/FilterMetadata.h"

namespace Bench
{

class FilterPluginElement;

class BENCH_CORE_API FilterFactoryElement : public FactoryElement
{
public:
    static const unsigned Type = ElementType::FilterFactory;

    FilterFactoryElement(const QString& fullName, FilterPluginElement* plugin);

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    RunningMode getRunningMode() const override;

    // The type name without a leading "Filter", else without a leading
    // "Block"; at most one prefix goes, case-sensitive.
    static QString filterRefToName(const QString& ref);

    const QString& getFullName() const { return _fullName; }
    FilterPluginElement* getPlugin() const;
    // The engine registry has this type for this plug-in name and version.
    bool isValid() const;
    FilterMetadata getMetadata() const { return FilterMetadata(this); }

protected:
    QString translateHelpPath(const QString& path) const override;

private:
    QString _name;
    QString _fullName;
};

} // namespace Bench
