// The SDK manager: lists the registered SDKs and lets the user add, edit and
// remove them on a working copy whose entries carry change flags; the caller
// applies them to the registry once the dialog is accepted. GUI thread only.
#pragma once

#include "Bench/SdkMap.h"

#include <QDialog>

#include <memory>

class QTreeWidgetItem;

namespace Ui
{
class SdkManagerDialog;
}

namespace Bench
{

class SdkManagerDialog : public QDialog
{
    Q_OBJECT

public:
    SdkManagerDialog(const SdkMap& sdks, bool showSdkMenu, QWidget* parent = nullptr);
    ~SdkManagerDialog() override;

    const SdkMap& getSdks() const { return _sdks; }
    bool isSdkMenuShown() const { return _showSdkMenu; }

private slots:
    void onAddSdk();
    void onEditSdk();
    void onRemoveSdk();
    void onSelectionChanged();
    void onItemDoubleClicked(QTreeWidgetItem* item, int col);
    void onShowSdkMenuChanged(int state);

private:
    void editSdk(QTreeWidgetItem* item);
    void refreshSdkList();

    bool _showSdkMenu;
    SdkMap _sdks;
    std::unique_ptr<Ui::SdkManagerDialog> _pUi;
};

} // namespace Bench
