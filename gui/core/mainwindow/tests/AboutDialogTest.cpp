// The about box: its version rows, the label's exact text and when it is
// refreshed, and the Close button.
#include "Bench/AboutDialog.h"
#include "Bench/BenchVersion.h"
#include "QuillbenchVersion.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Rows = std::vector<AboutDialog::InfoRow>;

#ifdef NDEBUG
// The expected text follows the build mode of this test, so the dialog's code has to be built in
// the same mode.
const char* const BuildType = "release";
#else
const char* const BuildType = "debug";
#endif

// Clang is tested first because it defines the GCC version macros as well and would otherwise be
// reported as GCC.
QString compiler()
{
#if defined(__clang__)
    return QString("Clang %1.%2.%3")
        .arg(__clang_major__)
        .arg(__clang_minor__)
        .arg(__clang_patchlevel__);
#else
    return QString("GCC %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#endif
}

TEST(AboutDialogTest, VersionRowsFollowProductFileAndRunningEngine)
{
    // These rows do not depend on the product or the engine, so both cases share them.
    const Rows tail = {
        {"Qt version", QT_VERSION_STR}, {"Compiler", compiler()}, {"Build type", BuildType}};
    struct Case
    {
        QString product;
        QString engine;
        Rows head;
    };
    // The first case has no product version, so the package row is absent, and the running engine
    // equals the one built against, so its version stands alone. The second has both, and its
    // engine differs, so the row names the two versions. It needs QB_WEFT_VERSION to be something
    // other than 0.11.0.
    const Case cases[] = {
        {"",
         QB_WEFT_VERSION,
         {{"Bench.desktop version", QB_BENCH_VERSION}, {"Engine version", QB_WEFT_VERSION}}},
        {"3.6.1 build 12",
         "0.11.0",
         {{"Package version", "3.6.1 build 12"},
          {"Bench.desktop version", QB_BENCH_VERSION},
          {"Engine version", "0.11.0 (built for " QB_WEFT_VERSION ")"}}},
    };
    for (const Case& c : cases)
    {
        Rows expected = c.head;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(AboutDialog::versionRows(c.product, c.engine), expected)
            << c.product.toStdString();
    }
}

// Follows one dialog from hidden to visible, since adding a row has a different effect on the
// label in the two states.
TEST(AboutDialogTest, LabelShowsRowsOnShowAndAtOnceWhenVisible)
{
    AboutDialog dialog;
    EXPECT_EQ(dialog.objectName(), "DialogAbout");
    EXPECT_EQ(dialog.windowTitle(), "About Quillbench");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    auto* label = dialog.findChild<QLabel*>("lblInfoBuild");
    ASSERT_NE(label, nullptr);
    // Five rows are present without a package version: application, engine, Qt, compiler and build
    // type. A package version would make six.
    ASSERT_GE(dialog.getInfo().size(), 5u);

    // Hidden: rows are kept but the label keeps its first text.
    dialog.addInfo("Licence", "none");
    EXPECT_EQ(label->text(), "Content");

    dialog.show();
    // Rebuilds the text from the dialog's own rows, so the check covers the markup and the order
    // whatever the versions are. The row added while hidden has to come last.
    QString expected = "<html>";
    for (const auto& row : dialog.getInfo())
        expected += "<b>" + row.first + ":</b> " + row.second + "<br/>";
    EXPECT_EQ(label->text(), expected);
    EXPECT_TRUE(label->text().endsWith(
        QString("<b>Build type:</b> %1<br/><b>Licence:</b> none<br/>").arg(BuildType)));

    // The value goes into the label as markup, without escaping, and the label changes without
    // another show.
    dialog.addInfo("Site", "<i>here</i>");
    EXPECT_EQ(label->text(), expected + "<b>Site:</b> <i>here</i><br/>");
}

TEST(AboutDialogTest, CloseAccepts)
{
    AboutDialog dialog;
    dialog.show();
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* close = box->button(QDialogButtonBox::Close);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // A dialog's result starts as rejected, and the standard Close button has the reject role, so
    // this value shows that the dialog treats Close as accepting.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace Bench
