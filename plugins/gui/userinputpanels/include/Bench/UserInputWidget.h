// Base widget of every user-input panel, a class of its own so that style
// sheets select all of them as "Bench--UserInputWidget".
#pragma once

#include <QWidget>

namespace Bench
{

class UserInputWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

} // namespace Bench
