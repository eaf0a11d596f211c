// "Launching Eclipse...": a small busy window that runs one debug request
// on a debug thread and closes itself when it ends: accepted on success,
// rejected after a warning on failure. Escape is ignored while the request
// runs; the close button still closes, leaving a slow request to end on
// its own. GUI thread only.
#pragma once

#include "Bench/DebugThread.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui
{
class DebugDialog;
}

namespace Bench
{

class BuildConfiguration;
class BuildDebugger;

class DebugDialog : public QDialog
{
    Q_OBJECT

public:
    // Starts the request.
    DebugDialog(BuildConfiguration* pConfig, BuildDebugger* pDebugger, QWidget* pParent = nullptr,
                int importTimeoutMs = DebugThread::DefaultImportTimeoutMs);
    ~DebugDialog() override;

    DebugThread* getDebugThread() const { return _pDebugThread; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_debugThread_taskFinished();
    void on_debugThread_taskFailed(const QString& sReason);

private:
    std::unique_ptr<Ui::DebugDialog> _pUi;
    DebugThread* _pDebugThread; // a child until released by the destructor
};

} // namespace Bench
