// The element tree's containers: the element base and its mixins, blocks,
// panels, slides, groups and flows. Every element is borrowed from the
// project; scripts never construct or delete one.
namespace Bench
{

class ElementBase
{
public:
    static const unsigned Type = 0;
    unsigned getType() const;
    QString getElementName() const;
    QString getDisplayName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    ElementBase* getParent() const;
    ElementBase* tryGetParent() const;
    void synchronizeProperties();
    QList<Bench::PropertyElement*> getProperties() const;
    PropertyElement* tryGetProperty(const QString& name) const;
    PropertyElement& getProperty(const QString& name) const;
    PropertyElement* getMainProperty() const;
    bool isAsynchronousProperty(const std::string& name) const;
    void setProperty(const QString& name, const std::string& value);
    QList<QPair<QString, std::string> > getPropertyValues() const;
    bool tryGetPropertyValue(const QString& name, std::string& value) const;
    std::string getPropertyValue(const QString& name) const;
    Bench::RunningMode getRunningMode() const;
    bool is(unsigned mask) const;
    void notifyContentChanged();
    void notifyReset();
    QString getHelpContent(const QString& key) const;
    QStringList getHelpKeys(const QString& key) const;
};
%extend ElementBase
{
    // The engine property bag behind the element; null for elements without one.
    const Weft::Core::PropertyBag* getPropertyBag() const { return Bindings::ElementAccess::bagOf(*$self); }
}

class MoveableElement
{
public:
    static const unsigned Type = 0x8000000;
    ElementBase* toElement();
    const QPoint& getPosition() const;
    void setPosition(const QPoint& position);
    void setPosition(float x, float y);
};
%extend MoveableElement
{
    int getPositionX() const { return $self->getPosition().x(); }
    int getPositionY() const { return $self->getPosition().y(); }
}

class PinManager
{
public:
    ElementBase* toElement();
    OutputPinElement* getOutputPin(const QString& name) const;
    InputPinElement* getInputPin(const QString& name) const;
    bool hasOutputPin(const QString& name) const;
    bool hasInputPin(const QString& name) const;
    const QList<Bench::OutputPinElement*>& getOutputPins() const;
    const QList<Bench::InputPinElement*>& getInputPins() const;
};

class PanelManager
{
public:
    PanelElement* createPanel(const QString& name, PanelFactoryElement* factory);
    void removePanel(PanelElement* panel);
    bool isPanelSortable() const;
    ElementBase* toElement();
    std::string getDefaultStyleSheet() const;
    const QList<Bench::PanelElement*>& getPanels() const;
    int getPanelIndex(const PanelElement* panel) const;
    PanelElement* getPanel(const QString& name) const;
    PanelElement* getPanel(int index) const;
    bool hasPanel(const QString& name) const;
    void movePanel(PanelElement* panel, int index);
    void movePanelAfter(PanelElement* panel, PanelElement* other);
    void grabPanel(PanelElement* panel);
    void setDefaultStyleSheet(const std::string& styleSheet);
};

class PinManagerElement : public ElementBase, public MoveableElement, public PinManager
{
public:
    static const unsigned Type = Bench::ElementType::PinManager;
    unsigned getType() const;
    void enable();
    void disable();
    void setFactory(FactoryElement* factory);
    FactoryElement* getFactory() const;
    bool isEnabled() const;
    void setEnabled(bool on);
    const QList<Bench::RealInputPinElement*>& getInputPins() const;
    const QList<Bench::RealOutputPinElement*>& getOutputPins() const;
    RealInputPinElement* getInputPin(const QString& name) const;
    RealOutputPinElement* getOutputPin(const QString& name) const;
    void prepareEmptyInputPin(const QString& name);
    void prepareEmptyOutputPin(const QString& name);
    void synchronizePins();
    PropertyElement* tryGetProperty(const QString& name) const;
    void setProperty(const QString& name, const std::string& value);
    QString getHelpContent(const QString& key) const;
    QStringList getHelpKeys(const QString& key) const;
};

class FilterElement : public PinManagerElement
{
public:
    static const unsigned Type = Bench::ElementType::Filter;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    bool isAsynchronousProperty(const std::string& name) const;
    Bench::RunningMode getRunningMode() const;
    void enable();
    void disable();
    FilterFactoryElement* getFactory() const;
    void setFactory(FilterFactoryElement* factory);
    void setFactory(FactoryElement* factory);
    FilterGroupElementBase* getGroup() const;
    FilterManagerElement* getFilterManager() const;
    QString getFullName() const;
    static QString encodedNameOf(const FilterElement* block);
    static QString encodedNameOf(const ElementBase* container, const QString& name);
    static QString encodedNameOf(const QString& prefix, const QString& name);
};
%extend FilterElement
{
    // The name a block would get in the group, and the group's own prefix.
    static QString encodedNameOf(const FilterGroupElementBase* group, const QString& name)
    {
        return Bench::FilterElement::encodedNameOf(static_cast<const Bench::ElementBase*>(group), name);
    }
    static QString encodedNameOf(const FilterGroupElementBase* group)
    {
        return Bench::FilterElement::encodedNameOf(static_cast<const Bench::ElementBase*>(group), QString());
    }
}

class PanelElement : public PinManagerElement
{
public:
    static const unsigned Type = Bench::ElementType::Panel;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    void setProperty(const QString& name, const std::string& value);
    PanelManager* getContainer() const;
    int getStackIndex() const;
    void setStackOrder(int index);
    PanelBase* getInternalPanel() const;
    void enable();
    void disable();
    void setFactory(PanelFactoryElement* factory);
    void setFactory(FactoryElement* factory);
    const QSize& getSize() const;
    void setSize(const QSize& size);
};
%extend PanelElement
{
    PanelFactoryElement* getFactory() const { return $self->getPanelFactory(); }
}

class SlideElement : public ElementBase, public PanelManager
{
public:
    static const unsigned Type = Bench::ElementType::Slide;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    QString getHelpContent(const QString& key) const;
    ElementBase* toElement();
    bool isPanelSortable() const;
    std::string getDefaultStyleSheet() const;
    int getIndex() const;
    void setIndex(int index);
};
%extend SlideElement
{
    PanelElement* createPanel(const QString& name, PanelFactoryElement* factory)
    {
        return Bindings::createEnabledPanel(*$self, name, factory);
    }
}

class FilterGroupElementBase : public ElementBase
{
public:
    static const unsigned Type = Bench::ElementType::FilterGroupBase;
    unsigned getType() const;
    QString getHelpContent(const QString& key) const;
    FilterManagerElement* getFilterManager() const;
    QString getFullName() const;
    bool isEmbeddable() const;
    const QList<Bench::FilterElement*>& getFilters() const;
    const QList<Bench::FilterGroupElement*>& getGroups() const;
    bool hasFilter(const QString& path) const;
    FilterElement* getFilter(const QString& path) const;
    bool hasGroup(const QString& path) const;
    FilterGroupElement* tryGetGroup(const QString& path) const;
    FilterGroupElement* getGroup(const QString& path) const;
    void removeFilter(FilterElement* block);
    FilterGroupElement* createGroup(const QString& name);
    EmbeddableGroupElement* createEmbeddableGroup(const QString& name);
    void removeGroup(FilterGroupElement* group);
    void grabFilter(FilterElement* block);
    void grabGroup(FilterGroupElement* group);
    bool hasDeepFilter(const FilterElement* block) const;
    bool hasDeepGroup(const FilterGroupElement* group) const;
    void getRecursiveGroups(QList<Bench::FilterGroupElement*>* out) const;
};
%extend FilterGroupElementBase
{
    FilterElement* createFilter(const QString& name, FilterFactoryElement* factory)
    {
        return Bindings::createEnabledFilter(*$self, name, factory);
    }
}

class FilterGroupElement : public FilterGroupElementBase, public MoveableElement, public PanelManager, public PinManager
{
public:
    static const unsigned Type = Bench::ElementType::FilterGroup;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    Bench::RunningMode getRunningMode() const;
    FilterManagerElement* getFilterManager() const;
    bool isEmbeddable() const;
    std::string getDefaultStyleSheet() const;
    void setDefaultStyleSheet(const std::string& sheet);
    FilterGroupElementBase* getParent() const;
    const QList<Bench::ExportInputPinElement*>& getInputPins() const;
    const QList<Bench::ExportOutputPinElement*>& getOutputPins() const;
    ExportInputPinElement* getInputPin(const QString& name) const;
    ExportOutputPinElement* getOutputPin(const QString& name) const;
    bool hasInputPinOf(const InputPinElement* pin) const;
    bool hasOutputPinOf(const OutputPinElement* pin) const;
    ExportInputPinElement* getInputPinOf(const InputPinElement* pin) const;
    ExportOutputPinElement* getOutputPinOf(const OutputPinElement* pin) const;
    bool isDeeplyEnabled() const;
    ExportOutputPinElement* createOutputPin(const QString& name);
    void removeOutputPin(ExportOutputPinElement* pin);
    ExportInputPinElement* createInputPin(const QString& name);
    void removeInputPin(ExportInputPinElement* pin);
};

class FilterManagerElement : public FilterGroupElementBase
{
public:
    static const unsigned Type = Bench::ElementType::FilterManager;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    QString getHelpContent(const QString& key) const;
    void start();
    void stop();
    bool isStarted() const;
    bool containsDevice() const;
    void setContainDevice(bool containDevice);
    FilterManagerElement* getFilterManager() const;
};
%extend FilterManagerElement
{
    void setStarted(bool started) { Bindings::ElementAccess::setStarted(*$self, started); }
    void processOne() { Bindings::ElementAccess::processOne(*$self); }
}

} // namespace Bench
