// The Text panel's label, a class of its own so that style sheets select it
// as Bench--TextWidget: centred, word-wrapped, plain or rich text.
#pragma once

#include <QLabel>

namespace Bench
{

class TextWidget : public QLabel
{
    Q_OBJECT

public:
    explicit TextWidget(QWidget* parent = nullptr);
};

} // namespace Bench
