// The sensor file recorder set up and run from the dock alone, as a user
// does: its count of inputs adds and removes each input's name and type rows
// at once, what it records the replay block reads back under those names,
// and a saved project comes back with the rows and their values. The other
// counts of the family (calibration inputs, the time stamp, the calibration
// writer's inputs) add their rows the same way.
// Timing policy: the running flow's rows are waited for with
// Testing::eventually, whose bound only keeps a fault from hanging the test.
#include "Bench/Testing/PropertyDockFixture.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Eventually.h"

#include "Weft/Core/FlowManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>

namespace Bench
{
namespace
{

using Testing::shown;

// A text sensor file: its header's line of columns, and its rows, each split
// into its values.
struct RecordedText
{
    QString columns;
    QList<QStringList> rows;
};

RecordedText readRecorded(const QString& path)
{
    RecordedText text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    bool data = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
    {
        if (line.contains("column(s):"))
            text.columns = line.simplified();
        else if (data)
            text.rows.append(line.split('\t', Qt::SkipEmptyParts));
        data = data || line.startsWith("Data id:");
    }
    return text;
}

class PropertyDockRecordTest : public Testing::PropertyDockFixture
{
protected:
    PropertyDockRecordTest() : _home(qgetenv("HOME"))
    {
        // The versioning copies and the trust of a saved project go to a home of the test's.
        qputenv("HOME", folder.filePath("home").toUtf8());
        sensorFiles = loadBuiltPlugin("SensorFile", "2.5.0");
        arrays = loadBuiltPlugin("TypeArray", "1.3.4");
    }

    ~PropertyDockRecordTest() override
    {
        project->getFlowManager().stopFilterManagers();
        qputenv("HOME", _home);
    }

    FilterElement* add(FilterPluginElement* plugin, const char* type, const char* name)
    {
        FilterElement* made = flow->createFilter(
            name, plugin->getFactory(FilterFactoryElement::filterRefToName(type)));
        made->enable();
        return made;
    }

    void select(FilterElement* element) { window.notifySelectionChanged(element, true); }

    // The rows after the count row up to the next static one: those the count made.
    QStringList rowsAfter(const QString& count, const QString& next) const
    {
        const QStringList names = rowNames();
        const int from = names.indexOf(count);
        const int to = next.isEmpty() ? names.size() : names.indexOf(next);
        return from < 0 || to < from ? QStringList{"(no " + count + ")"}
                                     : names.mid(from + 1, to - from - 1);
    }

    void click(const char* row) { editor(row)->findChild<QCheckBox*>()->click(); }
    void choose(const char* row, int index)
    {
        editor(row)->findChild<QComboBox*>()->setCurrentIndex(index);
    }

    QTemporaryDir folder;
    FilterPluginElement* sensorFiles = nullptr;
    FilterPluginElement* arrays = nullptr;

private:
    QByteArray _home;
};

TEST_F(PropertyDockRecordTest, TheRecorderIsSetUpRecordsAndComesBackFromTheDock)
{
    FilterElement* recorder = add(sensorFiles, "FilterRecordSensorFile", "Recorder");
    select(recorder);
    QWidget* const countEditor = editor("Pins Number");
    const struct
    {
        const char* count;
        QStringList rows;
    } steps[] = {
        {"1", {"ColNames#1", "ColTypes#1"}},
        {"2", {"ColNames#1", "ColTypes#1", "ColNames#2", "ColTypes#2"}},
        {"1", {"ColNames#1", "ColTypes#1"}},
        {"2", {"ColNames#1", "ColTypes#1", "ColNames#2", "ColTypes#2"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string("Pins Number ") + step.count);
        Testing::type(editor("Pins Number"), step.count);
        EXPECT_EQ(rowsAfter("Pins Number", "Calib Pins Number"), step.rows);
        EXPECT_EQ(recorder->getInputPins().size(), step.rows.size() / 2);
        for (const QString& row : step.rows)
            EXPECT_NE(editor(row), nullptr) << row.toStdString();
        EXPECT_EQ(editor("Pins Number"), countEditor) << "the other rows stay as they were";
    }
    ASSERT_TRUE(presenter.presented().empty()) << presenter.presented()[0].text.toStdString();

    // A name left empty is named in the refusal, and nothing records.
    const QString file = folder.filePath("recorded.txt");
    Testing::type(editor("File Name"), file);
    click("Record");
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_TRUE(presenter.presented()[0].text.contains("ColNames#1 is empty!"))
        << presenter.presented()[0].text.toStdString();
    EXPECT_EQ(recorder->getPropertyValue("Record"), "0");
    presenter.clear();

    Testing::type(editor("ColNames#1"), "accX accY");
    choose("ColTypes#1", 6); // FLOAT
    Testing::type(editor("ColNames#2"), "temp");
    choose("ColTypes#2", 7); // DOUBLE
    EXPECT_EQ(recorder->getPropertyValue("ColNames#1"), "accX accY");
    EXPECT_EQ(recorder->getPropertyValue("ColTypes#1"), "6");
    EXPECT_EQ(recorder->getPropertyValue("ColTypes#2"), "7");

    FilterElement* acc = add(arrays, "FilterArrayGenerator", "Acc");
    acc->setProperty("array", "1 2 1.5 -2.5");
    FilterElement* temp = add(arrays, "FilterArrayGenerator", "Temp");
    temp->setProperty("array", "1 1 21");
    project->createLink(acc->getOutputPin("array"), recorder->getInputPin("input#1"), false);
    project->createLink(temp->getOutputPin("array"), recorder->getInputPin("input#2"), false);
    click("Record");
    ASSERT_TRUE(presenter.presented().empty()) << presenter.presented()[0].text.toStdString();
    EXPECT_EQ(recorder->getPropertyValue("Record"), "1");
    // Names, types and the count are fixed while recording.
    EXPECT_TRUE(editor("ColNames#1")->findChild<QLineEdit*>()->isReadOnly());
    EXPECT_FALSE(editor("ColTypes#2")->isEnabled());
    EXPECT_FALSE(editor("Pins Number")->isEnabled());
    flow->getInternalManager()->setMinPeriod(0);
    flow->start();
    EXPECT_TRUE(Testing::eventually([&file] { return readRecorded(file).rows.size() >= 3; }));
    flow->stop();
    click("Record");
    EXPECT_EQ(recorder->getPropertyValue("Record"), "0");
    const RecordedText recorded = readRecorded(file);
    EXPECT_EQ(recorded.columns, "3 column(s): accX float (4) accY float (4) temp double (8)");
    ASSERT_FALSE(recorded.rows.isEmpty());
    EXPECT_EQ(recorded.rows.last(), (QStringList{"1.5", "-2.5", "21"}));

    // The replay block offers the columns under their names: the two of
    // the first input as one output.
    FilterElement* replay = add(sensorFiles, "FilterReplaySensorFile", "Replay");
    select(replay);
    click("Binary");
    Testing::type(editor("Load File"), file);
    ASSERT_TRUE(presenter.presented().empty()) << presenter.presented()[0].text.toStdString();
    QStringList outputs;
    for (RealOutputPinElement* pin : replay->getOutputPins())
        outputs << pin->getElementName();
    EXPECT_EQ(outputs, (QStringList{"acc", "temp"}));

    select(recorder);
    window.resize(1280, 800);
    window.resizeDocks({dock}, {400}, Qt::Horizontal);
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(dock->grab().save(SCREENSHOT_FOLDER "/property-dock-record.png"));

    // Saved and opened again: the rows are back with their values.
    presenter.answerFile(folder.filePath("recording"));
    ASSERT_TRUE(window.onActionSaveAsProjectTriggered());
    presenter.clear(); // the file dialog
    QFile saved(folder.filePath("recording.flow"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    for (const char* entry : {"<Property name=\"Pins Number\" value=\"2\"/>",
                              "<Property name=\"ColNames#1\" value=\"accX accY\"/>",
                              "<Property name=\"ColTypes#2\" value=\"7\"/>"})
        EXPECT_TRUE(text.contains(entry)) << entry;
    window.updateAsNewProject();
    window.openFile(folder.filePath("recording.flow"));
    for (const Testing::PresentedDialog& shownDialog : presenter.presented())
        ADD_FAILURE() << shownDialog.title.toStdString() << ": " << shownDialog.text.toStdString();
    FilterElement* reopened = project->getFilterManager("Main")->getFilter("Recorder");
    ASSERT_TRUE(reopened->isEnabled());
    select(reopened);
    EXPECT_EQ(rowsAfter("Pins Number", "Calib Pins Number"), steps[3].rows);
    EXPECT_EQ(shown(editor("ColNames#1")), "accX accY");
    EXPECT_EQ(shown(editor("ColTypes#1")), "6");
    EXPECT_EQ(shown(editor("ColNames#2")), "temp");
    EXPECT_EQ(shown(editor("ColTypes#2")), "7");
    EXPECT_EQ(reopened->getInputPin("input#2")->getLinks().size(), 1);
}

// Every count of the family adds and removes its rows, right after itself.
TEST_F(PropertyDockRecordTest, TheFamilysOtherCountsAddTheirRowsTheSameWay)
{
    const struct
    {
        const char* type;
        std::function<void()> edit;
        const char* after; // the row the new ones follow
        const char* next;  // the static row after them; empty: the last rows
        QStringList rows;
    } cases[] = {
        {"FilterRecordSensorFile",
         [this] { Testing::type(editor("Calib Pins Number"), "2"); },
         "Calib Pins Number",
         "",
         {"CalibColNames#1", "CalibColTypes#1", "CalibColNames#2", "CalibColTypes#2"}},
        {"FilterRecordSensorFile",
         [this] { click("Save Timestamp"); },
         "Save Timestamp",
         "Freq",
         {"TimeStampColName", "TimeStampColType"}},
        {"FilterCalibSensorFileWriter",
         [this] { Testing::type(editor("Calib Pins Number"), "1"); },
         "Calib Pins Number",
         "",
         {"CalibColNames#1", "CalibColTypes#1"}},
    };
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.after);
        select(add(sensorFiles, c.type, ("Block" + std::to_string(++made)).c_str()));
        EXPECT_EQ(rowsAfter(c.after, c.next), QStringList());
        c.edit();
        EXPECT_EQ(rowsAfter(c.after, c.next), c.rows);
        stack.undo();
        EXPECT_EQ(rowsAfter(c.after, c.next), QStringList()) << "the undone count takes them away";
    }
}

// Disabled and enabled again (a plug-in version switched, an undone
// removal), the block comes back with its inputs' rows and their values.
TEST_F(PropertyDockRecordTest, ARecorderEnabledAgainShowsItsInputsRowsAndValues)
{
    FilterElement* recorder = add(sensorFiles, "FilterRecordSensorFile", "Recorder");
    select(recorder);
    Testing::type(editor("Pins Number"), "2");
    Testing::type(editor("ColNames#2"), "t");
    choose("ColTypes#2", 5); // INT32

    recorder->disable();
    recorder->enable();

    EXPECT_EQ(rowsAfter("Pins Number", "Calib Pins Number"),
              (QStringList{"ColNames#1", "ColTypes#1", "ColNames#2", "ColTypes#2"}));
    EXPECT_EQ(shown(editor("ColNames#2")), "t");
    EXPECT_EQ(shown(editor("ColTypes#2")), "5");
    EXPECT_EQ(rowNames().count(), recorder->getProperties().count());
    Testing::type(editor("ColNames#1"), "x");
    EXPECT_EQ(recorder->getPropertyValue("ColNames#1"), "x");
}

} // namespace
} // namespace Bench
