// The button input panel's widget ("Bench--ButtonInputWidget"), which holds
// its push button.
#pragma once

#include "Bench/UserInputWidget.h"

namespace Bench
{

class ButtonInputWidget : public UserInputWidget
{
    Q_OBJECT

public:
    using UserInputWidget::UserInputWidget;
};

} // namespace Bench
