/*
 * Ties an attached object's life to its attachee, its QObject parent.
 */
#include "QmlWidgetsAndLayouts/QmlAttachedProperties.h"

QmlAbstractAttachedProperties::QmlAbstractAttachedProperties(QObject* attachee) : QObject(attachee)
{
}
