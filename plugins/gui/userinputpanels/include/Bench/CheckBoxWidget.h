// The CheckBox panel's widget ("Bench--CheckBoxWidget"), which holds a check box.
#pragma once

#include "Bench/UserInputWidget.h"

namespace Bench
{

class CheckBoxWidget : public UserInputWidget
{
    Q_OBJECT

public:
    using UserInputWidget::UserInputWidget;
};

} // namespace Bench
