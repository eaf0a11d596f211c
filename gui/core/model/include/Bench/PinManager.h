// Mix-in of every element that holds pins (blocks, panels, groups, the
// project): its input and output pin elements in the order they were added,
// and the look-ups by name. The pins are element children of the container;
// the lists do not own them.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QString>

namespace Bench
{

class ElementBase;
class InputPinElement;
class OutputPinElement;

class BENCH_CORE_API PinManager
{
public:
    virtual ~PinManager();
    virtual ElementBase* toElement() = 0;

    // Exact, case-sensitive names; the first match wins. Poco::NotFoundException
    // when there is none (an output names its container, an input does not).
    OutputPinElement* getOutputPin(const QString& name) const;
    InputPinElement* getInputPin(const QString& name) const;
    bool hasOutputPin(const QString& name) const;
    bool hasInputPin(const QString& name) const;
    const QList<OutputPinElement*>& getOutputPins() const { return _outputPins; }
    const QList<InputPinElement*>& getInputPins() const { return _inputPins; }

    // After the container moved: each link of its pins that can be drawn
    // somewhere says that its scope may have changed.
    void notifyLinkScopeChanges();

protected:
    OutputPinElement* findOutputPin(const QString& name) const;
    InputPinElement* findInputPin(const QString& name) const;

    // Filled and emptied by the containers.
    QList<OutputPinElement*> _outputPins;
    QList<InputPinElement*> _inputPins;
};

} // namespace Bench
