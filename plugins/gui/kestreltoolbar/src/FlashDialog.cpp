#include "Bench/FlashDialog.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/DialogPresenter.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FlashThread.h"
#include "Bench/KestrelHelper.h"
#include "Bench/Project.h"
#include "ConsoleText.h"
#include "Hub/BlockDeviceBase.h"
#include "ui_FlashDialog.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace Bench
{

namespace
{

Hub::BlockDeviceBase& flashedDeviceOf(FilterElement* element)
{
    poco_check_ptr(element);
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(element));
    if (!device)
        throw Poco::IllegalStateException("No device block in " +
                                          element->getElementName().toStdString());
    return *device;
}

QString lastImage()
{
    return QSettings().value(FlashDialog::LastImageKey).toString();
}

// The image's folder lies exactly three levels below the SDK's.
bool isBelowSdk(const QString& image, const std::string& sdk)
{
    QDir folder = QFileInfo(image).absoluteDir();
    for (int level = 0; level < 3; ++level)
        if (!folder.cdUp())
            return false;
    return FlashDialog::isSamePath(folder.absolutePath(), QString::fromStdString(sdk));
}

} // namespace

const char* const FlashDialog::LastImageKey = "KestrelToolbar/LastImage";

FlashDialog::FlashDialog(BuildConfiguration* pConfig, FilterElement* pDeviceElement,
                         bool bAutoStart, QWidget* pParent)
    : QDialog(pParent), _pConfig(pConfig), _pUi(new Ui::FlashDialog),
      _pDeviceElement(pDeviceElement),
      _pFlashThread(new FlashThread(flashedDeviceOf(pDeviceElement), this))
{
    poco_check_ptr(pConfig);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pFlashThread->setObjectName("flashThread");
    _pUi->setupUi(this);
    _pUi->btnFwBrowse->setProperty("QssSquareButton", "16");
    _pUi->btnClose->setProperty("QssButtonRole", "CANCEL");
    _pUi->btnFlash->setProperty("QssButtonRole", "OK");
    connect(_pUi->btnClose, &QPushButton::clicked, this, &FlashDialog::reject);

    const BuildEnvironment& environment = *_pConfig->getEnvironment();
    // Only an image the last build made and ended well with: one a failed
    // build put back is not this project's current firmware.
    addFirmwareEntry(_pUi->lstFirmware,
                     QString::fromStdString(_pConfig->getCurrentBuildFirmwarePath()),
                     tr("current build"));
    addFirmwareEntry(_pUi->lstFirmware,
                     QString::fromStdString(environment.getDefaultFirmwarePath()),
                     tr("default image"));
    const QString previous = lastImage();
    if (!previous.isEmpty())
    {
        const QString path = QFileInfo(previous).absoluteFilePath();
        if (QFile::exists(path) && isBelowSdk(path, environment.getSdkPath()))
            addFirmwareEntry(_pUi->lstFirmware, path, tr("previous image"));
    }

    _pUi->lblStatus->hide();
    _pUi->btnClose->hide();
    if (bAutoStart)
    {
        _pUi->lstFirmware->setCurrentIndex(0);
        _pUi->btnFlash->click();
    }
}

FlashDialog::~FlashDialog()
{
    // Waits for a flash in progress: it is never cut short.
    delete _pFlashThread;
}

int FlashDialog::addFirmwareEntry(QComboBox* list, const QString& path, const QString& label)
{
    if (path.isEmpty() || !QFile::exists(path))
        return -1;
    for (int i = 0; i < list->count(); ++i)
        if (isSamePath(list->itemData(i).toString(), path))
            return i;
    QString text = QFileInfo(path).fileName();
    if (!label.isEmpty())
        text += " (" + label + ")";
    list->addItem(text, path);
    const int index = list->count() - 1;
    list->setItemData(index, path, Qt::ToolTipRole);
    return index;
}

bool FlashDialog::isSamePath(const QString& first, const QString& second)
{
    const auto normalized = [](const QString& path)
    { return Poco::Path::forDirectory(path.toStdString()).absolute().toString(); };
    return normalized(first) == normalized(second);
}

bool FlashDialog::isFlashing() const
{
    return _pFlashThread->isRunning();
}

void FlashDialog::reject()
{
    if (isFlashing())
        return;
    QDialog::reject();
}

void FlashDialog::closeEvent(QCloseEvent* event)
{
    if (isFlashing())
        event->ignore();
    else
        event->accept();
}

void FlashDialog::setInputsEnabled(bool enabled)
{
    for (QWidget* input :
         std::initializer_list<QWidget*>{_pUi->flashGroup, _pUi->btnFwBrowse, _pUi->lstFirmware,
                                         _pUi->btnClose, _pUi->btnFlash})
        input->setEnabled(enabled);
}

void FlashDialog::on_flashThread_taskFailed(const QString& sReason)
{
    appendConsoleLine(_pUi->txtConsole, sReason);
    appendConsoleLine(_pUi->txtConsole, tr("Flash failed"));
    _pUi->lblStatus->setStyleSheet("color:#ed4848;");
    _pUi->lblStatus->setText(tr("Failure"));
    _pUi->progress->stopAnimation();
    setInputsEnabled(true);
    _pUi->btnFlash->show();
    _pUi->btnClose->hide();
}

void FlashDialog::on_flashThread_taskFinished()
{
    appendConsoleLine(_pUi->txtConsole, tr("Flash successful"));
    _pUi->lblStatus->setStyleSheet("color:#4a9426;");
    _pUi->lblStatus->setText(tr("Success"));
    _pUi->progress->stopAnimation();
    setInputsEnabled(true);
    _pUi->btnFlash->hide();
    _pUi->btnClose->show();
    // The new firmware runs at once: every flow starts.
    for (FilterManagerElement* flow : Project::instance().getFilterManagers())
        flow->start();
}

void FlashDialog::on_lstFirmware_currentIndexChanged(int)
{
    _pUi->btnClose->hide();
    _pUi->btnFlash->show();
    _pUi->lblStatus->hide();
}

void FlashDialog::on_btnFwBrowse_clicked()
{
    const BuildEnvironment& environment = *_pConfig->getEnvironment();
    const QString filter = tr("%1 image (*.%2)")
                               .arg(QString::fromStdString(environment.getDeviceType()).toUpper(),
                                    QString::fromStdString(environment.getFirmwareExtension()));
    const QString chosen = DialogPresenter::getOpenFileName(
        this, tr("Opening existing flash image"), lastImage(), filter);
    if (chosen.isEmpty())
        return;
    _pUi->lstFirmware->setCurrentIndex(addFirmwareEntry(_pUi->lstFirmware, chosen, QString()));
}

void FlashDialog::on_btnFlash_clicked()
{
    const QString path = _pUi->lstFirmware->currentData().toString();
    if (path.isEmpty())
    {
        // Without an image the device would only be disconnected and
        // connected again with the image it had: nothing is touched.
        _pUi->flashGroup->setEnabled(true);
        appendConsoleLine(_pUi->txtConsole,
                          tr("No firmware image chosen: build the firmware first, or choose an "
                             "image with \"...\". Nothing was flashed."));
        _pUi->lblStatus->setStyleSheet("color:#ed4848;");
        _pUi->lblStatus->setText(tr("No image"));
        _pUi->lblStatus->show();
        return;
    }
    QSettings().setValue(LastImageKey, path);
    _pUi->progress->startAnimation();
    setInputsEnabled(false);
    _pUi->lblStatus->setStyleSheet("color:black;");
    _pUi->lblStatus->setText(tr("Flashing"));
    _pUi->lblStatus->show();
    appendConsoleLine(_pUi->txtConsole, tr("Flash started..."));
    appendConsoleLine(_pUi->txtConsole, tr("Flashing firmware from %1...").arg(path));
    try
    {
        KestrelHelper::updateFlashImage(_pDeviceElement, *_pConfig->getEnvironment(),
                                        path.toStdString());
    }
    catch (const Poco::Exception& e)
    {
        // A bare variable name says too little: the exception's name goes with it.
        on_flashThread_taskFailed(QString::fromStdString(e.displayText()));
        return;
    }
    catch (const std::exception& e)
    {
        on_flashThread_taskFailed(QString::fromStdString(e.what()));
        return;
    }
    _pFlashThread->startFlash();
}

} // namespace Bench
