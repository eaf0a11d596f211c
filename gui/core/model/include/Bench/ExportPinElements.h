// The pins on a group's border. An exported input stands for one input of a
// block or group inside the group, an exported output for one inner output;
// the export link (a child of the exported pin) joins the two, and links
// outside the group attach in the engine to the inner pin behind it.
// GUI thread only.
#pragma once

#include "Bench/MoveableElement.h"
#include "Bench/PinElement.h"

namespace Bench
{

class FilterGroupElement;

// Mix-in of the two exported pin kinds.
class BENCH_CORE_API ExportPinElement
{
public:
    virtual ~ExportPinElement();
    // Null un-exports. Refuses a pin of the wrong kind, of something other
    // than a block or group, or not directly in this pin's group.
    virtual void setExportedPin(PinElement* pin) = 0;
    virtual PinElement* toPinElement() = 0;

    ExportLinkElement* tryGetExportLink() const { return _exportLink; }
    PinElement* tryGetExportedPin() const;

protected:
    // The steps both kinds share; kind is the type bits the pin must have.
    void exportPin(PinElement* pin, unsigned kind, const char* notOfKind, bool mustBeFree);
    // The export link goes, announced (engine links detached first).
    void dropExport();
    // For destructors: the same without events; never throws.
    void releaseExport() noexcept;

private:
    ExportLinkElement* _exportLink = nullptr; // owned
};

class BENCH_CORE_API ExportInputPinElement : public InputPinElement,
                                             public MoveableElement,
                                             public ExportPinElement
{
public:
    static const unsigned Type = ElementType::ExportInputPin;

    ExportInputPinElement(const QString& name, FilterGroupElement* group);
    ~ExportInputPinElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // Refuses the name of another exported input of the group.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }
    ElementBase* toElement() override { return this; }
    PinElement* toPinElement() override { return this; }

    // The inner input, or null.
    InputPinElement* tryGetExportedInput() const;
    bool isValid() const override;
    bool isBlocking() const override;
    RealInputPinElement* getRealPin() const override;
    // Refuses an inner input that is already linked or exported.
    void setExportedPin(PinElement* pin) override;
    void notifyLinkStateChanged() override;

protected:
    void destroyChildren() override;
    QString translateHelpPath(const QString& key) const override;

private:
    QString _name;
};

class BENCH_CORE_API ExportOutputPinElement : public OutputPinElement,
                                              public MoveableElement,
                                              public ExportPinElement
{
public:
    static const unsigned Type = ElementType::ExportOutputPin;

    ExportOutputPinElement(const QString& name, FilterGroupElement* group);
    ~ExportOutputPinElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // Refuses the name of another exported output of the group.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }
    ElementBase* toElement() override { return this; }
    PinElement* toPinElement() override { return this; }

    // The inner output, or null.
    OutputPinElement* tryGetExportedOutput() const;
    bool isValid() const override;
    RealOutputPinElement* getRealPin() const override;
    // An inner output may stay linked while it is exported.
    void setExportedPin(PinElement* pin) override;
    void notifyLinkStateChanged() override;

protected:
    void destroyChildren() override;
    QString translateHelpPath(const QString& key) const override;

private:
    QString _name;
};

} // namespace Bench
