// The plug-in table's delegate: no focus frame, and the row's own colours
// for selected rows when the model gives them as colours.
#include "Bench/CustomItemDelegate.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Asks rowOption for the style of a row with its own colours and of one without, and reads the
// palette it returns. The foreground role becomes the inactive selected text, Qt::UserRole + 1 the
// active selected text and Qt::UserRole + 2 the active highlight. A role that holds no colour
// leaves the palette's own.
TEST(CustomItemDelegateTest, RowColoursReplaceTheSelectionColours)
{
    QStandardItemModel model(2, 1);
    const QModelIndex coloured = model.index(0, 0), plain = model.index(1, 0);
    model.setData(coloured, QColor(Qt::red), Qt::ForegroundRole);
    model.setData(coloured, QColor(Qt::green), Qt::UserRole + 1);
    model.setData(coloured, QColor(Qt::blue), Qt::UserRole + 2);
    // Not a colour: ignored.
    model.setData(plain, "red", Qt::UserRole + 1);

    QStyleOptionViewItem option;
    option.state = QStyle::State_HasFocus | QStyle::State_Selected;
    // Taken before the first call, so the plain row is compared with an untouched palette.
    const QPalette base = option.palette;

    struct Case
    {
        QModelIndex index;
        QColor inactiveText, activeText, activeHighlight;
    };
    const Case cases[] = {
        {coloured, Qt::red, Qt::green, Qt::blue},
        {plain, base.color(QPalette::Inactive, QPalette::HighlightedText),
         base.color(QPalette::Active, QPalette::HighlightedText),
         base.color(QPalette::Active, QPalette::Highlight)},
    };
    // Both rows start from the same option, so colours of the first row left in it would show in
    // the second.
    for (const Case& c : cases)
    {
        const QStyleOptionViewItem row = CustomItemDelegate::rowOption(option, c.index);
        EXPECT_FALSE(row.state & QStyle::State_HasFocus);
        EXPECT_TRUE(row.state & QStyle::State_Selected);
        EXPECT_EQ(row.palette.color(QPalette::Inactive, QPalette::HighlightedText), c.inactiveText);
        EXPECT_EQ(row.palette.color(QPalette::Active, QPalette::HighlightedText), c.activeText);
        EXPECT_EQ(row.palette.color(QPalette::Active, QPalette::Highlight), c.activeHighlight);
    }
}

} // namespace
} // namespace Bench
