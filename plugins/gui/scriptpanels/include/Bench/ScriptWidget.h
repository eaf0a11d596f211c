// The Script panel's widget, a class of its own so that style sheets select
// it as "Bench--ScriptWidget".
#pragma once

#include <QWidget>

namespace Bench
{

class ScriptWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

} // namespace Bench
