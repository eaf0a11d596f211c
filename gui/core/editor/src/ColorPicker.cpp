/*
 * A frame that shows a colour as its background and opens a colour dialog when a mouse button is
 * released on it. Both setColor and the dialog paint through the palette, but only the dialog's
 * choice emits colorChanged.
 */
#include "Bench/ColorPicker.h"

#include "Bench/DialogPresenter.h"

#include <QColorDialog>
#include <QPalette>

namespace Bench
{

ColorPicker::ColorPicker(QWidget* parent) : QFrame(parent)
{
    // Without it Qt would not fill the widget with the Window brush that paintWith sets.
    setAutoFillBackground(true);
    setColor(Qt::white);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorPicker::setColor(const QColor& color)
{
    if (color == _color)
        return;
    _color = color;
    paintWith(color);
}

void ColorPicker::paintWith(const QColor& color)
{
    QPalette colors = palette();
    colors.setBrush(QPalette::All, QPalette::Window, QBrush(color, Qt::SolidPattern));
    setPalette(colors);
}

void ColorPicker::mouseReleaseEvent(QMouseEvent*)
{
    QColorDialog dialog(palette().color(QPalette::Window), this);
    if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
        return;
    const QColor chosen = dialog.currentColor();
    // Accepting emits the signal even if the colour is unchanged, as the equality check of
    // setColor is bypassed.
    paintWith(chosen);
    _color = chosen;
    emit colorChanged(chosen);
}

} // namespace Bench
