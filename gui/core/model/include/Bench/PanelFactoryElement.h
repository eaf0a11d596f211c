// One panel type of a GUI plug-in. Its implementation is the panel factory
// object inside the loaded library (not owned): null while no library
// provides it. GUI thread only.
#pragma once

#include "Bench/FactoryElement.h"

#include <string>

namespace Bench
{

class AbstractPanelFactory;
class PanelBase;
class PanelPluginElement;

class BENCH_CORE_API PanelFactoryElement : public FactoryElement
{
public:
    static const unsigned Type = ElementType::PanelFactory;

    PanelFactoryElement(const QString& name, PanelPluginElement* plugin);

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }

    PanelPluginElement* getPlugin() const;
    AbstractPanelFactory* getImpl() const { return _impl; }
    // A new panel; needs an implementation.
    PanelBase* create(const std::string& name);
    void destroy(PanelBase* panel);
    // Refused with Poco::IllegalStateException while a panel of this type is enabled.
    void updateImpl(AbstractPanelFactory* impl);

protected:
    QString translateHelpPath(const QString& path) const override;

private:
    friend class PanelPluginElement;

    QString _name;
    AbstractPanelFactory* _impl = nullptr; // in the plug-in library; not owned
};

} // namespace Bench
