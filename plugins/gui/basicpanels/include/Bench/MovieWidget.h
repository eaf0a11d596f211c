// The Movie panel's widget ("Bench--MovieWidget"): the label that shows the
// frames.
#pragma once

#include <QLabel>

namespace Bench
{

class MovieWidget : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

} // namespace Bench
