/*
 * Compares the geometry that text labels report with the size the same text takes in a
 * QStaticText, and a painter base class with hand-computed sizes through a small subclass that
 * counts. The label tests set font, text, alignment, anchor or maximum width in varying orders and
 * read the geometry after the changes, so a stale layout shows up as a wrong size or position. The
 * wrapping tests also compare sizes: the expected text carries its line breaks, and a wrong break
 * changes the height or the widest line. The last test checks which setters reach the change hooks
 * and how often geometry is computed between changes.
 */
#include "Bench/GraphicItemPainter.h"
#include "Bench/TextLabel.h"
#include "Bench/WrappedTextLabel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTextOption>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Bench::TextLabel;
using Bench::WrappedTextLabel;

namespace
{

// Labels and expected sizes both start from this font; measuring one side with another font would
// make the comparisons meaningless.
QFont labelFont()
{
    return QFont("Segoe UI", 9);
}

// The size the same text takes with the same font, measured independently.
QSizeF staticTextSize(const QString& text, const QFont& font = labelFont())
{
    QStaticText staticText(text);
    // Set explicitly so that a text without tags, such as "Gain", takes the same rich text path as
    // one with line breaks.
    staticText.setTextFormat(Qt::RichText);
    // Without this call the size would be that of the default font, not of the font passed in.
    staticText.prepare(QTransform(), font);
    return staticText.size();
}

TEST(TextLabelTest, AlignmentPlacesTheTextAroundItsAnchor)
{
    struct Case
    {
        Qt::Alignment alignment;
        // With a text of w by h, AlignCenter gives dx = dy = 0.5 and a top-left of (100 - w/2, 50
        // - h/2); AlignRight with AlignBottom gives (100 - w, 50 - h).
        double dx, dy; // top-left = anchor - (dx * width, dy * height)
    } cases[] = {
        {Qt::AlignLeft | Qt::AlignTop, 0, 0},
        {Qt::AlignRight | Qt::AlignTop, 1, 0},
        {Qt::AlignHCenter | Qt::AlignTop, 0.5, 0},
        {Qt::AlignLeft | Qt::AlignBottom, 0, 1},
        {Qt::AlignLeft | Qt::AlignVCenter, 0, 0.5},
        {Qt::AlignRight | Qt::AlignBottom, 1, 1},
        {Qt::AlignCenter, 0.5, 0.5},
    };
    const QString text = "Gain<br/>Filter";
    const QSizeF size = staticTextSize(text);
    // At zero width the left, centred and right cases would all expect the same rectangle and tell
    // nothing apart.
    ASSERT_GT(size.width(), 0);
    const QPointF anchor(100, 50);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.alignment));
        TextLabel label;
        label.setFont(labelFont());
        label.setText(text);
        label.setAlignment(c.alignment);
        label.setAnchor(anchor);
        const QRectF expected(anchor - QPointF(c.dx * size.width(), c.dy * size.height()), size);
        // QRectF compares fuzzily, so rounding in the subtraction above does not fail the test.
        EXPECT_EQ(label.geometry(), expected);

        // A later move of the anchor shifts the laid-out text by as much.
        label.setAnchor(anchor + QPointF(7, -3));
        EXPECT_EQ(label.geometry(), expected.translated(7, -3));
    }
}

// Labels with the same text and font share one layout; a change to one of
// them lays out that one alone.
TEST(TextLabelTest, LabelsSharingALayoutEachFollowTheirOwnChanges)
{
    const QString text = "Shared<br/>Label";
    TextLabel first, second;
    // Both labels get equal font and text, the condition for sharing, before either geometry is
    // read.
    for (TextLabel* label : {&first, &second})
    {
        label->setFont(labelFont());
        label->setText(text);
    }
    EXPECT_EQ(first.geometry().size(), staticTextSize(text));
    EXPECT_EQ(second.geometry().size(), staticTextSize(text));

    const QString longer = "Shared<br/>Label<br/>Longer line";
    // From here the labels differ. The first one is measured again after this change, to show that
    // the new text did not reach it through the shared layout.
    second.setText(longer);
    EXPECT_EQ(second.geometry().size(), staticTextSize(longer));
    EXPECT_EQ(first.geometry().size(), staticTextSize(text));

    QFont larger = labelFont();
    larger.setPointSize(20);
    first.setFont(larger);
    EXPECT_EQ(first.geometry().size(), staticTextSize(text, larger));

    // Back to the first font: the shared layout again, as measured afresh.
    first.setFont(labelFont());
    EXPECT_EQ(first.geometry().size(), staticTextSize(text));
    // The font changes must leave the text itself as it was set.
    EXPECT_EQ(first.text(), text);
}

TEST(TextLabelTest, EmptyTextIsAPointAtItsAnchor)
{
    TextLabel label;
    label.setFont(labelFont());
    label.setAlignment(Qt::AlignCenter);
    // No anchor has been set yet, so the point lies at the origin. Centring has no effect, as half
    // of a zero size is zero.
    EXPECT_EQ(label.geometry(), QRectF(0, 0, 0, 0));
    label.setAnchor(QPointF(12, -4));
    EXPECT_EQ(label.geometry(), QRectF(12, -4, 0, 0));

    label.setText("Gain");
    // Going back from a real text must drop its size; a layout left over from "Gain" would show up
    // as a non-empty rectangle below.
    label.setText("");
    label.setAnchor(QPointF(30, 8));
    EXPECT_EQ(label.geometry(), QRectF(30, 8, 0, 0));
}

TEST(TextLabelTest, AnchorMovesBelowTheToleranceChangeNothing)
{
    TextLabel label;
    label.setFont(labelFont());
    label.setText("Gain");
    label.setAnchor(QPointF(10, 10));
    const QRectF before = label.geometry();
    // Each coordinate moves by 5e-13, which counts as no move, while the 1e-9 further down counts
    // as one. The tolerance lies between the two.
    label.setAnchor(QPointF(10 + 5e-13, 10 - 5e-13));
    EXPECT_EQ(label.geometry(), before);
    label.setAnchor(QPointF(10 + 1e-9, 10));
    // EXPECT_DOUBLE_EQ allows 4 units in the last place, about 7e-15 for values near 10, so a
    // swallowed move of 1e-9 would fail here.
    EXPECT_DOUBLE_EQ(label.geometry().left(), before.left() + 1e-9);
}

TEST(TextLabelTest, TextFontAndAlignmentChangesLayTheTextOutAgain)
{
    TextLabel label;
    label.setFont(labelFont());
    label.setText("Gain");
    EXPECT_EQ(label.geometry().size(), staticTextSize("Gain"));
    label.setText("Gain and more");
    EXPECT_EQ(label.geometry().size(), staticTextSize("Gain and more"));
    QFont big = labelFont();
    big.setPointSize(20);
    label.setFont(big);
    EXPECT_EQ(label.geometry().size(), staticTextSize("Gain and more", big));
    label.setAlignment(Qt::AlignRight);
    // The anchor is still at the origin, so right alignment puts the right edge at x = 0 and the
    // text at negative x.
    EXPECT_DOUBLE_EQ(label.geometry().right(), 0);
}

TEST(TextLabelTest, DrawsInsideItsGeometryAndKeepsThePainterFont)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    TextLabel label;
    label.setFont(labelFont());
    label.setText("<b>Gain</b>");
    label.setAnchor(QPointF(100, 50));
    label.setAlignment(Qt::AlignCenter);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        // A size far from the label's 9 points, so that a label font left behind in the painter is
        // noticed.
        painter.setFont(QFont("Segoe UI", 30));
        const QFont before = painter.font();
        label.draw(&painter);
        EXPECT_EQ(painter.font(), before);
    }
    // Rounded outwards to whole pixels, so an antialiased edge pixel that the geometry covers in
    // part still counts as inside.
    const QRect inside = label.geometry().toAlignedRect();
    // The loop checks non-white pixels alone, so a label that drew nothing would pass it; the
    // count rules that out.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
            {
                ++inked;
                EXPECT_TRUE(inside.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(inked, 0);
}

TEST(WrappedTextLabelTest, WideNamesBreakIntoTheirWords)
{
    enum Width
    {
        Narrow, // narrower than the text
        Never,  // 0
        Wide    // wider than the text
    };
    // The expected breaks fall before a capital that follows a lower-case letter or a digit.
    // "Gain2DFilter" breaks before D, which follows 2, but not before F, which follows D;
    // "ABCFilter" has no such place and stays whole even when too wide.
    struct Case
    {
        QString text;
        Width width;
        QString expected;
    } cases[] = {
        {"MyBlockName", Narrow, "My<br/>Block<br/>Name"},
        {"ABCFilter", Narrow, "ABCFilter"},
        {"myBlock", Narrow, "my<br/>Block"},
        {QString::fromUtf8("Sensor\u00c4nderung"), Narrow,
         QString::fromUtf8("Sensor<br/>\u00c4nderung")},
        {"Gain2DFilter", Narrow, "Gain2<br/>DFilter"},
        {"MyBlockName", Never, "MyBlockName"},
        {"MyBlockName", Wide, "MyBlockName"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        const double width = QFontMetricsF(labelFont()).boundingRect(c.text).width();
        WrappedTextLabel label;
        label.setFont(labelFont());
        label.setText(c.text);
        // A text 60 wide gets a limit of 30, 61 or 0. Zero means no limit, not a width that
        // nothing fits into.
        label.setMaxWidth(c.width == Narrow ? width / 2 : c.width == Wide ? width + 1 : 0);
        EXPECT_EQ(label.geometry().size(), staticTextSize(c.expected));
    }
}

TEST(WrappedTextLabelTest, ChangesOfWidthTextOrFontWrapAgain)
{
    WrappedTextLabel label;
    label.setFont(labelFont());
    label.setText("MyBlockName");
    EXPECT_EQ(label.geometry().size(), staticTextSize("MyBlockName"));
    // Narrower than any single word: each word gets its own line, and no word is split further.
    label.setMaxWidth(1);
    EXPECT_EQ(label.geometry().size(), staticTextSize("My<br/>Block<br/>Name"));
    label.setText("Gain");
    EXPECT_EQ(label.geometry().size(), staticTextSize("Gain"));
    label.setText("BigGain");
    QFont big = labelFont();
    big.setPointSize(20);
    // The limit of 1 still holds, so the new font must both wrap the text again and measure it at
    // the new size.
    label.setFont(big);
    EXPECT_EQ(label.geometry().size(), staticTextSize("Big<br/>Gain", big));
    label.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    label.setAnchor(QPointF(50, 40));
    // Right and bottom alignment make the anchor the bottom-right corner, whatever the size of the
    // wrapped text.
    EXPECT_EQ(label.geometry().bottomRight(), QPointF(50, 40));
}

// Counts its geometry computations; every hook invalidates, as concrete painters do.
class CountingPainter : public Bench::GraphicItemPainter
{
public:
    // Asks for the geometry as a real painter would and ignores its arguments, which is why the
    // test can pass null pointers.
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override { ensureGeometry(); }
    void computeGeometry(QSizeF& size, QRectF& bounds) override
    {
        ++computations;
        // The size depends on name and minimum height, so a missed invalidation gives a wrong
        // number: "Gain" with height 20 gives 14 by 20, an empty name without a minimum 10 by 5.
        // The bounds add one unit on every side, 12 by 7 for the latter.
        size = QSizeF(10 + _name.size(), std::max(5.0, _minimumHeight));
        bounds = QRectF(QPointF(-1, -1), size + QSizeF(2, 2));
    }

    // One entry per hook call, in call order, so a superfluous call shows as well as a missing
    // one.
    std::vector<std::string> hooks;
    int computations = 0;

protected:
    void onIconChanged() override { hook("icon"); }
    void onNameChanged() override { hook("name"); }
    void onSubtitleChanged() override { hook("subtitle"); }
    void onMinimumHeightChanged() override { hook("height"); }

private:
    void hook(const std::string& name)
    {
        hooks.push_back(name);
        invalidateGeometry();
    }
};

TEST(GraphicItemPainterTest, OnlyRealChangesCallTheHooksAndGeometryIsComputedOnce)
{
    CountingPainter painter;
    EXPECT_EQ(painter.size(), QSizeF(10, 5));
    EXPECT_EQ(painter.boundingRect(), QRectF(-1, -1, 12, 7));
    painter.paint(nullptr, nullptr, nullptr);
    // The first size query computed the geometry; the bounds and the paint call reused it.
    EXPECT_EQ(painter.computations, 1);

    painter.setName("Gain");
    painter.setName("Gain");
    painter.setSubtitle("Amplifier");
    painter.setSubtitle("Amplifier");
    // Zero is already the minimum height, so this calls no hook; the list below holds a single
    // "height".
    painter.setMinimumHeight(0);
    painter.setMinimumHeight(20);
    painter.setIcon(QChar(0xe001), "Icons");
    painter.setIcon(QChar(0xe001), "Icons");
    // The icon is character and font together: here the font alone changes, in the next call the
    // character alone, and both count.
    painter.setIcon(QChar(0xe001), "Other icons");
    painter.setIcon(QChar(0xe002), "Other icons");
    // Colours and the disabled state have no entry in the expected list: they affect the look, not
    // the geometry.
    painter.setFillColor(Qt::red);
    painter.setBorderColor(Qt::blue);
    painter.setDisabled(true);
    EXPECT_EQ(painter.hooks,
              (std::vector<std::string>{"name", "subtitle", "height", "icon", "icon", "icon"}));

    EXPECT_EQ(painter.size(), QSizeF(14, 20));
    EXPECT_EQ(painter.boundingRect(), QRectF(-1, -1, 16, 22));
    painter.paint(nullptr, nullptr, nullptr);
    // Six hooks invalidated the geometry, yet it was computed just once more, at the next query.
    EXPECT_EQ(painter.computations, 2);
}

} // namespace
