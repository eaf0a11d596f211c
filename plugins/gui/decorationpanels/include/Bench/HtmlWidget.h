// The Html panel's widget ("Bench--HtmlWidget"), which holds its text browser.
#pragma once

#include <QWidget>

namespace Bench
{

class HtmlWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

} // namespace Bench
