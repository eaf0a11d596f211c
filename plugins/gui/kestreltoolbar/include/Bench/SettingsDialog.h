// "Debug settings": the folders of the IDE and of the J-Link GDB server,
// with a browse button and an at-once verdict for each; OK stays disabled
// while a non-empty folder lacks its program. GUI thread only.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class SettingsDialog;
}

namespace Bench
{

class BuildDebugger;

class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    SettingsDialog(BuildDebugger* debugger, QWidget* parent = nullptr);
    ~SettingsDialog() override;

public slots:
    // Stores both fields as they stand.
    void accept() override;

private slots:
    void eclipseEditingFinished();
    void jlinkEditingFinished();
    void onBrowseEclipe();
    void onBrowseJlink();

private:
    void updateOkButton();

    BuildDebugger* _pDebugger; // not owned
    std::unique_ptr<Ui::SettingsDialog> _pUi;
    bool _bEclipseValid;
    bool _bJlinkValid;
};

} // namespace Bench
