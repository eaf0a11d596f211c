/*
 * Edits the application settings and the plug-in directories through the widgets of
 * SettingDialogForm. Values travel from Settings to the widgets in loadFromSettings and back in
 * accept, but plug-ins are synchronized earlier, from the list as it stands, so that the table
 * reflects directories not yet saved. reject therefore synchronizes once more from the saved
 * locations. The _updating flag is shared by the methods that change the directory list and tells
 * the list's slots to leave those changes alone.
 */
#include "Bench/SettingDialog.h"

#include "Bench/ColorPicker.h"
#include "Bench/ComplexPluginLevel.h"
#include "Bench/CustomItemDelegate.h"
#include "Bench/CustomModel.h"
#include "Bench/DialogPresenter.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/Helpers.h"
#include "Bench/PathEditorWidget.h"
#include "Bench/PluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/PluginReplacement.h"
#include "Bench/Project.h"
#include "Bench/ScopedErrorMessageBox.h"
#include "Bench/Settings.h"
#include "SettingDialogForm.h"

#include <Poco/Exception.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemEditorFactory>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>

#include <exception>

namespace Bench
{

namespace
{

// How a directory type is marked in the list. The suffix becomes part of the shown text, and a
// null toolTip means that none is set.
struct EntryKind
{
    const char* suffix;
    const char* toolTip;
};

EntryKind entryKind(int type)
{
    switch (type)
    {
    case SettingDialog::ApplicationDirectory:
        return {" (application path)", "Application path"};
    case SettingDialog::ForcedDirectory:
        return {" (forced path)", "Forced path from command line"};
    case SettingDialog::ProjectDirectory:
        return {" (project path)", "Current project path"};
    default:
        // User directories carry no suffix, so their shown text is the bare path and can be edited
        // as such.
        return {"", nullptr};
    }
}

// Each swatch with its colour setting, in the order they are loaded.
const struct
{
    // Pointers to members let loadFromSettings and accept walk the same table, so a colour added
    // here is both loaded and saved.
    ColorPicker* SettingDialogForm::*picker;
    const QColor& (Settings::*get)() const;
    void (Settings::*set)(const QColor&);
} ColorSettings[] = {
    {&SettingDialogForm::arrowColor, &Settings::get_colors_link, &Settings::set_colors_link},
    {&SettingDialogForm::panelColor, &Settings::get_colors_panel, &Settings::set_colors_panel},
    {&SettingDialogForm::selectionColor, &Settings::get_colors_selection,
     &Settings::set_colors_selection},
    {&SettingDialogForm::selectionSecondaryColor, &Settings::get_colors_selectionSecondary,
     &Settings::set_colors_selectionSecondary},
    {&SettingDialogForm::defaultFilterManagerColor, &Settings::get_colors_defaultFilterManager,
     &Settings::set_colors_defaultFilterManager},
    {&SettingDialogForm::nonblockingPinColor, &Settings::get_colors_nonblockingPin,
     &Settings::set_colors_nonblockingPin},
    {&SettingDialogForm::defaultPureHostColor, &Settings::get_colors_defaultPureHostFilter,
     &Settings::set_colors_defaultPureHostFilter},
    {&SettingDialogForm::defaultPureEmbeddedColor, &Settings::get_colors_defaultPureEmbeddedFilter,
     &Settings::set_colors_defaultPureEmbeddedFilter},
    {&SettingDialogForm::defaultHostAndEmbeddedColor,
     &Settings::get_colors_defaultHostAndEmbeddedFilter,
     &Settings::set_colors_defaultHostAndEmbeddedFilter},
    {&SettingDialogForm::defaultMixColor, &Settings::get_colors_defaultMixedFilter,
     &Settings::set_colors_defaultMixedFilter},
};

} // namespace

SettingDialog::SettingDialog(Settings* settings, QWidget* parent)
    : QDialog(parent, Qt::WindowFlags()), _settings(settings),
      _ui(std::make_unique<SettingDialogForm>()), _model(std::make_unique<CustomModel>()),
      _editorFactory(std::make_unique<QItemEditorFactory>())
{
    _ui->setup(*this);

    auto* shortcut = new QShortcut(QKeySequence::Delete, _ui->lstPluginDirs);
    // Delete works only while the list itself has the focus; in an open path editor the key still
    // deletes text.
    shortcut->setContext(Qt::WidgetShortcut);
    // The registered editor replaces the plain line edit for string items. The factory owns the
    // creator, but the delegate does not own the factory, hence the member that keeps it alive.
    _editorFactory->registerEditor(QVariant::String,
                                   new QStandardItemEditorCreator<PathEditorWidget>());
    auto* directoryDelegate = new QStyledItemDelegate(this);
    directoryDelegate->setItemEditorFactory(_editorFactory.get());
    _ui->lstPluginDirs->setItemDelegate(directoryDelegate);

    addDirectoryEntry(ApplicationDirectory, QCoreApplication::applicationDirPath());
    for (const QString& forced : _settings->get_plugins_forcedLocations())
        addDirectoryEntry(ForcedDirectory, forced);
    // A project without a directory gets no entry of its own.
    const QString projectPath = Project::instance().getDirPath();
    if (!projectPath.isEmpty())
        addDirectoryEntry(ProjectDirectory, projectPath);

    const QStringList headers = {
        "", "", tr("Name"), tr("Version"), tr("Required"), tr("Library path")};
    for (int column = 0; column < headers.size(); ++column)
        _model->setHeaderData(column, Qt::DisplayRole, headers[column]);
    _model->setHeaderData(0, Qt::ToolTipRole, tr("Loaded"));
    _model->setHeaderData(1, Qt::ToolTipRole, tr("Type"));
    (new ComplexPluginLevel)->setModel(_model.get());
    auto* proxy = new CustomModel::SortProxyModel(_model.get(), this);
    _ui->pluginsView->setModel(proxy);
    // The model has as many columns as its rows need: the modes are given
    // again whenever the columns change.
    QHeaderView* header = _ui->pluginsView->header();
    const auto applyColumnModes = [header]
    {
        const struct
        {
            int column;
            int width; // 0: sized to the contents
        } columns[] = {{0, 20}, {1, 22}, {2, 0}, {3, 0}, {4, 58}, {5, 0}};
        for (const auto& column : columns)
        {
            // There may be fewer columns than the table names, and QHeaderView must not be given
            // the index of a section that does not exist.
            if (column.column >= header->count())
                break;
            header->setSectionResizeMode(
                column.column, column.width ? QHeaderView::Fixed : QHeaderView::ResizeToContents);
            if (column.width)
                header->resizeSection(column.column, column.width);
        }
    };
    applyColumnModes();
    connect(header, &QHeaderView::sectionCountChanged, this, applyColumnModes);
    // The model's column count follows its rows without a column signal, so
    // the proxy maps its columns again when the count changed.
    const auto followColumns = [this, proxy, applyColumnModes]
    {
        // Most row changes leave the column count alone, and then the costly remapping is skipped.
        if (proxy->columnCount() == _model->columnCount())
            return;
        proxy->invalidate();
        applyColumnModes();
    };
    connect(_model.get(), &QAbstractItemModel::rowsInserted, this, followColumns);
    connect(_model.get(), &QAbstractItemModel::rowsRemoved, this, followColumns);
    _ui->pluginsView->setItemDelegate(new CustomItemDelegate(this));
    _ui->pluginsView->viewport()->installEventFilter(this);
    // Rows by type, and by name within a type.
    _ui->pluginsView->sortByColumn(2, Qt::AscendingOrder);
    // The later sort sets the main order and the earlier one the order among equals, so the two
    // calls must not be swapped.
    _ui->pluginsView->sortByColumn(1, Qt::AscendingOrder);

    // Runs before the slots are connected, so filling the list and widgets triggers none of them.
    loadFromSettings();

    connect(_ui->buttonBox, &QDialogButtonBox::accepted, this, &SettingDialog::accept);
    connect(_ui->buttonBox, &QDialogButtonBox::rejected, this, &SettingDialog::reject);
    // In a button box this button has the reset role, which raises neither accepted nor rejected,
    // so it needs its own connection.
    connect(_ui->buttonBox->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &SettingDialog::onResetClicked);
    connect(shortcut, &QShortcut::activated, this,
            &SettingDialog::on_btnRemovePluginFolder_clicked);
    // Connects the slots named on_<object>_<signal> to the children with those object names. The
    // names given in SettingDialogForm::setup are thus part of the wiring: a renamed widget
    // silently loses its slot.
    QMetaObject::connectSlotsByName(this);
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
}

SettingDialog::~SettingDialog()
{
    // The view and its proxy go before the model they show, and the model's
    // last signals reach nothing here.
    _model->disconnect(this);
    delete _ui->pluginsView;
    // The proxies are children of the dialog, and Qt would delete them only after the members, the
    // model among them, are gone. They are deleted by hand to keep the order.
    qDeleteAll(findChildren<CustomModel::SortProxyModel*>(QString(), Qt::FindDirectChildrenOnly));
}

// Adds one entry at the end of its type's block. The type is stored in the item and decides its
// place, its look and whether it can be edited.
void SettingDialog::addDirectoryEntry(DirectoryType type, const QString& path)
{
    const QString cleaned = Helpers::makeAbsolute(path);
    const EntryKind kind = entryKind(type);
    auto* item = new QListWidgetItem(cleaned + kind.suffix, nullptr, type);
    // The path is kept apart from the shown text, which may end in a suffix.
    item->setData(Qt::UserRole, cleaned);
    item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    if (kind.toolTip)
        item->setToolTip(tr(kind.toolTip));
    if (type == UserDirectory)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setForeground(QColor(Qt::gray));

    QListWidget* list = _ui->lstPluginDirs;
    int row = 0;
    // Entries stay sorted by type, and equal types keep the order in which they were added. With
    // types 1, 1, 3 in the list, a new entry of type 2 goes to row 2.
    while (row < list->count() && list->item(row)->type() <= type)
        ++row;
    // The old value is put back rather than false, so a caller that has already set the flag keeps
    // its protection.
    const bool updating = _updating;
    _updating = true;
    list->insertItem(row, item);
    _updating = updating;
}

// Brings the widgets in line with the settings. It also serves after a reset, so the old user
// entries are removed first, while the application, forced and project entries stay.
void SettingDialog::loadFromSettings()
{
    for (const auto& color : ColorSettings)
        ((*_ui).*color.picker)->setColor((_settings->*color.get)());
    _ui->curveOption->setChecked(_settings->get_links_linkShape() == Settings::CurveLinkShape);
    _ui->lineOption->setChecked(_settings->get_links_linkShape() == Settings::LineLinkShape);
    _ui->magnetismSpin->setValue(_settings->get_links_magnetismRadius());
    _ui->minPeriodSpin->setValue(_settings->get_weft_filterManagerMinPeriod());

    _updating = true;
    QListWidget* list = _ui->lstPluginDirs;
    // Goes from the last row to the first because taking a row shifts those below it. takeItem
    // hands the item over, so it has to be deleted here.
    for (int row = list->count() - 1; row >= 0; --row)
        if (list->item(row)->type() == UserDirectory)
            delete list->takeItem(row);
    _updating = false;
    for (const QString& location : _settings->get_plugins_locations())
        addDirectoryEntry(UserDirectory, location);

    _ui->chkAutoload->setChecked(_settings->get_savefile_autoload());
    _ui->chkAutosave->setChecked(_settings->get_savefile_autosave());
    _ui->nbrAutosavePeriod->setValue(_settings->get_savefile_autosavePeriod());
    _ui->saveName->setText(_settings->get_savefile_author());
    _ui->chkShowWelcomeScreen->setChecked(_settings->get_other_showWelcomeScreen());
}

// Collects the user's directories in list order. Reading has side effects: no entry is current
// afterwards, so the buttons for moving and removing are disabled until one is chosen again.
QStringList SettingDialog::currentPluginDirectories()
{
    // Giving up the current entry ends an edit in progress and lets
    // on_lstPluginDirs_currentItemChanged drop an entry left empty, both before the rows are read.
    _ui->lstPluginDirs->setCurrentIndex(QModelIndex());
    QStringList directories;
    QListWidget* list = _ui->lstPluginDirs;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->type() == UserDirectory)
            directories.append(list->item(row)->data(Qt::UserRole).toString());
    // Keeps the first of equal paths: /a, /b, /a becomes /a, /b.
    directories.removeDuplicates();
    return directories;
}

// Synchronizes with the given directories or, if the pointer is null, with the locations the
// project uses by itself. Exceptions stop here and become a warning that starts with failureText,
// so callers can go on in either case.
void SettingDialog::synchronize(const QString& failureText, const QStringList* directories)
{
    QString failure;
    try
    {
        Project& project = Project::instance();
        if (directories)
            ElementHelpers::synchronizePlugins(
                project, ElementHelpers::pluginLocations(project, *directories));
        else
            ElementHelpers::synchronizePlugins(project);
        return;
    }
    catch (const Poco::Exception& exception)
    {
        failure = QString::fromStdString(exception.displayText());
    }
    catch (const std::exception& exception)
    {
        failure = QString::fromStdString(exception.what());
    }
    catch (...)
    {
        failure = tr("Unknown error");
    }
    DialogPresenter::warning(this, tr("Synchronizing plugins"), failureText + ": " + failure);
}

int SettingDialog::exec()
{
    // The plug-ins are brought up to date before the dialog appears, so the table is filled when
    // the user first sees it.
    on_btnSynchronize_clicked();
    return QDialog::exec();
}

void SettingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored. Directories may have changed meanwhile; the first show is already covered by exec.
    if (event->spontaneous())
        on_btnSynchronize_clicked();
}

void SettingDialog::on_btnSynchronize_clicked()
{
    const QStringList directories = currentPluginDirectories();
    synchronize(tr("Some errors occurred while synchronizing plugins"), &directories);
}

void SettingDialog::on_btnAddPluginFolder_clicked()
{
    const QString chosen =
        DialogPresenter::getExistingDirectory(this, tr("Select a plugin directory"), QString());
    // An empty path means that the user cancelled the selection.
    if (chosen.isEmpty())
        return;
    addDirectoryEntry(UserDirectory, chosen);
    on_btnSynchronize_clicked();
}

void SettingDialog::on_btnRemovePluginFolder_clicked()
{
    QListWidgetItem* current = _ui->lstPluginDirs->currentItem();
    if (current && current->type() == UserDirectory)
    {
        // Deleting the item takes it out of the list and changes the current entry. The flag keeps
        // on_lstPluginDirs_currentItemChanged from deleting the same item again if its text is
        // empty.
        _updating = true;
        delete current;
        _updating = false;
    }
    on_btnSynchronize_clicked();
}

// Swaps the current entry with the one offset rows away, provided that one is a user entry too; at
// either end of the list there is no neighbour and nothing happens. The type of the current entry
// is not tested, as the move buttons are enabled only for user entries.
void SettingDialog::moveCurrentEntry(int offset)
{
    QListWidget* list = _ui->lstPluginDirs;
    const int row = list->currentRow();
    QListWidgetItem* neighbour = list->item(row + offset);
    // Without a current entry row is -1, and an offset of 1 would still find the item in row 0, so
    // the row needs its own test.
    if (row < 0 || !neighbour || neighbour->type() != UserDirectory)
        return;
    // Taking the item out changes the current entry, and the slot must not treat the moved item as
    // abandoned.
    _updating = true;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(row + offset, item);
    list->setCurrentItem(item);
    _updating = false;
}

void SettingDialog::on_btnUpPluginFolder_clicked()
{
    moveCurrentEntry(-1);
}

void SettingDialog::on_btnDownPluginFolder_clicked()
{
    moveCurrentEntry(1);
}

void SettingDialog::on_lstPluginDirs_currentItemChanged(QListWidgetItem* current,
                                                        QListWidgetItem* previous)
{
    const bool user = current && current->type() == UserDirectory;
    _ui->btnUpPluginFolder->setEnabled(user);
    _ui->btnDownPluginFolder->setEnabled(user);
    _ui->btnRemovePluginFolder->setEnabled(user);
    // A user entry left empty disappears as soon as another becomes current, except while the
    // dialog itself rearranges the list.
    if (!_updating && previous && previous->type() == UserDirectory && previous->text().isEmpty())
        delete previous;
}

void SettingDialog::on_lstPluginDirs_itemChanged(QListWidgetItem* item)
{
    // The dialog's own insertions and the fixed entries are none of this slot's concern.
    if (_updating || item->type() != UserDirectory)
        return;
    if (item->text().isEmpty())
        delete item;
    else
        item->setData(Qt::UserRole, item->text());
}

void SettingDialog::accept()
{
    _settings->set_links_linkShape(_ui->lineOption->isChecked() ? Settings::LineLinkShape
                                                                : Settings::CurveLinkShape);
    _settings->set_links_magnetismRadius(_ui->magnetismSpin->value());
    for (const auto& color : ColorSettings)
        (_settings->*color.set)(((*_ui).*color.picker)->color());
    _settings->set_other_showWelcomeScreen(_ui->chkShowWelcomeScreen->isChecked());
    _settings->set_plugins_locations(currentPluginDirectories());
    _settings->set_savefile_autoload(_ui->chkAutoload->isChecked());
    _settings->set_savefile_autosave(_ui->chkAutosave->isChecked());
    // With autosave off, the stored period stays as it was and is there when autosave is switched
    // on again.
    if (_ui->chkAutosave->isChecked())
        _settings->set_savefile_autosavePeriod(_ui->nbrAutosavePeriod->value());
    _settings->set_savefile_author(_ui->saveName->text());
    _settings->set_weft_filterManagerMinPeriod(_ui->minPeriodSpin->value());

    QStringList errors;
    // Comes after the settings are stored. Errors are shown, but they do not keep the dialog open.
    if (ElementHelpers::showPluginAutoresolver(this, errors))
        Helpers::showParserErrors(this, tr("Some errors occurred while auto-resolving plugins"),
                                  errors, false);
    QDialog::accept();
}

void SettingDialog::reject()
{
    // The plug-ins may have been synchronized with directories that are now given up, so they go
    // back to the saved ones. This happens before closing because a warning uses the dialog as its
    // parent.
    synchronize(tr("Some errors occurred while restoring previous location of plugins"), nullptr);
    QDialog::reject();
}

void SettingDialog::onResetClicked()
{
    // The order matters: the widgets are reloaded from the reset settings, and the synchronization
    // then reads the directories from the reloaded list.
    _settings->reset();
    loadFromSettings();
    on_btnSynchronize_clicked();
}

} // namespace Bench
