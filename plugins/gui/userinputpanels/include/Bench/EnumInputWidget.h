// The EnumInput panel's widget ("Bench--EnumInputWidget"), which holds a combo box.
#pragma once

#include "Bench/UserInputWidget.h"

namespace Bench
{

class EnumInputWidget : public UserInputWidget
{
    Q_OBJECT

public:
    using UserInputWidget::UserInputWidget;
};

} // namespace Bench
