// The dialog that asks the user for a new element name.
#pragma once

#include "Bench/Export.h"

class QWidget;

namespace Bench
{

class ElementBase;

namespace ElementHelpers
{

// Asks for a new name of a renamable element and gives it to the element.
// False, with nothing changed, for an element that cannot be renamed, an
// empty answer or the current name. A name the model refuses throws.
BENCH_CORE_API bool showRenameDialog(QWidget* parent, ElementBase* element);

} // namespace ElementHelpers
} // namespace Bench
