// Pins, exported pins, shared pins and links between pins.
namespace Bench
{

class PinElement : public ElementBase
{
public:
    static const unsigned Type = Bench::ElementType::Pin;
    unsigned getType() const;
    bool isValid() const;
    void notifyLinkStateChanged();
    PinManager* getContainer() const;
    const QList<Bench::LinkElement*>& getLinks() const;
    const QList<Bench::ExportLinkElement*>& getExportingLinks() const;
    bool isAttached() const;
    bool isExported() const;
    bool hasLink(const LinkElement* link) const;
    bool isAttachedTo(const PinElement* pin) const;
    void updateAttach(bool detach);
    void detachPin(const PinElement* pin);
    void detachPins();
};
%extend PinElement
{
    void updateAttach() { $self->updateAttach(false); }
    // Links an output to an input whichever side the script starts from;
    // anything else is no link to make.
    void attachPin(PinElement* other) { Bindings::attachPins(*$self, *other); }
}

class ExportPinElement
{
public:
    void setExportedPin(PinElement* pin);
    PinElement* toPinElement();
    ExportLinkElement* tryGetExportLink() const;
    PinElement* tryGetExportedPin() const;
};

class InputPinElement : public PinElement
{
public:
    static const unsigned Type = Bench::ElementType::InputPin;
    unsigned getType() const;
    bool isBlocking() const;
    RealInputPinElement* getRealPin() const;
    LinkElement* attachTo(OutputPinElement* out, bool asynchronous);
    LinkElement* getLink() const;
    LinkElement* tryGetLink() const;
    ExportLinkElement* tryGetExportingLink() const;
    RealOutputPinElement* findRealAttachedPin() const;
    QString getHelpContent(const QString& key) const;
};
%extend InputPinElement
{
    LinkElement* attachTo(OutputPinElement* out) { return $self->attachTo(out, false); }
}

class RealInputPinElement : public InputPinElement
{
public:
    static const unsigned Type = Bench::ElementType::RealInputPin;
    unsigned getType() const;
    QString getElementName() const;
    bool isValid() const;
    bool isBlocking() const;
    RealInputPinElement* getRealPin() const;
    void updateProperties();
};
%extend RealInputPinElement
{
    PinManagerElement* getParent() const { return dynamic_cast<Bench::PinManagerElement*>($self->getParent()); }
}

class OutputPinElement : public PinElement
{
public:
    static const unsigned Type = Bench::ElementType::OutputPin;
    unsigned getType() const;
    RealOutputPinElement* getRealPin() const;
    bool isSlideShared() const;
    LinkElement* attachTo(InputPinElement* in, bool asynchronous);
    LinkElement* tryGetLink() const;
    QString getHelpContent(const QString& key) const;
};
%extend OutputPinElement
{
    LinkElement* attachTo(InputPinElement* in) { return $self->attachTo(in, false); }
}

class RealOutputPinElement : public OutputPinElement
{
public:
    static const unsigned Type = Bench::ElementType::RealOutputPin;
    unsigned getType() const;
    QString getElementName() const;
    bool isValid() const;
    RealOutputPinElement* getRealPin() const;
};
%extend RealOutputPinElement
{
    PinManagerElement* getParent() const { return dynamic_cast<Bench::PinManagerElement*>($self->getParent()); }
}

class ExportInputPinElement : public InputPinElement, public MoveableElement, public ExportPinElement
{
public:
    static const unsigned Type = Bench::ElementType::ExportInputPin;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    ElementBase* toElement();
    PinElement* toPinElement();
    bool isValid() const;
    bool isBlocking() const;
    RealInputPinElement* getRealPin() const;
    void setExportedPin(PinElement* pin);
    void notifyLinkStateChanged();
};
%extend ExportInputPinElement
{
    InputPinElement* tryGetExportedPin() const { return $self->tryGetExportedInput(); }
    FilterGroupElement* getParent() const { return dynamic_cast<Bench::FilterGroupElement*>($self->getParent()); }
}

class ExportOutputPinElement : public OutputPinElement, public MoveableElement, public ExportPinElement
{
public:
    static const unsigned Type = Bench::ElementType::ExportOutputPin;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    ElementBase* toElement();
    PinElement* toPinElement();
    bool isValid() const;
    RealOutputPinElement* getRealPin() const;
    void setExportedPin(PinElement* pin);
    void notifyLinkStateChanged();
};
%extend ExportOutputPinElement
{
    OutputPinElement* tryGetExportedPin() const { return $self->tryGetExportedOutput(); }
    FilterGroupElement* getParent() const { return dynamic_cast<Bench::FilterGroupElement*>($self->getParent()); }
}

class SharedOutputPinElement : public OutputPinElement
{
public:
    static const unsigned Type = Bench::ElementType::SharedOutputPin;
    unsigned getType() const;
    QString getElementName() const;
    void setElementName(const QString& name);
    bool isRenamable() const;
    OutputPinElement* getSharedPin() const;
    RealOutputPinElement* getRealPin() const;
    bool isValid() const;
};

class LinkElement : public ElementBase
{
public:
    static const unsigned Type = Bench::ElementType::Link;
    unsigned getType() const;
    QString getElementName() const;
    QString getHelpContent(const QString& key) const;
    OutputPinElement* getOutputPin() const;
    InputPinElement* getInputPin() const;
    bool isAttachedTo(const PinElement* pin) const;
    bool isComplete() const;
    bool isActive() const;
    bool isSynchronous() const;
    ElementBase* getScope() const;
    static ElementBase* scopeOf(const OutputPinElement* output, const InputPinElement* input);
    void updateAttach(bool detach);
};
%extend LinkElement
{
    void updateAttach() { $self->updateAttach(false); }
}

} // namespace Bench
