#include "Bench/DebugDialog.h"

#include "Bench/DebugThread.h"
#include "Bench/DialogPresenter.h"
#include "ui_DebugDialog.h"

#include <QKeyEvent>

namespace Bench
{

DebugDialog::DebugDialog(BuildConfiguration* pConfig, BuildDebugger* pDebugger, QWidget* pParent,
                         int importTimeoutMs)
    : QDialog(pParent), _pUi(new Ui::DebugDialog),
      _pDebugThread(new DebugThread(pConfig, pDebugger, this, importTimeoutMs))
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pDebugThread->setObjectName("debugThread");
    _pUi->setupUi(this);
    _pDebugThread->start(QThread::InheritPriority);
}

DebugDialog::~DebugDialog()
{
    // A request still waiting on a tool after a second ends on its own,
    // on the copies it made.
    _pDebugThread->release(1000);
}

void DebugDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && _pDebugThread->isRunning())
    {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DebugDialog::on_debugThread_taskFinished()
{
    accept();
}

void DebugDialog::on_debugThread_taskFailed(const QString& sReason)
{
    // The reason holds paths and tool output: shown as plain text.
    DialogPresenter::showPlainMessage(QMessageBox::Warning, this, tr("Debugging error"), sReason,
                                      QMessageBox::Ok);
    reject();
}

} // namespace Bench
