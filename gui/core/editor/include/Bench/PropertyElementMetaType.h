// Lets a QVariant carry a property element, as the context menu's property
// action does.
#pragma once

#include "Bench/PropertyElement.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Bench::PropertyElement*)
