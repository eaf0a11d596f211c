// A plain-widget element that writes each step of its build to one shared
// log, so that tests see the order in which a tree is built.
#pragma once

#include "QmlWidgetsAndLayouts/QmlWrapper.h"

#include <QStringList>

namespace QmlTesting
{

class RecordingElement : public QmlWrapper<QWidget>
{
    Q_OBJECT
    QB_QML_PROPERTY(int, value, 0)

public:
    RecordingElement();
    void applyProperties() override;
    void addChild(QmlAbstractWrapperBase* child) override;

    // "create <name>", "apply <name>", "insert <parent> <- <child>",
    // "ready <name>" and "push <name> <value>", in order.
    static QStringList& log();
    // Registers the element as Recorder in "QmlTesting" 1.0.
    static void registerType();

protected:
    void createObject() override;
};

} // namespace QmlTesting
