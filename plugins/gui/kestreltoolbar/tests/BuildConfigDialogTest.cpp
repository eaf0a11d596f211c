// The build configuration dialog on a KXTEST project with two custom
// sensor designers and one embeddable group: the custom-sensor rows, each
// kind of sensor option, required options, firmware options, and what
// Next writes or refuses.
#include "KestrelDialogFixture.h"

#include "Bench/BuildConfigDialog.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/Testing/DependentSensorOptions.h"
#include "Weft/Core/RangeProperty.h"

#include <Poco/Exception.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace Bench
{
namespace
{

const char* const sOptionFile = "version = 1\n"
                                "sensor.acc.values = OFF;ON\n"
                                "sensor.acc.type.vsensor = VSENSOR_ID_ACCELEROMETER\n"
                                "sensor.acc.visible = true\n"
                                "sensor.base.values = OFF;ON\n"
                                "sensor.fixed.values = ON\n"
                                "sensor.fixed.visible = true\n"
                                "sensor.fusion.values = OFF;ON\n"
                                "sensor.fusion.depends = base\n"
                                "sensor.fusion.visible = true\n"
                                "sensor.game.values = OFF;ON\n"
                                "sensor.game.type.vsensor = VSENSOR_ID_GAME_ROTATION_VECTOR\n"
                                "sensor.game.depends = fusion\n"
                                "sensor.game.visible = true\n"
                                "sensor.gyro.values = OFF;LOW;HIGH\n"
                                "sensor.gyro.default = HIGH\n"
                                "sensor.gyro.type.vsensor = VSENSOR_ID_GYROSCOPE\n"
                                "sensor.gyro.visible = true\n"
                                "sensor.mode.values = A;B;C\n"
                                "sensor.mode.default = B\n"
                                "sensor.mode.visible = true\n"
                                "fw.LOG.type.definition = CFG_LOG\n"
                                "fw.LOG.name = Logging\n"
                                "fw.LOG.info = Writes a log\n"
                                "fw.LOG.values = 0;1\n"
                                "fw.LOG.values.false = 0\n"
                                "fw.RATE.type.definition = CFG_RATE\n"
                                "fw.RATE.name = Rate\n"
                                "fw.RATE.values = 10;50;100\n"
                                "fw.RATE.value.50.name = Fifty\n"
                                "fw.RATE.values.default = 50\n";

using Role = BuildConfigDialog::DataRole;

class BuildConfigDialogTest : public Testing::KestrelDialogFixture
{
public:
    BuildConfigDialogTest()
    {
        _kit.write("kitSensorConfig.properties", sOptionFile);
        _acc = sensor("Acc", 1);
        _gyro = sensor("Gyro", 4);
        _c1 = customSensor("C1", _acc);
        _c2 = customSensor("C2", _gyro, 1);
        _group = flow()->createEmbeddableGroup("G");
        _group->setSensorIdProperty(2);
    }

    std::unique_ptr<BuildConfigDialog> open()
    {
        return std::make_unique<BuildConfigDialog>(&configuration(), nullptr);
    }
    static QCheckBox& rowCheck(QWidget& dialog, int row)
    {
        static const char* const names[] = {"sensor1", "sensor2", "sensor3", "sensor5"};
        return child<QCheckBox>(dialog, names[row]);
    }
    static QComboBox& rowCombo(QWidget& dialog, int row)
    {
        return child<QComboBox>(dialog, QString("cbImpl%1").arg(row));
    }
    // The designers come in the order of the device's links.
    static void choose(QWidget& dialog, int row, const QString& candidate)
    {
        QComboBox& combo = rowCombo(dialog, row);
        combo.setCurrentIndex(combo.findText(candidate));
    }
    static QTreeWidgetItem& option(QWidget& dialog, const QString& name)
    {
        QTreeWidget& list = child<QTreeWidget>(dialog, "lstSensorOptions");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->data(0, Role::OptionNameRole).toString() == name)
                return *list.topLevelItem(i);
        throw std::logic_error("no option " + name.toStdString());
    }
    static QComboBox* optionCombo(QWidget& dialog, const QString& name)
    {
        return qobject_cast<QComboBox*>(
            child<QTreeWidget>(dialog, "lstSensorOptions").itemWidget(&option(dialog, name), 1));
    }
    static QStringList items(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; combo && i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    static QString value(QWidget& dialog, const QString& name)
    {
        return option(dialog, name).data(0, Role::OptionValueRole).toString();
    }
    static void click(QTreeWidgetItem& item, bool on)
    {
        item.setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // Whether the row is checked and greyed.
    static std::pair<bool, bool> state(QWidget& dialog, const QString& name)
    {
        QTreeWidgetItem& item = option(dialog, name);
        return {item.checkState(0) == Qt::Checked, item.isDisabled()};
    }

    FilterElement* _acc;
    FilterElement* _gyro;
    FilterElement* _c1;
    FilterElement* _c2;
    EmbeddableGroupElement* _group;
};

TEST_F(BuildConfigDialogTest, RowsFollowTheSensorIdsOfTheCandidates)
{
    // Every row lists the designers in the configuration's order, then the group.
    QStringList candidates;
    for (const Hub::BlockDesignerBase* block : configuration().getDesignerBlocks())
        candidates.append(QString::fromStdString(block->getName()));
    ASSERT_EQ(2, candidates.size());
    candidates.append("G");
    struct Case
    {
        unsigned int c1Id;
        bool c1Enabled;
        unsigned int c2Id;
        bool c2Enabled;
        int groupId;
        // Empty: unchecked with the first entry current; "last": the
        // designer listed last.
        QString current[4];
    };
    const Case cases[] = {
        {0, true, 1, true, 2, {"C1", "C2", "G", ""}},
        // The last matching candidate wins; groups come after blocks.
        {3, true, 3, true, -1, {"", "", "", "last"}},
        {0, true, 1, true, 0, {"G", "C2", "", ""}},
        // A disabled designer does not count.
        {0, false, 3, false, -1, {"", "", "", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current[0].toStdString() + "|" + c.current[3].toStdString());
        designer(_c1).getSensorIdProperty().set(c.c1Id);
        designer(_c1).getEnabledProperty().set(c.c1Enabled);
        designer(_c2).getSensorIdProperty().set(c.c2Id);
        designer(_c2).getEnabledProperty().set(c.c2Enabled);
        _group->setSensorIdProperty(c.groupId);
        auto dialog = open();
        for (int row = 0; row < 4; ++row)
        {
            QString expected = c.current[row];
            if (expected.isEmpty())
                expected = candidates[0];
            else if (expected == "last")
                expected = candidates[1];
            EXPECT_EQ(candidates, items(&rowCombo(*dialog, row)));
            EXPECT_EQ(!c.current[row].isEmpty(), rowCheck(*dialog, row).isChecked()) << row;
            EXPECT_EQ(expected, rowCombo(*dialog, row).currentText()) << row;
        }
    }
}

TEST_F(BuildConfigDialogTest, EachKindOfSensorOptionHasItsRow)
{
    // Nothing requires the gyroscope, which is switched off.
    designer(_c2).getEnabledProperty().set(false);
    configuration().setSensorOption("gyro", "OFF");
    auto dialog = open();
    // Boolean: a check box only, the tool tip with the option's facts.
    EXPECT_EQ(nullptr, optionCombo(*dialog, "acc"));
    EXPECT_EQ("<html><b>Option name</b>: acc<br/><b>Sensor type</b>: ACCELEROMETER<br/>"
              "<b>Default value</b>: OFF<br/>",
              option(*dialog, "acc").toolTip(0));
    EXPECT_EQ("<html><b>Option name</b>: mode<br/><b>Sensor type</b>: None<br/>"
              "<b>Default value</b>: B<br/>",
              option(*dialog, "mode").toolTip(0));
    // Optional with more values: the combo box without the first, greyed while off.
    QComboBox* gyro = optionCombo(*dialog, "gyro");
    ASSERT_NE(nullptr, gyro);
    EXPECT_EQ(QStringList({"LOW", "HIGH"}), items(gyro));
    EXPECT_EQ(std::make_pair(false, false), state(*dialog, "gyro"));
    EXPECT_FALSE(gyro->isEnabled());
    EXPECT_EQ("OFF", value(*dialog, "gyro"));
    gyro->setCurrentIndex(1);
    click(option(*dialog, "gyro"), true);
    EXPECT_TRUE(gyro->isEnabled());
    EXPECT_EQ("HIGH", value(*dialog, "gyro"));
    gyro->setCurrentIndex(0);
    EXPECT_EQ("LOW", value(*dialog, "gyro"));
    // Fixed: checked by its default, greyed.
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "fixed"));
    EXPECT_EQ("ON", value(*dialog, "fixed"));
    // Any other: all values, enabled, at the default.
    EXPECT_EQ(QStringList({"A", "B", "C"}), items(optionCombo(*dialog, "mode")));
    EXPECT_TRUE(optionCombo(*dialog, "mode")->isEnabled());
    EXPECT_EQ("B", optionCombo(*dialog, "mode")->currentText());
    // Invisible options in italics.
    EXPECT_TRUE(option(*dialog, "base").font(0).italic());
    EXPECT_FALSE(option(*dialog, "acc").font(0).italic());
}

TEST_F(BuildConfigDialogTest, RequiredOptionsAreForcedOnAndReleased)
{
    // Rows 0 and 1 hold C1 (fed by the accelerometer) and C2 (the
    // gyroscope); the user had the accelerometer off.
    configuration().setSensorOption("acc", "OFF");
    auto dialog = open();
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "acc"));
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "gyro"));
    EXPECT_EQ("HIGH", value(*dialog, "gyro"));
    rowCheck(*dialog, 0).setChecked(false);
    EXPECT_EQ(std::make_pair(false, false), state(*dialog, "acc"));
    EXPECT_EQ("OFF", value(*dialog, "acc"));

    // game needs fusion, which needs the invisible base.
    click(option(*dialog, "game"), true);
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "fusion"));
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "base"));
    click(option(*dialog, "game"), false);
    EXPECT_EQ(std::make_pair(false, false), state(*dialog, "fusion"));
    EXPECT_EQ(std::make_pair(false, false), state(*dialog, "base"));

    // The user's own choice comes back once nothing requires the option.
    click(option(*dialog, "fusion"), true);
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "base"));
    click(option(*dialog, "game"), true);
    click(option(*dialog, "game"), false);
    EXPECT_EQ(std::make_pair(true, false), state(*dialog, "fusion"));
    EXPECT_EQ("ON", value(*dialog, "fusion"));

    // A sensor type of the configuration requires its option from the start.
    dialog.reset();
    configuration().getSensorTypes().insert(15);
    dialog = open();
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "game"));
    EXPECT_EQ(std::make_pair(true, true), state(*dialog, "fusion"));
}

TEST_F(BuildConfigDialogTest, FirmwareOptionsAreCheckBoxesOrComboBoxes)
{
    configuration().setFirmwareOption("LOG", "1");
    configuration().setFirmwareOption("RATE", "75");
    auto dialog = open();
    QWidget& options = child<QWidget>(*dialog, "fwOptions");
    QCheckBox* log = nullptr;
    for (QCheckBox* check : options.findChildren<QCheckBox*>())
        if (check->text() == "Logging")
            log = check;
    ASSERT_NE(nullptr, log);
    EXPECT_TRUE(log->isChecked());
    EXPECT_EQ("Writes a log", log->toolTip());
    const QList<QComboBox*> combos = options.findChildren<QComboBox*>();
    ASSERT_EQ(1, combos.size());
    EXPECT_EQ(QStringList({"10", "Fifty", "100"}), items(combos[0]));
    // A configured value that is none of them: no current entry, written empty.
    EXPECT_EQ(-1, combos[0]->currentIndex());

    log->setChecked(false);
    dialog->accept();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ("0", configuration().getFirmwareOption("LOG", "?"));
    EXPECT_EQ("", configuration().getFirmwareOption("RATE", "?"));
    combos[0]->setCurrentIndex(1);
    dialog->accept();
    EXPECT_EQ("50", configuration().getFirmwareOption("RATE", "?"));
}

TEST_F(BuildConfigDialogTest, NextWritesTheDialogBack)
{
    auto dialog = open();
    child<QLineEdit>(*dialog, "fwNameEdit").setText("my-fw");
    child<QLineEdit>(*dialog, "versionSuffix").setText("v2");
    child<QCheckBox>(*dialog, "optDebug").setChecked(true);
    // Row 0 gives C1 up, row 3 takes it; row 2 keeps the group.
    rowCheck(*dialog, 0).setChecked(false);
    rowCheck(*dialog, 3).setChecked(true);
    choose(*dialog, 3, "C1");
    rowCheck(*dialog, 1).setChecked(false);
    optionCombo(*dialog, "mode")->setCurrentIndex(2);
    dialog->accept();
    ASSERT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_TRUE(_presenter.presented().empty());

    BuildConfiguration& written = configuration();
    EXPECT_EQ("my-fw", written.getFirmwareName());
    EXPECT_EQ("v2", written.getFirmwareSuffix());
    EXPECT_TRUE(written.isDebug());
    EXPECT_EQ(BuildConfiguration::BlockDesignerList{&designer(_c1)},
              written.getSelectedDesignerBlocks());
    EXPECT_EQ(BuildConfiguration::EmbeddableGroupList{_group},
              written.getSelectedGroupsEmbeddable());
    EXPECT_EQ(3u, designer(_c1).getSensorIdProperty().get());
    EXPECT_TRUE(designer(_c1).getEnabledProperty().get());
    EXPECT_FALSE(designer(_c2).getEnabledProperty().get());
    EXPECT_EQ(2, _group->getSensorIdProperty());
    EXPECT_EQ((BuildConfiguration::OptionValueMap{{"acc", "ON"},
                                                  {"base", "OFF"},
                                                  {"fixed", "ON"},
                                                  {"fusion", "OFF"},
                                                  {"game", "OFF"},
                                                  {"gyro", "HIGH"},
                                                  {"mode", "C"}}),
              written.getSensorOptions());

    // An unchecked group row sets the group's id to -1.
    rowCheck(*dialog, 2).setChecked(false);
    dialog->accept();
    EXPECT_EQ(-1, _group->getSensorIdProperty());
    EXPECT_TRUE(written.getSelectedGroupsEmbeddable().empty());
}

TEST_F(BuildConfigDialogTest, RefusedNextChangesNothing)
{
    const std::string twice = "The custom sensor 'C1' is already selected.\n"
                              "Please select each custom sensor only once.";
    struct Case
    {
        QString name;
        QString suffix;
        bool c1Twice;
        std::string message;
    };
    const Case cases[] = {
        {"", "v1", false, "Firmware name is empty"},
        {"fw", "12345678", false,
         "Firmware suffix can only contain alpha-numeric characters (letters, numbers), dashes "
         "(-) and underscores (_)."},
        {"fw", "", false, "Firmware suffix is empty"},
        {"fw", "v1", true, twice},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        _presenter.clear();
        auto dialog = open();
        const BuildConfiguration::BlockDesignerList selected =
            configuration().getSelectedDesignerBlocks();
        const std::string name = configuration().getFirmwareName();
        child<QLineEdit>(*dialog, "fwNameEdit").setText(c.name);
        child<QLineEdit>(*dialog, "versionSuffix").setText(c.suffix);
        if (c.c1Twice)
        {
            rowCheck(*dialog, 3).setChecked(true);
            choose(*dialog, 3, "C1");
        }
        rowCheck(*dialog, 1).setChecked(false);
        dialog->accept();
        EXPECT_NE(QDialog::Accepted, dialog->result());
        ASSERT_EQ(1u, _presenter.presented().size());
        EXPECT_EQ("Invalid build configuration", _presenter.presented()[0].title);
        EXPECT_EQ(QString::fromStdString(c.message), _presenter.presented()[0].text);
        // Nothing reached the configuration or the project.
        EXPECT_EQ(selected, configuration().getSelectedDesignerBlocks());
        EXPECT_EQ(BuildConfiguration::EmbeddableGroupList{_group},
                  configuration().getSelectedGroupsEmbeddable());
        EXPECT_TRUE(designer(_c2).getEnabledProperty().get());
        EXPECT_EQ(1u, designer(_c2).getSensorIdProperty().get());
        EXPECT_EQ(2, _group->getSensorIdProperty());
        EXPECT_EQ("custom", configuration().getFirmwareSuffix());
        EXPECT_EQ(name, configuration().getFirmwareName());

        // Mended, the second Next goes through.
        child<QLineEdit>(*dialog, "fwNameEdit").setText("fw");
        child<QLineEdit>(*dialog, "versionSuffix").setText("v1");
        rowCheck(*dialog, 3).setChecked(false);
        dialog->accept();
        EXPECT_EQ(QDialog::Accepted, dialog->result());
        EXPECT_FALSE(designer(_c2).getEnabledProperty().get());
        // Back to the project as it was, for the next case.
        designer(_c2).getEnabledProperty().set(true);
        configuration().setFirmwareSuffix("custom");
        configuration().setFirmwareName(name);
        configuration().addSelectedDesignerBlock(&designer(_c2));
    }
}

TEST_F(BuildConfigDialogTest, UnconnectedInputOfAChosenSensorIsShown)
{
    FilterElement* c3 = customSensor("C3", _acc, 3, false);
    dynamic_cast<const Weft::Core::RangeProperty<int>&>(
        Testing::KxTestProject::engine(c3).getProperty("SensorDependencies"))
        .set(2);
    auto dialog = open();
    EXPECT_TRUE(_presenter.presented().empty());
    choose(*dialog, 3, "C3");
    rowCheck(*dialog, 3).setChecked(true);
    ASSERT_EQ(1u, _presenter.presented().size());
    EXPECT_EQ("Invalid build configuration", _presenter.presented()[0].title);
    EXPECT_EQ("Missing dependency for the sensor 'C3'", _presenter.presented()[0].text);

    // Opening the dialog with it chosen fails for the caller to report.
    designer(c3).getEnabledProperty().set(true);
    EXPECT_THROW(open(), Poco::IllegalStateException);
}

// A project with one gyroscope on a kit whose options require one another:
// makepilot's build of it switches the same options.
class BuildConfigDialogDependencyTest : public Testing::KestrelDialogFixture
{
public:
    BuildConfigDialogDependencyTest()
    {
        _kit.write("kitSensorConfig.properties", Testing::dependentSensorOptionFile());
        sensor("Gyro", 4);
    }
};

TEST_F(BuildConfigDialogDependencyTest, OptionsThatOthersRequireAreSwitchedOn)
{
    BuildConfigDialog dialog(&configuration(), nullptr);
    const auto row = [&dialog](const char* name)
    { return BuildConfigDialogTest::state(dialog, name); };
    // Required ones are on and greyed, through one option or two.
    for (const char* required : {"fusion", "base", "calib"})
        EXPECT_EQ(std::make_pair(true, true), row(required)) << required;
    EXPECT_EQ(std::make_pair(true, false), row("gyro"));
    EXPECT_EQ(std::make_pair(false, false), row("spare"));
    dialog.accept();
    ASSERT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(Testing::dependentSensorOptionsOfAGyroscope(), configuration().getSensorOptions());
}

} // namespace
} // namespace Bench
