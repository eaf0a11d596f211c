// The background of a slide in the slide editor; the slide's style sheet
// addresses it by its class name.
#pragma once

#include "Bench/Export.h"

#include <QWidget>

namespace Bench
{

class BENCH_CORE_API SlideWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SlideWidget(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    // Plain QWidget subclasses ignore the background rules of style sheets.
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Bench
