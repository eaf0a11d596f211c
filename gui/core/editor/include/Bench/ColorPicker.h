// A colour field: shows its colour and lets the user choose another in a
// colour dialog on click.
#pragma once

#include "Bench/Export.h"

#include <QColor>
#include <QFrame>

namespace Bench
{

class BENCH_CORE_API ColorPicker : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit ColorPicker(QWidget* parent = nullptr);

    QColor color() const { return _color; }
    // Shows the colour; only a colour chosen by the user is announced.
    void setColor(const QColor& color);

signals:
    void colorChanged(QColor color);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintWith(const QColor& color);

    QColor _color;
};

} // namespace Bench
