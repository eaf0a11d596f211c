// The Label panel's label (style-sheet selector Bench--LabelWidget): centred,
// word-wrapped, its text selectable and its links followed through the GUI
// core's link opener, since the text may come from the network.
#pragma once

#include <QLabel>

namespace Bench
{

class LabelWidget : public QLabel
{
    Q_OBJECT

public:
    explicit LabelWidget(QWidget* parent = nullptr);
};

} // namespace Bench
