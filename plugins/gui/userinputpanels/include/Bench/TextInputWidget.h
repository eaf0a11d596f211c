// The TextInput panel's widget ("Bench--TextInputWidget"), which holds a line edit.
#pragma once

#include "Bench/UserInputWidget.h"

namespace Bench
{

class TextInputWidget : public UserInputWidget
{
    Q_OBJECT

public:
    using UserInputWidget::UserInputWidget;
};

} // namespace Bench
