// The widgets of the settings dialog, built in code with the object names
// that connect its slots by name.
#pragma once

class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeView;
class QWidget;

namespace Bench
{

class ColorPicker;

// The struct holds plain pointers and has no destructor, so it deletes none of the widgets. Each
// pointer starts null and must be set before SettingDialog reads it through _ui.
struct SettingDialogForm
{
    QTabWidget* tabWidget = nullptr;
    QWidget* tabPlugins = nullptr;
    // SettingDialog::eventFilter() compares event targets with this view's viewport and casts its
    // model to CustomModel::SortProxyModel unchecked, so the view must be given that kind of
    // model.
    QTreeView* pluginsView = nullptr;
    // Its object name is part of on_lblLoadUnloadAll_linkActivated(): Qt finds that slot by name
    // at run time, so a rename on one side still compiles but loses the connection.
    QLabel* lblLoadUnloadAll = nullptr;
    QPushButton* btnSynchronize = nullptr;
    QListWidget* lstPluginDirs = nullptr;
    QPushButton* btnAddPluginFolder = nullptr;
    QPushButton* btnRemovePluginFolder = nullptr;
    QPushButton* btnUpPluginFolder = nullptr;
    QPushButton* btnDownPluginFolder = nullptr;

    QWidget* tabSceneBuilder = nullptr;
    QRadioButton* lineOption = nullptr;
    QRadioButton* curveOption = nullptr;
    QSpinBox* magnetismSpin = nullptr;
    QSpinBox* minPeriodSpin = nullptr;
    ColorPicker* panelColor = nullptr;
    ColorPicker* selectionColor = nullptr;
    ColorPicker* selectionSecondaryColor = nullptr;
    ColorPicker* defaultFilterManagerColor = nullptr;
    ColorPicker* arrowColor = nullptr;
    ColorPicker* nonblockingPinColor = nullptr;
    ColorPicker* defaultPureHostColor = nullptr;
    ColorPicker* defaultPureEmbeddedColor = nullptr;
    ColorPicker* defaultHostAndEmbeddedColor = nullptr;
    ColorPicker* defaultMixColor = nullptr;
    QLineEdit* saveName = nullptr;
    QCheckBox* chkAutosave = nullptr;
    QSpinBox* nbrAutosavePeriod = nullptr;
    QCheckBox* chkAutoload = nullptr;
    QCheckBox* chkShowWelcomeScreen = nullptr;

    QDialogButtonBox* buttonBox = nullptr;

    void setup(QDialog& dialog);
};

} // namespace Bench
