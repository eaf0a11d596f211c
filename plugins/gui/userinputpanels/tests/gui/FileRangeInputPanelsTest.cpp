// The file and range panels: how Min, Max and Step move Value and Default,
// a Default restored before its range, arrow steps committed once, the spin
// box's text form, and the file panel's dialogs, relative paths, expansion
// and the attributes it hands to the property editor.
#include "UserInputFixture.h"

#include "Bench/DoubleSpinBox.h"

#include "Weft/Core/FileNameProperty.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace Bench
{
namespace
{

using Testing::Lines;

// Adds typed access to file properties on top of the shared fixture. In these tests an expected
// line in printed means that the panel's script ran, and an unchanged list that it did not.
class FileRangeInputPanelsTest : public Testing::UserInputFixture
{
protected:
    // The cast to a reference throws for a property of another type, so a wrong kind fails the
    // test at once.
    static const Weft::Core::FileNameProperty& fileProperty(const PanelBase* panel,
                                                            const std::string& name)
    {
        return dynamic_cast<const Weft::Core::FileNameProperty&>(panel->properties().get(name));
    }
};

TEST_F(FileRangeInputPanelsTest, RangeUpdateMovesValuesOutsideToTheMinimum)
{
    PanelBase* panel = add("RangeInput");
    set(panel, "Value", "80");
    set(panel, "Max", "50");
    // 80 is above the new maximum of 50 and becomes the minimum, not the nearest bound; Default
    // was already 0.
    EXPECT_EQ(text(panel, "Value"), "0");
    EXPECT_EQ(text(panel, "Default"), "0");

    set(panel, "Value", "5");
    set(panel, "Min", "10");
    EXPECT_EQ(text(panel, "Value"), "10");
    EXPECT_EQ(text(panel, "Default"), "10");
    set(panel, "Value", "12");
    set(panel, "Step", "0.25");
    // Both fit the range, so a new step leaves them alone, and Default's 10 is not copied to Value
    // again.
    EXPECT_EQ(text(panel, "Value"), "12");
    EXPECT_EQ(text(panel, "Default"), "10");
    // A value stored directly is refused, not moved: 60 is above 50.
    EXPECT_THROW(set(panel, "Value", "60"), Poco::RangeException);
    EXPECT_EQ(text(panel, "Value"), "12");
    // Property changes made here store without running the script; a commit from the spin box runs
    // it.
    EXPECT_TRUE(printed->lines.empty());
}

// Min above Max is a range on its way: it changes nothing and throws nothing.
TEST_F(FileRangeInputPanelsTest, MinAboveMaxLeavesValueAndDefault)
{
    PanelBase* panel = add("RangeInput");
    set(panel, "Default", "30");
    // 200 is above the Max of 100, so onRangeChanged() returns early. Min itself keeps the new
    // number.
    EXPECT_NO_THROW(set(panel, "Min", "200"));
    EXPECT_EQ(text(panel, "Min"), "200");
    EXPECT_EQ(text(panel, "Value"), "30");
    EXPECT_EQ(text(panel, "Default"), "30");
    set(panel, "Max", "300");
    // 200 to 300 is a range again, and 30 lies outside it.
    EXPECT_EQ(text(panel, "Value"), "200");
    EXPECT_EQ(text(panel, "Default"), "200");
}

// A project restores Default before Min and Max; a Default refused only by
// the range it met is stored once the range lets it in.
TEST_F(FileRangeInputPanelsTest, DefaultRestoredBeforeItsRangeIsKept)
{
    PanelBase* panel = add("RangeInput");
    // 250 does not fit 0 to 100. The panel rethrows the exception but keeps the number in
    // _pendingDefault.
    EXPECT_THROW(set(panel, "Default", "250"), Poco::RangeException);
    set(panel, "Min", "200");
    set(panel, "Max", "300");
    // Min 200 alone changed nothing, being above Max 100. With Max 300 the waiting 250 fits, and
    // storing it in Default carries it to Value.
    EXPECT_EQ(text(panel, "Default"), "250");
    EXPECT_EQ(text(panel, "Value"), "250");

    // An accepted Default replaces the one waiting.
    PanelBase* other = add("RangeInput", "other");
    EXPECT_THROW(set(other, "Default", "250"), Poco::RangeException);
    set(other, "Default", "40");
    set(other, "Max", "300");
    // 250 would fit now, but storing 40 had cleared it.
    EXPECT_EQ(text(other, "Default"), "40");
}

TEST_F(FileRangeInputPanelsTest, ArrowStepsAreCommittedOnceWhenEditingEnds)
{
    PanelBase* panel = add("RangeInput");
    auto* spin = viewOf<QDoubleSpinBox>(panel);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 100);
    for (int i = 0; i < 3; ++i)
        spin->stepUp();
    EXPECT_EQ(text(panel, "Value"), "0");
    EXPECT_TRUE(printed->lines.empty());
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(printed->lines, Lines{"3"}) << listener.lastError();
    QTest::keyClick(spin, Qt::Key_Return); // nothing changed since
    // Stands for the signal the box also sends when it loses focus.
    emit spin->editingFinished();
    EXPECT_EQ(printed->lines, Lines{"3"});

    // A value past Value's range is refused in the "Error" box.
    spin->setMaximum(200);
    // Only the box is widened, the panel still ends at 100, so the box lets 120 through and the
    // store refuses it.
    spin->setValue(120);
    QTest::keyClick(spin, Qt::Key_Return);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Error");
    EXPECT_EQ(presenter.presented()[0].text,
              "Out of range: 120 does not fit in [0;100], (step : 1)");
    EXPECT_EQ(text(panel, "Value"), "3");
    EXPECT_EQ(printed->lines, Lines{"3"});
}

TEST_F(FileRangeInputPanelsTest, DoubleSpinBoxTextForm)
{
    DoubleSpinBox spin;
    // The minimum of -5 differs from 0, so a fallback to it can be told from a parsed or default
    // zero.
    spin.setRange(-5, 1e9);
    // Six significant digits are written: 1/3 ends after six decimals and 1234567 is rounded to
    // 1.23457e+06.
    const struct
    {
        double value;
        const char* text;
    } written[] = {{0, "0"},
                   {3, "3"},
                   {42.5, "42.5"},
                   {1.0 / 3, "0.333333"},
                   {1234567, "1.23457e+06"},
                   {0.00001, "1e-05"},
                   {-2.5, "-2.5"}};
    for (const auto& w : written)
        EXPECT_EQ(spin.textFromValue(w.value), w.text) << w.value;
    // The comma groups thousands and the point marks decimals; texts that are not a number give
    // the minimum.
    const struct
    {
        const char* text;
        double value;
    } read[] = {{"1,234.5", 1234.5}, {"7", 7}, {"-0.5", -0.5},
                {"abc", -5},         {"", -5}, {"1.2.3", -5}};
    for (const auto& r : read)
        EXPECT_EQ(spin.valueFromText(r.text), r.value) << r.text;
    QString anything = "x?";
    int position = 0;
    EXPECT_EQ(spin.validate(anything, position), QValidator::Acceptable);
}

TEST_F(FileRangeInputPanelsTest, BrowseAsksTheRightDialogAndCancelChangesNothing)
{
    PanelBase* panel = add("FileInput");
    // Called for the view it creates; the browse button is then taken from the newest entry in
    // views.
    viewOf<QLineEdit>(panel);
    auto* button = views.back()->getWidget()->findChild<QPushButton*>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "...");
    set(panel, "Filter", "Text (*.txt);;All (*)");
    // The last case also asks for saving, to show that Folder takes precedence over OpenMode.
    const struct
    {
        const char* folder;
        const char* mode;
        QString caption;
        QFileDialog::FileMode fileMode;
    } cases[] = {
        {"0", "0", "Select a file to load", QFileDialog::ExistingFile},
        {"0", "1", "Select a file to save", QFileDialog::AnyFile},
        {"1", "1", "Select a directory", QFileDialog::Directory},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.caption.toStdString());
        set(panel, "Folder", c.folder);
        set(panel, "OpenMode", c.mode);
        QString filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // The answer runs in place of the user: it notes how the dialog was set up and then
        // cancels it.
        presenter.answer(
            [&](QDialog& dialog)
            {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                filters = files.nameFilters().join(";;");
                mode = files.fileMode();
                return int(QDialog::Rejected);
            });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, c.caption);
        EXPECT_EQ(mode, c.fileMode);
        if (c.fileMode != QFileDialog::Directory)
            EXPECT_EQ(filters, "Text (*.txt);;All (*)");
        presenter.clear();
    }
    EXPECT_EQ(text(panel, "Value"), "File path...");
    EXPECT_TRUE(printed->lines.empty());
}

TEST_F(FileRangeInputPanelsTest, ChosenFileIsStoredRelativeToTheWorkingDirectory)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("data"));
    const QString file = folder.filePath("data/x.txt");
    // The file has to exist because the load dialog picks existing files.
    QFile(file).open(QIODevice::WriteOnly);
    const QString previous = QDir::currentPath();
    // Relative paths are worked out from the process's working directory, so it is moved into the
    // folder for this test.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    PanelBase* panel = add("FileInput");
    viewOf<QLineEdit>(panel);
    auto* button = views.back()->getWidget()->findChild<QPushButton*>();
    presenter.answerFile(file);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(text(panel, "Value"), file.toStdString());
    set(panel, "relativePath", "1");
    presenter.answerFile(file);
    QTest::mouseClick(button, Qt::LeftButton);
    // Restored before the temporary folder is removed at the end of the test, and before the
    // checks below.
    QDir::setCurrent(previous);
    EXPECT_EQ(text(panel, "Value"), "data/x.txt");
    EXPECT_EQ(printed->lines, (Lines{file.toStdString(), "data/x.txt"})) << listener.lastError();
    // The tie runs one way: a path stored in Value does not change Default.
    EXPECT_EQ(text(panel, "Default"), "File path...");
}

TEST_F(FileRangeInputPanelsTest, TypedPathIsCommittedWhenEditingEnds)
{
    PanelBase* panel = add("FileInput");
    auto* edit = viewOf<QLineEdit>(panel);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "File path...");
    // The typed path replaces the selected text instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, "/no/such/file");
    EXPECT_EQ(text(panel, "Value"), "File path...");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(text(panel, "Value"), "/no/such/file");
    emit edit->editingFinished(); // nothing typed since
    EXPECT_EQ(printed->lines, Lines{"/no/such/file"}) << listener.lastError();
}

TEST_F(FileRangeInputPanelsTest, EnvironmentReferencesAreExpandedInValueOnly)
{
    // Set before Default, since the reference is expanded when Default is passed on to Value.
    Poco::Environment::set("QB_TEST_DIR", "/srv/quill");
    PanelBase* panel = add("FileInput");
    auto* edit = viewOf<QLineEdit>(panel);
    set(panel, "Default", "${QB_TEST_DIR}/x");
    // Default keeps the reference as written, while Value receives the finished path.
    EXPECT_EQ(fileProperty(panel, "Default").getRaw(), "${QB_TEST_DIR}/x");
    EXPECT_EQ(fileProperty(panel, "Value").getRaw(), "/srv/quill/x");
    EXPECT_EQ(edit->text(), "/srv/quill/x");
}

TEST_F(FileRangeInputPanelsTest, SettingsReachTheAttributesOfBothProperties)
{
    PanelBase* panel = add("FileInput");
    for (const char* name : {"Default", "Value"})
    {
        const auto& property = fileProperty(panel, name);
        EXPECT_EQ(property.getFilter(), "*") << name;
        EXPECT_FALSE(property.isDirectory()) << name;
        EXPECT_TRUE(property.isInput()) << name;
        EXPECT_FALSE(property.isOutput()) << name;
    }
    set(panel, "Filter", "Images (*.png)");
    set(panel, "Folder", "1");
    set(panel, "OpenMode", "1");
    // The text 1 selects the second choice, Save, which turns input off and output on.
    for (const char* name : {"Default", "Value"})
    {
        const auto& property = fileProperty(panel, name);
        EXPECT_EQ(property.getFilter(), "Images (*.png)") << name;
        EXPECT_TRUE(property.isDirectory()) << name;
        EXPECT_FALSE(property.isInput()) << name;
        EXPECT_TRUE(property.isOutput()) << name;
    }
}

} // namespace
} // namespace Bench
