#include "QmlWidgetsAndLayouts/QmlPlacementAttached.h"

void QmlMeta::apply()
{
    bind([this](QObject* object) { object->setObjectName(get_objName()); },
         &QmlMeta::objNameChanged);
}
