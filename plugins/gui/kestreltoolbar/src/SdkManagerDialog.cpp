#include "Bench/SdkManagerDialog.h"

#include "Bench/DialogPresenter.h"
#include "Bench/SdkManagerAddDialog.h"
#include "ui_SdkManagerDialog.h"

#include "Util/System/ExceptionText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTreeWidgetItem>

namespace Bench
{

namespace
{

// The form's translation context, so one translation covers form and code.
QString managerFormText(const char* source)
{
    return QCoreApplication::translate("SdkManagerDialog", source);
}

void showFailure(QWidget* parent, const QString& title)
{
    DialogPresenter::warning(
        parent, title,
        QString::fromStdString(Util::System::describeException(std::current_exception())));
}

} // namespace

SdkManagerDialog::SdkManagerDialog(const SdkMap& sdks, bool showSdkMenu, QWidget* parent)
    : QDialog(parent), _showSdkMenu(showSdkMenu), _sdks(sdks), _pUi(new Ui::SdkManagerDialog)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pUi->setupUi(this);
    _pUi->checkBoxShowSdkMenu->setChecked(showSdkMenu);

    connect(_pUi->sdkListWidget, &QTreeWidget::itemSelectionChanged, this,
            &SdkManagerDialog::onSelectionChanged);
    connect(_pUi->sdkListWidget, &QTreeWidget::itemDoubleClicked, this,
            &SdkManagerDialog::onItemDoubleClicked);
    connect(_pUi->btnAddSdk, &QPushButton::clicked, this, &SdkManagerDialog::onAddSdk);
    connect(_pUi->btnEditSdk, &QPushButton::clicked, this, &SdkManagerDialog::onEditSdk);
    connect(_pUi->btnRemoveSdk, &QPushButton::clicked, this, &SdkManagerDialog::onRemoveSdk);
    connect(_pUi->checkBoxShowSdkMenu, &QCheckBox::stateChanged, this,
            &SdkManagerDialog::onShowSdkMenuChanged);
    refreshSdkList();
}

SdkManagerDialog::~SdkManagerDialog() = default;

void SdkManagerDialog::onAddSdk()
{
    try
    {
        SdkManagerAddDialog dialog(&_sdks, this);
        if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
            return;
        _sdks.add(dialog.getEntry(), false);
        _sdks.get(dialog.getEntry().sdkName).changeFlags |= SdkEntry::Added;
        refreshSdkList();
    }
    catch (...)
    {
        showFailure(this, managerFormText("Error"));
    }
}

void SdkManagerDialog::onEditSdk()
{
    const QList<QTreeWidgetItem*> selected = _pUi->sdkListWidget->selectedItems();
    if (selected.size() == 1 && !selected.first()->isDisabled())
        editSdk(selected.first());
}

void SdkManagerDialog::onItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (item && !item->isDisabled())
        editSdk(item);
}

void SdkManagerDialog::editSdk(QTreeWidgetItem* item)
{
    try
    {
        const std::string oldName = item->text(0).toStdString();
        SdkManagerAddDialog dialog(&_sdks, this, _sdks.get(oldName));
        if (DialogPresenter::current().exec(dialog) != QDialog::Accepted)
            return;
        const SdkEntry& edited = dialog.getEntry();
        if (edited.sdkName != oldName)
        {
            _sdks.add(edited, false);
            _sdks.get(edited.sdkName).changeFlags |= SdkEntry::Added;
            _sdks.get(oldName).changeFlags |= SdkEntry::Removed;
        }
        else
        {
            SdkEntry& entry = _sdks.get(oldName);
            entry = edited;
            entry.changeFlags = SdkEntry::Edited;
        }
        refreshSdkList();
    }
    catch (...)
    {
        showFailure(this, managerFormText("Error"));
    }
}

void SdkManagerDialog::onRemoveSdk()
{
    try
    {
        const QList<QTreeWidgetItem*> selected = _pUi->sdkListWidget->selectedItems();
        if (selected.isEmpty())
            return;
        _sdks.get(selected.first()->text(0).toStdString()).changeFlags |= SdkEntry::Removed;
        refreshSdkList();
    }
    catch (...)
    {
        showFailure(this, managerFormText("Fail to remove SDK"));
    }
}

void SdkManagerDialog::onSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = _pUi->sdkListWidget->selectedItems();
    const bool editable = selected.size() == 1 && !selected.first()->isDisabled();
    _pUi->btnEditSdk->setEnabled(editable);
    _pUi->btnRemoveSdk->setEnabled(editable);
}

void SdkManagerDialog::onShowSdkMenuChanged(int state)
{
    _showSdkMenu = state != Qt::Unchecked;
}

void SdkManagerDialog::refreshSdkList()
{
    QList<QTreeWidgetItem*> items;
    for (const auto& [name, entry] : _sdks)
    {
        if (entry.changeFlags & SdkEntry::Removed)
            continue;
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(entry.sdkName),
                                                     QString::fromStdString(entry.sdkLocation)});
        item->setDisabled(!entry.isPersistent);
        // Why an entry is greyed, or why it will not build, is not seen otherwise.
        QStringList reasons;
        if (!entry.isPersistent)
            reasons.append(managerFormText(
                "The SDK of a device plug-in in the kit: it cannot be edited or removed."));
        if (!QFileInfo(QString::fromStdString(entry.sdkLocation)).isDir())
            reasons.append(managerFormText("This folder does not exist."));
        for (int column = 0; column < 2; ++column)
            item->setToolTip(column, reasons.join("\n"));
        items.append(item);
    }
    QTreeWidget* list = _pUi->sdkListWidget;
    list->clear();
    list->setColumnCount(2);
    list->insertTopLevelItems(0, items);
    list->resizeColumnToContents(0);
}

} // namespace Bench
