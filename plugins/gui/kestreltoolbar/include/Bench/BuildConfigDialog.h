// "Build and flash": prepares one firmware build in place: name and
// version suffix, up to four custom sensors (designer blocks or
// embeddable groups of the project), the SDK's sensor options and firmware
// options, and the debug flag. Optional sensor options that a chosen
// sensor, a sensor type of the configuration or a switched-on option
// requires are switched on and greyed until nothing requires them.
// Nothing reaches the configuration before Next. GUI thread only.
#pragma once

#include <QDialog>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QVariant>

#include <array>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QTreeWidgetItem;

namespace Ui
{
class BuildConfigDialog;
}

namespace Hub
{
class BlockDesignerBase;
}

namespace Bench
{

class BuildConfiguration;
class EmbeddableGroupElement;
class SensorOption;

// The sensor-option row a row's combo box edits; owned by the combo box.
struct SensorOptionUserData : public QObjectUserData
{
    explicit SensorOptionUserData(QTreeWidgetItem* item) : _pItem(item) {}
    QTreeWidgetItem* _pItem; // not owned
};

class BuildConfigDialog : public QDialog
{
    Q_OBJECT

public:
    // Data of column 0 of a sensor-option row.
    enum DataRole
    {
        OptionNameRole = Qt::UserRole,
        OptionValueRole,
        ChosenValueRole,
        RequiredRole,
        CheckedRole
    };
    // A custom-sensor entry: ("block", designer) or ("group", group), as void*.
    using CandidateData = QPair<QString, QVariant>;

    // Throws what filling throws (an unconnected custom-sensor input).
    BuildConfigDialog(BuildConfiguration* pConfig, QWidget* pParent = nullptr);
    ~BuildConfigDialog() override;

    // Checks every row, then writes the dialog back; a refusal shows
    // "Invalid build configuration" and changes nothing.
    void accept() override;

    // The id under which sensor-option combo boxes carry their row.
    static uint getUserDataId();
    // The sensor-option row a combo box belongs to, or null.
    static QTreeWidgetItem* getComboRow(const QObject* combo);

private slots:
    void onCustomSensorIndexChanged(int iIndex);
    void onCustomSensorToggled(bool bChecked);
    void onSensorOptionChanged(QString sValue);
    void on_lstSensorOptions_itemChanged(QTreeWidgetItem* pItem, int iCol);

private:
    static void setComboRow(QComboBox* combo, QTreeWidgetItem* item);
    void fillCustomSensors();
    void fillSensorOptions();
    void fillFirmwareOptions();
    void chooseInitialValues();
    QComboBox* makeOptionCombo(QTreeWidgetItem* item, const SensorOption& option, bool withFirst);
    // updateRequiredOptions for a slot: a failure is shown, never thrown.
    void updateRequiredOptionsShown();

    void updateRequiredOptions();
    QTreeWidgetItem* findOptionItem(const SensorOption& option) const;
    void setOptionItemValue(QTreeWidgetItem* item, const SensorOption& option,
                            const std::string& value);
    void chooseOptionItemValue(QTreeWidgetItem* item, const SensorOption& option,
                               const std::string& value);
    std::string getOptionItemEnabledValue(QTreeWidgetItem* item, const SensorOption& option) const;
    void setOptionItemRequired(const SensorOption& option, bool required);
    static Hub::BlockDesignerBase* getCurrentDesignerBlock(const QComboBox* combo);
    static EmbeddableGroupElement* getCurrentGroupEmbeddable(const QComboBox* combo);

    BuildConfiguration* _pConfig; // not owned
    std::unique_ptr<Ui::BuildConfigDialog> _pUi;
    std::array<QCheckBox*, 4> _customSensorChecks;
    std::array<QComboBox*, 4> _customSensorCombos;
    // The widgets belong to fwOptions.
    QMap<QString, QComboBox*> _fwOptionCombos;
    QMap<QString, QCheckBox*> _fwOptionChecks;
    bool _bUpdating = false;
};

} // namespace Bench
