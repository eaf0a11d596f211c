// A panel of a slide, a group or the project: an instance of a panel factory
// that owns one live panel made by the factory while it is enabled, and keeps
// its size, property values and pin elements while it is not. GUI thread only.
#pragma once

#include "Bench/ElementRole.h"
#include "Bench/PanelObserver.h"
#include "Bench/PinManagerElement.h"

#include <QSize>

#include <string>

namespace Bench
{

class PanelBase;
class PanelFactoryElement;
class PanelManager;

class BENCH_CORE_API PanelElement : public PinManagerElement, public PanelObserver
{
public:
    static const unsigned Type = ElementType::Panel;

    PanelElement(const QString& name, PanelFactoryElement* factory);
    // Deletes the live panel without events and leaves the factory.
    ~PanelElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // The live panel takes the name too.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }
    void setProperty(const QString& name, const std::string& value) override;

    PanelManager* getContainer() const;
    int getStackIndex() const;
    void setStackOrder(int index);

    PanelFactoryElement* getPanelFactory() const;

    Weft::Core::PinManager* getInternal() const override;
    PanelBase* getInternalPanel() const { return _panel; }
    // Poco::IllegalStateException while the factory's plug-in is not loaded.
    // Failures to restore the panel's state come after it is enabled, as one
    // Poco::RuntimeException.
    void enable() override;
    void disable() override;

    // Only panel factories.
    void setFactory(FactoryElement* factory) override;
    void setFactory(PanelFactoryElement* factory);

    // The last known size; (-1, -1) until one is known.
    const QSize& getSize() const { return _size; }
    // Resizes the live panel, or keeps the size for the next enabling.
    void setSize(const QSize& size);
    // Of the live panel's StyleSheet property; nothing while disabled.
    void setDefaultStyleSheet(const std::string& styleSheet);

    void onPanelResized() override { onPanelSizeChanged(); }
    void onPropertyEdited(const std::string& name, const std::string& value) override;
    void onPanelSizeChanged();

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override;
    void destroyChildren() override;

private:
    // Size changes in progress, for all panels: stops the echoes.
    static bool _bResizing;

    void destroyPanel();

    QString _name;
    PanelBase* _panel = nullptr; // made and deleted by the factory
    QSize _size{-1, -1};
};

} // namespace Bench
