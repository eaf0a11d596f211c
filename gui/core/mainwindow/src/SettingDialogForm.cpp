/*
 * Builds the widgets of the settings dialog, with one tab for plug-ins and one for preferences
 * above a common button row. setup fills the form's member pointers, which SettingDialog then uses
 * to move values in and out; the widgets themselves belong to their Qt parents. The object names
 * matter as much as the pointers, because the dialog connects its slots by name. setup has to run
 * before any member is used.
 */
#include "SettingDialogForm.h"

#include "Bench/ColorPicker.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace Bench
{

namespace
{

// Sets the object name and returns the same pointer with its type, so a widget can be created,
// named and stored in one expression. The name btnAddPluginFolder, for example, is what ties that
// button to on_btnAddPluginFolder_clicked.
template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton* iconButton(QWidget* parent, const char* name, const char* icon, const QString& toolTip)
{
    auto* button = named(new QPushButton(parent), name);
    button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    return button;
}

QGroupBox* flatGroup(const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setFlat(true);
    group->setCheckable(false);
    return group;
}

// The range is set here, so a stored value outside it is clamped by QSpinBox when SettingDialog
// loads it.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int step)
{
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    return spin;
}

// A spin box followed by its unit.
QWidget* withUnit(QWidget* field, const QString& unit, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The field was created under another parent; from here on the row owns it.
    field->setParent(row);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    // The stretch takes up the spare width, so the unit stays next to the field.
    layout->addStretch(1);
    return row;
}

// Buddy and shown widget are passed separately because the row often shows a wrapper, such as the
// one from withUnit, while the label has to refer to the control inside it.
void addBuddyRow(QFormLayout* form, const QString& text, QWidget* buddy, QWidget* shown)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    form->addRow(label, shown);
}

} // namespace

void SettingDialogForm::setup(QDialog& dialog)
{
    dialog.setObjectName("SettingDialog");
    dialog.resize(690, 558);
    dialog.setWindowIcon(QIcon(":/Bench/Properties"));
    dialog.setWindowTitle(QDialog::tr("Settings"));

    auto* main = new QVBoxLayout(&dialog);
    main->setSpacing(0);
    // Without margins the separating line runs from edge to edge; the tab pages and the button row
    // bring their own.
    main->setContentsMargins(0, 0, 0, 0);
    tabWidget = named(new QTabWidget(&dialog), "tabWidget");
    tabWidget->setTabShape(QTabWidget::Rounded);
    tabWidget->setUsesScrollButtons(false);
    // The stretch factor gives all extra height to the tabs, while the line and the buttons keep
    // theirs.
    main->addWidget(tabWidget, 1);
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    main->addWidget(line);
    auto* buttons = new QWidget(&dialog);
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(6, 6, 6, 6);
    buttonBox = named(new QDialogButtonBox(Qt::Horizontal, buttons), "buttonBox");
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                  QDialogButtonBox::RestoreDefaults);
    grid->addWidget(buttonBox, 0, 0);
    main->addWidget(buttons);

    // Plug-ins.
    tabPlugins = named(new QWidget, "tabPlugins");
    auto* plugins = new QVBoxLayout(tabPlugins);
    pluginsView = named(new QTreeView(tabPlugins), "pluginsView");
    pluginsView->setStyleSheet("QTreeView::item { padding-bottom: 2px; padding-top: 2px; }");
    pluginsView->setAutoScroll(false);
    pluginsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pluginsView->setDropIndicatorShown(false);
    pluginsView->setAlternatingRowColors(true);
    pluginsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pluginsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    pluginsView->setTextElideMode(Qt::ElideNone);
    pluginsView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    pluginsView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No indentation, no root decoration and no expanding: together these make the tree view look
    // and act like a flat table.
    pluginsView->setIndentation(0);
    pluginsView->setRootIsDecorated(false);
    pluginsView->setItemsExpandable(false);
    // Lets the user sort by clicking a header. The initial order is chosen by SettingDialog once
    // it has set the model.
    pluginsView->setSortingEnabled(true);
    pluginsView->setExpandsOnDoubleClick(false);
    pluginsView->header()->setDefaultSectionSize(50);
    // The minimum must lie below the narrowest fixed column, which SettingDialog sets to 20,
    // because the header lets no section become smaller than this.
    pluginsView->header()->setMinimumSectionSize(10);
    pluginsView->header()->setHighlightSections(false);
    plugins->addWidget(pluginsView);

    auto* allRow = new QHBoxLayout;
    lblLoadUnloadAll = named(new QLabel(tabPlugins), "lblLoadUnloadAll");
    lblLoadUnloadAll->setTextFormat(Qt::RichText);
    // Icon and word of each kind are separate anchors with the same target, so QLabel reports the
    // same link whichever of them is clicked.
    lblLoadUnloadAll->setText(
        "<html>Load/Unload all <a href=\"#WeftPlugin\"><img src=\":/Bench/Plugin\"/></a> "
        "<a href=\"#WeftPlugin\"><span style=\"text-decoration: underline; color:#006699;\">"
        "Engine</span></a> or <a href=\"#BenchPlugin\"><img src=\":/Bench/PluginPanel\"/></a> "
        "<a href=\"#BenchPlugin\"><span style=\"text-decoration: underline; color:#006699;\">"
        "Bench</span></a> plugins.</html>");
    allRow->addWidget(lblLoadUnloadAll);
    allRow->addStretch(1);
    btnSynchronize = named(new QPushButton(QDialog::tr("Refresh"), tabPlugins), "btnSynchronize");
    btnSynchronize->setIcon(QIcon(":/Bench/Reload"));
    // Push buttons in a dialog are auto-default, so Enter could press this one when it has the
    // focus or comes first; Refresh should run only when it is asked for.
    btnSynchronize->setAutoDefault(false);
    allRow->addWidget(btnSynchronize);
    plugins->addLayout(allRow);

    auto* locations = flatGroup(QDialog::tr("Plugin locations"), tabPlugins);
    // Limits the height of the directory list so that the plug-in table gets the rest of the page.
    locations->setMaximumHeight(170);
    auto* locationsRow = new QHBoxLayout(locations);
    lstPluginDirs = named(new QListWidget(locations), "lstPluginDirs");
    // These triggers open an editor only on items flagged as editable, which SettingDialog grants
    // to user directories alone.
    lstPluginDirs->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    lstPluginDirs->setFlow(QListView::TopToBottom);
    lstPluginDirs->setWrapping(false);
    locationsRow->addWidget(lstPluginDirs);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    btnAddPluginFolder = iconButton(locations, "btnAddPluginFolder", ":/Bench/Add",
                                    QDialog::tr("Add plugin directory entry"));
    btnRemovePluginFolder = iconButton(locations, "btnRemovePluginFolder", ":/Bench/Remove",
                                       QDialog::tr("Remove current plugin directory"));
    btnUpPluginFolder = iconButton(locations, "btnUpPluginFolder", ":/Bench/MoveUp", QString());
    btnDownPluginFolder =
        iconButton(locations, "btnDownPluginFolder", ":/Bench/MoveDown", QString());
    // There is no current entry yet. on_lstPluginDirs_currentItemChanged enables both buttons once
    // a user directory becomes current.
    btnUpPluginFolder->setEnabled(false);
    btnDownPluginFolder->setEnabled(false);
    for (QPushButton* button :
         {btnAddPluginFolder, btnRemovePluginFolder, btnUpPluginFolder, btnDownPluginFolder})
        column->addWidget(button);
    column->addStretch(1);
    locationsRow->addLayout(column);
    plugins->addWidget(locations);
    // The page was created without a parent; addTab places it in the tab widget, which owns it
    // from then on.
    tabWidget->addTab(tabPlugins, QDialog::tr("Plugins"));

    // Preferences.
    tabSceneBuilder = named(new QWidget, "tabSceneBuilder");
    auto* misc = new QVBoxLayout(tabSceneBuilder);

    auto* arrow = flatGroup(QDialog::tr("Arrow between pins"), tabSceneBuilder);
    auto* arrowForm = new QFormLayout(arrow);
    // Radio buttons exclude one another among siblings, so this parent of their own makes line and
    // curve a pair.
    auto* shapes = new QWidget(arrow);
    auto* shapesRow = new QHBoxLayout(shapes);
    shapesRow->setContentsMargins(0, 0, 0, 0);
    lineOption = named(new QRadioButton(QDialog::tr("line"), shapes), "lineOption");
    curveOption = named(new QRadioButton(QDialog::tr("curve"), shapes), "curveOption");
    shapesRow->addWidget(lineOption);
    shapesRow->addWidget(curveOption);
    shapesRow->addStretch(1);
    addBuddyRow(arrowForm, QDialog::tr("Shape style:"), lineOption, shapes);
    // Runs from 5 to 50 in steps of 5; the step applies to the arrows, while typed values may lie
    // in between.
    magnetismSpin = spinBox(arrow, "magnetismSpin", 5, 50, 5);
    addBuddyRow(arrowForm, QDialog::tr("Magnetism radius:"), magnetismSpin,
                withUnit(magnetismSpin, "px", arrow));
    misc->addWidget(arrow);

    auto* flow = flatGroup(QDialog::tr("Flow"), tabSceneBuilder);
    auto* flowForm = new QFormLayout(flow);
    minPeriodSpin = spinBox(flow, "minPeriodSpin", 0, 1000, 1);
    addBuddyRow(flowForm, QDialog::tr("Default min period:"), minPeriodSpin,
                withUnit(minPeriodSpin, "ms", flow));
    misc->addWidget(flow);

    // Swatches three to a row, each followed two columns on by its label.
    auto* colors = flatGroup(QDialog::tr("Colors"), tabSceneBuilder);
    auto* colorGrid = new QGridLayout(colors);
    // Each row holds the address of a member pointer, which the loop below fills in. A swatch
    // added here also needs a row in SettingDialog's ColorSettings to be loaded and saved.
    const struct
    {
        ColorPicker** picker;
        const char* name;
        const char* label;
    } swatches[] = {
        {&panelColor, "panelColor", "Panel"},
        {&selectionColor, "selectionColor", "Selection"},
        {&selectionSecondaryColor, "selectionSecondaryColor", "Secondary selection"},
        {&defaultFilterManagerColor, "defaultFilterManagerColor", "Default flow"},
        {&arrowColor, "arrowColor", "Arrow"},
        {&nonblockingPinColor, "nonblockingPinColor", "Non-blocking pin"},
        {&defaultPureHostColor, "defaultPureHostColor", "Pure host block"},
        {&defaultPureEmbeddedColor, "defaultPureEmbeddedColor", "Pure embedded block"},
        {&defaultHostAndEmbeddedColor, "defaultHostAndEmbeddedColor", "Host and embedded block"},
        {&defaultMixColor, "defaultMixColor", "Mixed block"},
    };
    int place = 0;
    for (const auto& swatch : swatches)
    {
        auto* picker = named(new ColorPicker(colors), swatch.name);
        picker->setMinimumSize(30, 20);
        // Strong focus makes a swatch reachable by Tab as well as by mouse, which the tab order
        // set at the end relies on.
        picker->setFocusPolicy(Qt::StrongFocus);
        *swatch.picker = picker;
        // Each swatch takes three grid columns. Place 4 gives row 1 and column 3, with its label
        // in column 5; the tenth swatch, place 9, starts row 3 at column 0.
        const int row = place / 3, column = (place % 3) * 3;
        colorGrid->addWidget(picker, row, column);
        colorGrid->addWidget(new QLabel(QDialog::tr(swatch.label), colors), row, column + 2);
        ++place;
    }
    misc->addWidget(colors);

    auto* save = flatGroup(QDialog::tr("Savefile"), tabSceneBuilder);
    auto* saveForm = new QFormLayout(save);
    saveName = named(new QLineEdit(save), "saveName");
    saveForm->addRow(new QLabel(QDialog::tr("Author name:"), save), saveName);
    chkAutosave =
        named(new QCheckBox(QDialog::tr("Autosave periodically every:"), save), "chkAutosave");
    nbrAutosavePeriod = spinBox(save, "nbrAutosavePeriod", 1, 60, 1);
    // The check box stands where other rows have their label, so it reads as one sentence with the
    // period and its unit.
    saveForm->addRow(chkAutosave, withUnit(nbrAutosavePeriod, "min", save));
    chkAutoload =
        named(new QCheckBox(QDialog::tr("Autoload the project from the previous session"), save),
              "chkAutoload");
    saveForm->addRow(chkAutoload);
    misc->addWidget(save);

    auto* other = flatGroup(QDialog::tr("Other Settings"), tabSceneBuilder);
    auto* otherLayout = new QVBoxLayout(other);
    chkShowWelcomeScreen =
        named(new QCheckBox(QDialog::tr("Show \"Get Started\" on startup"), other),
              "chkShowWelcomeScreen");
    otherLayout->addWidget(chkShowWelcomeScreen);
    misc->addWidget(other);
    misc->addStretch(1);
    tabWidget->addTab(tabSceneBuilder, QDialog::tr("Miscellaneous"));
    // The dialog opens on the plug-in page, the first one added.
    tabWidget->setCurrentIndex(0);

    // Each call puts its second widget right after its first, so the calls form a chain and must
    // stay in this order. Qt also wants both widgets in the same window, which holds only after
    // addTab has taken in the preferences page.
    QWidget::setTabOrder(tabWidget, lineOption);
    QWidget::setTabOrder(lineOption, curveOption);
    QWidget::setTabOrder(curveOption, magnetismSpin);
    QWidget::setTabOrder(magnetismSpin, minPeriodSpin);
    QWidget::setTabOrder(minPeriodSpin, panelColor);
    QWidget::setTabOrder(panelColor, selectionColor);
    QWidget::setTabOrder(selectionColor, defaultFilterManagerColor);
    QWidget::setTabOrder(defaultFilterManagerColor, arrowColor);
}

} // namespace Bench
