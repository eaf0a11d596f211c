// The debug tool locations: what the settings hold, and the dialog's
// feedback, colours and OK rule for each kind of field.
#include "ToolbarTestFixture.h"

#include "Bench/BuildDebugger.h"
#include "Bench/SettingsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace Bench
{
namespace
{

// Checks the locations of the two debug tools, first in BuildDebugger, which keeps them in the
// settings, and then through SettingsDialog, which shows and edits them. The dialog reads its
// start values from _debugger when constructed and writes both back when accepted, so each test
// sets _debugger up before it creates a dialog. Feedback text, colour and the OK button are
// checked for stored, typed and browsed values.
class SettingsDialogTest : public Testing::ToolbarTestFixture
{
public:
    template <typename T> static T& part(QWidget& dialog, const char* name)
    {
        // Null for a wrong name or a wrong widget type; throwing reports which part is missing.
        T* found = dialog.findChild<T*>(name);
        if (!found)
            throw std::logic_error(std::string("no child ") + name);
        return *found;
    }
    static bool okEnabled(QWidget& dialog)
    {
        return part<QDialogButtonBox>(dialog, "buttonBox")
            .button(QDialogButtonBox::Ok)
            ->isEnabled();
    }

    // Shared by a test's dialogs, and the place where the test sees what they stored or left
    // alone.
    BuildDebugger _debugger;
};

TEST_F(SettingsDialogTest, LocationsLiveInTheSettings)
{
    EXPECT_FALSE(_debugger.hasEclipse());
    EXPECT_FALSE(_debugger.hasJLink());
    EXPECT_EQ("", _debugger.getEclipseLocation());

    // The second argument names the program file the folder holds, which is what the location
    // checks look for.
    const std::string ide = folder("ide", "eclipse").toStdString();
    const std::string jlink = folder("jlink", "JLinkGDBServerCLExe").toStdString();
    // The setters write to the settings at once; no separate save is needed.
    _debugger.setEclipseLocation(ide);
    _debugger.setJlinkLocation(jlink);
    EXPECT_EQ(ide, QSettings().value("KestrelToolbar/Eclipse").toString().toStdString());
    EXPECT_EQ(jlink, QSettings().value("KestrelToolbar/Jlink").toString().toStdString());
    EXPECT_TRUE(_debugger.hasEclipse());
    EXPECT_TRUE(_debugger.hasJLink());
    EXPECT_EQ(ide + "/eclipse", _debugger.getEclipseApplicationPath());
    // Each program only where it belongs.
    EXPECT_FALSE(_debugger.checkJLinkLocation(ide));
    EXPECT_FALSE(_debugger.checkEclipseLocation(jlink));
}

TEST_F(SettingsDialogTest, FeedbackAndOkButtonFollowEachField)
{
    const QString green = "color:#4a9426", red = "color:#ed4848", grey = "color:#666666";
    const QString ideOk = folder("ide", "eclipse"),
                  jlinkOk = folder("jlink", "JLinkGDBServerCLExe");
    const QString neither = folder("neither");
    struct Case
    {
        const char* field; // "eclipse" or "jlink"
        QString value;
        QString feedback;
        QString style;
        bool ok;
    };
    // An empty field never blocks OK, even where its feedback is a red error as for Eclipse. A
    // filled one blocks it when the program is not in that folder. Only an empty J-Link field gets
    // the grey hint.
    const Case cases[] = {
        {"eclipse", "", "Error: <code>eclipse</code> not found at this location", red, true},
        {"eclipse", ideOk, "Eclipse found", green, true},
        {"eclipse", neither, "Error: <code>eclipse</code> not found at this location", red, false},
        {"jlink", "", "J-Link is required only for KX51xx devices", grey, true},
        {"jlink", jlinkOk, "J-Link found", green, true},
        {"jlink", neither, "Error: <code>JLinkGDBServerCLExe</code> not found at this location",
         red, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toStdString());
        const bool eclipse = std::string(c.field) == "eclipse";
        // The other field valid, so OK depends on this one.
        _debugger.setEclipseLocation((eclipse ? c.value : ideOk).toStdString());
        _debugger.setJlinkLocation((eclipse ? jlinkOk : c.value).toStdString());
        const char* feedbackName = eclipse ? "eclipseFeedback" : "jlinkFeedback";

        // As stored, at construction.
        {
            // Constructed while the case's value is stored, so the feedback must be right before
            // any editing.
            SettingsDialog dialog(&_debugger);
            EXPECT_EQ("Debug settings", dialog.windowTitle());
            EXPECT_EQ(c.feedback, part<QLabel>(dialog, feedbackName).text());
            EXPECT_EQ(c.style, part<QLabel>(dialog, feedbackName).styleSheet());
            EXPECT_EQ(c.ok, okEnabled(dialog));
        }
        // As typed: nothing changes until editing finishes.
        _debugger.setEclipseLocation(ideOk.toStdString());
        // Both fields are valid again, so the new dialog starts with OK enabled and only the typed
        // value can turn it off.
        _debugger.setJlinkLocation(jlinkOk.toStdString());
        SettingsDialog dialog(&_debugger);
        // The field name is also the object name of its line edit.
        QLineEdit& edit = part<QLineEdit>(dialog, c.field);
        const QString before = part<QLabel>(dialog, feedbackName).text();
        // setText() does not emit editingFinished, so the old feedback must still stand until the
        // signal is emitted by hand below.
        edit.setText(c.value);
        EXPECT_EQ(before, part<QLabel>(dialog, feedbackName).text());
        emit edit.editingFinished();
        EXPECT_EQ(c.feedback, part<QLabel>(dialog, feedbackName).text());
        EXPECT_EQ(c.ok, okEnabled(dialog));
    }
}

TEST_F(SettingsDialogTest, BrowsingSetsAnAbsoluteFolderAndOkStoresBoth)
{
    const QString jlinkOk = folder("jlink", "JLinkGDBServerCLExe");
    SettingsDialog dialog(&_debugger);
    EXPECT_EQ("20", part<QPushButton>(dialog, "browseEclipse").property("QssSquareButton"));

    _presenter.answerReject();
    // A cancelled file dialog leaves the field empty.
    QTest::mouseClick(&part<QPushButton>(dialog, "browseJLink"), Qt::LeftButton);
    EXPECT_EQ("", part<QLineEdit>(dialog, "jlink").text());
    // The detour through the parent folder must be resolved: "jlink/../jlink" ends up in the field
    // as plain "jlink".
    _presenter.answerFile(jlinkOk + "/../jlink");
    QTest::mouseClick(&part<QPushButton>(dialog, "browseJLink"), Qt::LeftButton);
    ASSERT_EQ(2u, _presenter.presented().size());
    EXPECT_EQ("JLinkGDBServerCL executable (JLinkGDBServerCLExe)", _presenter.presented()[1].title);
    EXPECT_EQ(QFileInfo(jlinkOk).absoluteFilePath(), part<QLineEdit>(dialog, "jlink").text());
    EXPECT_EQ("J-Link found", part<QLabel>(dialog, "jlinkFeedback").text());

    // A folder without the eclipse program. Browsing updates the check by itself, with no
    // editingFinished from the test, so OK goes off.
    _presenter.answerFile(folder("neither"));
    QTest::mouseClick(&part<QPushButton>(dialog, "browseEclipse"), Qt::LeftButton);
    EXPECT_EQ("Eclipse directory (eclipse)", _presenter.presented()[2].title);
    EXPECT_FALSE(okEnabled(dialog));

    // Stored as they stand; Cancel stores nothing.
    {
        // A second dialog on the same _debugger, whose Eclipse location is still empty; rejecting
        // it must keep it so.
        SettingsDialog cancelled(&_debugger);
        part<QLineEdit>(cancelled, "eclipse").setText("/elsewhere");
        cancelled.reject();
    }
    EXPECT_EQ("", _debugger.getEclipseLocation());
    // Calling accept() goes past the disabled OK button and shows that accepting stores both
    // fields without checking them again.
    dialog.accept();
    EXPECT_EQ(folder("neither").toStdString(), _debugger.getEclipseLocation());
    EXPECT_EQ(jlinkOk.toStdString(), _debugger.getJlinkLocation());
}

} // namespace
} // namespace Bench
