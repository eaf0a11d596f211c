// The RangeInput panel's widget ("Bench--RangeInputWidget"), which holds a spin box.
#pragma once

#include "Bench/UserInputWidget.h"

namespace Bench
{

class RangeInputWidget : public UserInputWidget
{
    Q_OBJECT

public:
    using UserInputWidget::UserInputWidget;
};

} // namespace Bench
