// The helpers that draw and style, on Qt's offscreen platform.
#include "Bench/Helpers.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using namespace Helpers;

// A 2x1 image: an opaque orange pixel and a half-transparent blue one.
QPixmap sample()
{
    // ARGB32 holds colours that are not multiplied by alpha, so the translucent pixel starts out
    // with exactly the values set here.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 255));
    image.setPixel(1, 0, qRgba(0, 0, 255, 128));
    return QPixmap::fromImage(image);
}

TEST(GuiHelpersTest, DarkenPixmapMakesAScaledGreyAndKeepsAlpha)
{
    // Grey of the orange pixel: (11*200 + 16*100 + 5*50) >> 5 = 126; of the blue one: 39.
    const std::tuple<unsigned char, int, int> cases[] = {
        {255, 126, 39}, {200, 126 * 200 / 255, 39 * 200 / 255}, {0, 0, 0}};
    // The first number is the scale out of 255, with integer division: 200 gives 126 * 200 / 255 =
    // 98 for the orange pixel and 39 * 200 / 255 = 30 for the blue one, 255 leaves the grey as it
    // is and 0 gives black.
    for (const auto& c : cases)
    {
        const QImage result =
            darkenPixmap(sample(), std::get<0>(c)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(result.size(), QSize(2, 1));
        const QRgb first = result.pixel(0, 0);
        const QRgb second = result.pixel(1, 0);
        // Alpha is not scaled, so even at scale 0 the pixels turn black and not transparent.
        EXPECT_EQ(qAlpha(first), 255);
        EXPECT_EQ(qAlpha(second), 128);
        EXPECT_EQ(first, qRgba(std::get<1>(c), std::get<1>(c), std::get<1>(c), 255))
            << int(std::get<0>(c));
        // A translucent pixel goes through premultiplied storage in the pixmap: one step off.
        EXPECT_NEAR(qRed(second), std::get<2>(c), 1) << int(std::get<0>(c));
        // Rounding may shift the grey by a step, but it has to shift the three channels alike, so
        // they are compared exactly.
        EXPECT_EQ(qRed(second), qGreen(second));
        EXPECT_EQ(qRed(second), qBlue(second));
    }
}

TEST(GuiHelpersTest, DarkenIconChangesOnlyTheDisabledLook)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    const QIcon icon(QPixmap::fromImage(image));

    const QIcon dark = darkenIcon(icon);

    // The source icon has a single pixmap. The normal look must return it untouched, while the
    // disabled look must be the darkened grey, 87 * 200 / 255 = 68, and not one that the style
    // derives by itself.
    const QImage normal = dark.pixmap(QSize(4, 4), QIcon::Normal).toImage();
    const QImage disabled = dark.pixmap(QSize(4, 4), QIcon::Disabled, QIcon::On).toImage();
    EXPECT_EQ(normal.pixel(1, 1), qRgba(255, 0, 0, 255));
    // (11 * 255) >> 5 = 87, scaled by 200 / 255.
    const int grey = 87 * 200 / 255;
    EXPECT_EQ(disabled.pixel(1, 1), qRgba(grey, grey, grey, 255));
}

TEST(GuiHelpersTest, WrapToWidthBreaksAtBlanksWithinTheWidth)
{
    const QFont font;
    // Measures with the same font that is passed to the helper; otherwise the widths below could
    // not be compared.
    const QFontMetrics metrics(font);
    const QString text = "Cannot link Main.a.out (string) to Main.b.in (matrix): the pins carry "
                         "different data types";
    // From a width that holds the whole text down to one that holds no word, so both ends, no
    // break and a break at each blank, are covered.
    const int widths[] = {metrics.horizontalAdvance(text) + 1, 200, 120, 1};
    for (const int width : widths)
    {
        SCOPED_TRACE(width);
        const QString wrapped = wrapToWidth(text, font, width);
        EXPECT_EQ(QString(wrapped).replace('\n', ' '), text) << "only blanks become line ends";
        // A word wider than the limit is not split and may stick out, so only lines that still
        // contain a blank have to fit.
        for (const QString& line : wrapped.split('\n'))
            if (line.contains(' '))
                EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }
    EXPECT_FALSE(wrapToWidth(text, font, widths[0]).contains('\n'));
    // At width 1 no two words fit side by side, so each blank turns into a line end.
    EXPECT_EQ(wrapToWidth(text, font, 1).count('\n'), text.count(' '));
    EXPECT_EQ(wrapToWidth(QString(), font, 100), QString());
}

TEST(GuiHelpersTest, DisabledIconKeepsTheImagesSize)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage image(6, 3, QImage::Format_ARGB32);
    image.fill(qRgba(10, 200, 10, 255));
    const QString path = folder.filePath("icon.png");
    ASSERT_TRUE(image.save(path));

    const QIcon icon = disabledIcon(path);

    ASSERT_FALSE(icon.isNull());
    // value(0) gives an invalid size for an empty list, so an icon without sizes fails the
    // comparison instead of going out of bounds.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(6, 3));
    // A file that cannot be loaded gives a null icon, not an exception.
    EXPECT_TRUE(disabledIcon(folder.filePath("missing.png")).isNull());
}

TEST(GuiHelpersTest, ApplyStyleSheetNamesTheWidgetSoIdSelectorsApply)
{
    QLabel label;
    applyStyleSheet(&label, "my-panel", "QLabel#my-panel { color: rgb(1, 2, 3); }");
    // The label is not shown, so it has to be polished by hand before the style sheet's colour
    // reaches its palette.
    label.ensurePolished();

    EXPECT_EQ(label.objectName(), "my-panel");
    EXPECT_EQ(label.styleSheet(), "QLabel#my-panel { color: rgb(1, 2, 3); }");
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(1, 2, 3));
}

TEST(GuiHelpersTest, ResizeColumnsSharesTheRestAmongStretchableColumns)
{
    QStandardItemModel model(2, 3);
    // The texts sit in different rows, so a width taken from the first row alone would be wrong
    // for column 1.
    model.setItem(0, 0, new QStandardItem("a fairly long first column"));
    model.setItem(1, 1, new QStandardItem("b"));
    model.setItem(0, 2, new QStandardItem("c"));
    QTreeView view;
    view.setModel(&model);
    view.resize(900, 200);
    // The header's own stretching and minimum would hide ours.
    view.header()->setStretchLastSection(false);
    view.header()->setMinimumSectionSize(1);

    // The list names the columns that keep the width of their contents; the other two are
    // stretched.
    resizeColumns(&view, {0});

    int widths[3];
    for (int column = 0; column < 3; ++column)
    {
        int content = 0;
        // The widest cell of the column plus 4 pixels is the content width expected from the
        // helper.
        for (int row = 0; row < 2; ++row)
            content = qMax(content, view.sizeHintForIndex(model.index(row, column)).width() + 4);
        widths[column] = content;
    }
    // Divided by 2 because two columns stretch; both get the same whole number of pixels.
    const int extra = (view.viewport()->width() - widths[1] - widths[2]) / 2;
    // With no extra width, stretched and unstretched columns would look the same and the checks
    // below would show nothing.
    EXPECT_GT(extra, 0);
    EXPECT_EQ(view.header()->sectionSize(0), widths[0]);
    EXPECT_EQ(view.header()->sectionSize(1), widths[1] + extra);
    EXPECT_EQ(view.header()->sectionSize(2), widths[2] + extra);

    // No stretchable column left: contents only.
    resizeColumns(&view, {0, 1, 2});
    EXPECT_EQ(view.header()->sectionSize(2), widths[2]);
}

} // namespace
} // namespace Bench
