// "Build and flash": runs one firmware build on a build thread and shows
// its log, ending in a green "Success" or a red "Failure". Flash (result
// 1) and Config (result 2) tell the caller what comes next. The build
// starts when the dialog is first shown (or startBuild is called), so a
// caller's connections to the thread miss nothing; the dialog cannot be
// closed while it runs. GUI thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui
{
class BuildDialog;
}

namespace Bench
{

class BuildConfiguration;
class BuildThread;

class BuildDialog : public QDialog
{
    Q_OBJECT

public:
    BuildDialog(BuildConfiguration* pConfig, QWidget* pParent = nullptr);
    // Waits for a running build to end.
    ~BuildDialog() override;

    // For callers that connect its other signals (fileGenerated).
    BuildThread* getBuildThread() const { return _pBuildThread; }
    // Starts the build once; later calls do nothing.
    void startBuild();

public slots:
    // Ignored while the build runs, so Escape cannot leave it behind.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_buildThread_taskLog(QString log);
    void on_buildThread_taskFinished();
    void on_buildThread_taskFailed(QString sReason);
    void on_btnFlash_clicked();
    void on_btnConfig_clicked();

private:
    BuildConfiguration* _pConfig; // not owned
    std::unique_ptr<Ui::BuildDialog> _pUi;
    BuildThread* _pBuildThread; // a child
    bool _started = false;
};

} // namespace Bench
