// A group of a flow: a container on the editor canvas with its own panels and
// a border of exported pins through which links enter and leave it. Its
// border pins are kept sorted from top to bottom, and it summarises its
// content: where its blocks run and whether all of them are enabled.
// GUI thread only.
#pragma once

#include "Bench/FilterGroupElementBase.h"
#include "Bench/MoveableElement.h"
#include "Bench/PanelManager.h"
#include "Bench/PinManager.h"

namespace Bench
{

class ExportInputPinElement;
class ExportOutputPinElement;
class InputPinElement;
class OutputPinElement;

class BENCH_CORE_API FilterGroupElement : public FilterGroupElementBase,
                                          public MoveableElement,
                                          public PanelManager,
                                          public PinManager
{
public:
    static const unsigned Type = ElementType::FilterGroup;

    FilterGroupElement(const QString& name, RunningMode mode);
    ~FilterGroupElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // The engine blocks below follow; refuses an empty name, one with "::",
    // the name of a sibling group and a rename the engine would refuse,
    // all before anything changes.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }
    RunningMode getRunningMode() const override { return _runningMode; }
    FilterManagerElement* getFilterManager() const override;
    bool isEmbeddable() const override;
    ElementBase* toElement() override { return this; }
    // The default style sheet of the project's "StyleSheet".
    std::string getDefaultStyleSheet() const override;

    FilterGroupElementBase* getParent() const;

    // The border, top to bottom; also the pin manager's lists.
    const QList<ExportInputPinElement*>& getInputPins() const { return _exportedInputs; }
    const QList<ExportOutputPinElement*>& getOutputPins() const { return _exportedOutputs; }
    ExportInputPinElement* getInputPin(const QString& name) const;
    ExportOutputPinElement* getOutputPin(const QString& name) const;
    bool hasInputPinOf(const InputPinElement* pin) const;
    bool hasOutputPinOf(const OutputPinElement* pin) const;
    // The first exported pin that exports pin.
    ExportInputPinElement* getInputPinOf(const InputPinElement* pin) const;
    ExportOutputPinElement* getOutputPinOf(const OutputPinElement* pin) const;

    bool isDeeplyEnabled() const { return _deeplyEnabled; }
    void updateEnabledState(bool forceDisabled);

    // The group's panels, then its sub-groups.
    virtual void setDefaultStyleSheet(const std::string& sheet);
    // An empty exported pin, placed below the lowest one of its kind.
    virtual ExportOutputPinElement* createOutputPin(const QString& name);
    virtual void removeOutputPin(ExportOutputPinElement* pin);
    virtual ExportInputPinElement* createInputPin(const QString& name);
    virtual void removeInputPin(ExportInputPinElement* pin);

protected:
    // delta 1 or more merges the child in; less recomputes without it.
    virtual void updateRunningMode(ElementBase* child, int delta);
    void childEvent(const ElementEvent& event) override;
    void destroyChildren() override;

private:
    bool computeDeeplyEnabled(const ElementBase* without) const;
    void setDeeplyEnabled(bool enabled);
    template <class Pin, class Base>
    Pin* addExported(const QString& name, QList<Pin*>& exported, QList<Base*>& managed,
                     const QPoint& first);
    template <class Pin, class Base>
    void removeExported(Pin* pin, QList<Pin*>& exported, QList<Base*>& managed, const char* kind);
    template <class Pin, class Base>
    void sortByHeight(Pin* pin, QList<Pin*>& exported, QList<Base*>& managed);

    QString _name;
    QList<ExportOutputPinElement*> _exportedOutputs; // owned children, top to bottom
    QList<ExportInputPinElement*> _exportedInputs;   // owned children, top to bottom
    RunningMode _runningMode;
    bool _deeplyEnabled = true;
};

} // namespace Bench
