/*
 * Sets up two label widgets with centred, wrapped text and no margin, of which LabelWidget also
 * offers text selection and links.
 */
#include "Bench/LabelWidget.h"
#include "Bench/LinkOpener.h"
#include "Bench/TextWidget.h"

namespace Bench
{

namespace
{

void centre(QLabel& label)
{
    label.setAlignment(Qt::AlignCenter);
    label.setMargin(0);
    label.setWordWrap(true);
}

} // namespace

TextWidget::TextWidget(QWidget* parent) : QLabel(parent)
{
    centre(*this);
}

LabelWidget::LabelWidget(QWidget* parent) : QLabel(parent)
{
    centre(*this);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                            Qt::LinksAccessibleByKeyboard);
    // By default QLabel only emits linkActivated for a link and opens nothing itself.
    LinkOpener::attach(*this);
}

} // namespace Bench
