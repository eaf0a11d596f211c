// The TextArea panel's widget ("Bench--TextAreaWidget"), which holds a text edit.
#pragma once

#include "Bench/UserInputWidget.h"

namespace Bench
{

class TextAreaWidget : public UserInputWidget
{
    Q_OBJECT

public:
    using UserInputWidget::UserInputWidget;
};

} // namespace Bench
