/*
 * Draws item view rows without the focus mark and with colors taken from the model. paint() passes
 * a changed copy of the style option to the base class, so the view's own option stays untouched.
 */
#include "Bench/CustomItemDelegate.h"

#include <QColor>
#include <QVariant>

namespace Bench
{

namespace
{

void takeColor(QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role,
               const QVariant& value)
{
    // Only a real QColor is taken. An invalid variant, or a QBrush for the foreground, leaves the
    // palette color as it was.
    if (value.userType() == QMetaType::QColor)
        palette.setColor(group, role, value.value<QColor>());
}

} // namespace

CustomItemDelegate::CustomItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

CustomItemDelegate::~CustomItemDelegate() = default;

QStyleOptionViewItem CustomItemDelegate::rowOption(const QStyleOptionViewItem& option,
                                                   const QModelIndex& index)
{
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    // The foreground color becomes the text color of a selected row in an inactive window. An
    // active window uses the two roles after Qt::UserRole, the first for the text and the second
    // for the background.
    takeColor(copy.palette, QPalette::Inactive, QPalette::HighlightedText,
              index.data(Qt::ForegroundRole));
    takeColor(copy.palette, QPalette::Active, QPalette::HighlightedText,
              index.data(Qt::UserRole + 1));
    takeColor(copy.palette, QPalette::Active, QPalette::Highlight, index.data(Qt::UserRole + 2));
    return copy;
}

void CustomItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, rowOption(option, index), index);
}

} // namespace Bench
