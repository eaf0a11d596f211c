/*
 * Records the build by overriding its steps: creating, applying and inserting each add a line to
 * one static log, and a connection to the element's own signal adds the last one, ready.
 */
#include "QmlTesting/RecordingElement.h"

#include <qqml.h>

namespace QmlTesting
{

RecordingElement::RecordingElement() : QmlWrapper(WidgetType, 0)
{
    connect(this, &QmlAbstractWrapperBase::ready, this,
            [this] { log().append("ready " + objectName()); });
}

QStringList& RecordingElement::log()
{
    static QStringList entries;
    return entries;
}

void RecordingElement::registerType()
{
    // The static initialiser runs once, so repeated calls do not register the type again.
    static const int id = qmlRegisterType<RecordingElement>("QmlTesting", 1, 0, "Recorder");
    Q_UNUSED(id)
}

void RecordingElement::createObject()
{
    log().append("create " + objectName());
    setTyped(new QWidget(getParentWidget()), true);
}

void RecordingElement::applyProperties()
{
    log().append("apply " + objectName());
    // Runs at each apply and again on every valueChanged, so the log shows each push with the
    // value it carried.
    bind([this](QWidget*)
         { log().append("push " + objectName() + " " + QString::number(get_value())); },
         &RecordingElement::valueChanged);
}

void RecordingElement::addChild(QmlAbstractWrapperBase* child)
{
    log().append("insert " + objectName() + " <- " + child->objectName());
}

} // namespace QmlTesting
