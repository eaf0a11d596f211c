// The FileInput panel's widget ("Bench--FileInputWidget"), which holds a line edit and a browse
// button.
#pragma once

#include "Bench/UserInputWidget.h"

namespace Bench
{

class FileInputWidget : public UserInputWidget
{
    Q_OBJECT

public:
    using UserInputWidget::UserInputWidget;
};

} // namespace Bench
