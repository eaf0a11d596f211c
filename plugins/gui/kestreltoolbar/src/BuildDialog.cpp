#include "Bench/BuildDialog.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildThread.h"
#include "ConsoleText.h"
#include "ui_BuildDialog.h"

#include <Poco/Bugcheck.h>

#include <QCloseEvent>

namespace Bench
{

namespace
{

const char* const sBuildSucceeded = "#4a9426";
const char* const sBuildFailed = "#ed4848";
const char* const sSeparator = "--------------------------";

} // namespace

BuildDialog::BuildDialog(BuildConfiguration* pConfig, QWidget* pParent)
    : QDialog(pParent), _pConfig(pConfig), _pUi(new Ui::BuildDialog),
      _pBuildThread(new BuildThread(pConfig, this))
{
    poco_check_ptr(pConfig);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pBuildThread->setObjectName("buildThread");
    _pUi->setupUi(this);
    _pUi->btnFlash->setProperty("QssButtonRole", "OK");
    _pUi->btnConfig->setProperty("QssButtonRole", "DLG");
    _pUi->fwNameEdit->setText(QString::fromStdString(_pConfig->getFirmwareName()));
    _pUi->btnFlash->setEnabled(false);
    _pUi->btnConfig->setEnabled(false);
}

BuildDialog::~BuildDialog()
{
    // Waits for a running build before the form goes.
    delete _pBuildThread;
}

void BuildDialog::startBuild()
{
    if (_started)
        return;
    _started = true;
    _pUi->btnFlash->setEnabled(false);
    _pUi->btnConfig->setEnabled(false);
    appendConsoleLine(_pUi->txtConsole, tr("Build started..."));
    _pUi->progress->startAnimation();
    _pBuildThread->start(QThread::InheritPriority);
}

void BuildDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startBuild();
}

void BuildDialog::reject()
{
    if (_pBuildThread->isRunning())
        return;
    QDialog::reject();
}

void BuildDialog::closeEvent(QCloseEvent* event)
{
    if (_pBuildThread->isRunning())
        event->ignore();
    else
        event->accept();
}

void BuildDialog::on_buildThread_taskLog(QString log)
{
    appendConsoleLine(_pUi->txtConsole, log);
}

void BuildDialog::on_buildThread_taskFinished()
{
    appendConsoleLine(_pUi->txtConsole, sSeparator);
    appendConsoleLine(_pUi->txtConsole, tr("Build successful"), QColor(sBuildSucceeded));
    _pUi->progress->stopAnimation();
    _pUi->lblStatus->setStyleSheet(QString("color:") + sBuildSucceeded);
    _pUi->lblStatus->setText(tr("Success"));
    _pUi->btnFlash->setEnabled(true);
    _pUi->btnConfig->setEnabled(true);
}

void BuildDialog::on_buildThread_taskFailed(QString sReason)
{
    appendConsoleLine(_pUi->txtConsole, sSeparator);
    appendConsoleLine(_pUi->txtConsole, sReason);
    appendConsoleLine(_pUi->txtConsole, tr("Build failed"), QColor(sBuildFailed));
    _pUi->progress->stopAnimation();
    _pUi->lblStatus->setStyleSheet(QString("color:") + sBuildFailed);
    _pUi->lblStatus->setText(tr("Failure"));
    _pUi->btnConfig->setEnabled(true);
}

void BuildDialog::on_btnFlash_clicked()
{
    done(1);
}

void BuildDialog::on_btnConfig_clicked()
{
    done(2);
}

} // namespace Bench
