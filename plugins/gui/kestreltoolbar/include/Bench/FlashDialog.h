// "Flash": puts a firmware image on the project's device. Offers the last
// build's image, the SDK's default and the one flashed last time (or any
// file), points the device block at the chosen one and connects it on a
// flash thread, showing the outcome. With automatic start the first image
// is flashed at once. The dialog cannot be closed while a flash runs.
// GUI thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;

namespace Ui
{
class FlashDialog;
}

namespace Bench
{

class BuildConfiguration;
class FilterElement;
class FlashThread;

class FlashDialog : public QDialog
{
    Q_OBJECT

public:
    static const char* const LastImageKey;

    // The element must hold a device block.
    FlashDialog(BuildConfiguration* pConfig, FilterElement* pDeviceElement, bool bAutoStart,
                QWidget* pParent = nullptr);
    ~FlashDialog() override;

    FlashThread* getFlashThread() const { return _pFlashThread; }

    // The index of the entry that stands for path, added unless listed
    // already; -1 for an empty or missing file.
    static int addFirmwareEntry(QComboBox* list, const QString& path, const QString& label);
    // Both absolute and taken as folders, compared as native texts.
    static bool isSamePath(const QString& first, const QString& second);

public slots:
    // Ignored while flashing, so Escape cannot leave a flash half done.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_flashThread_taskFailed(const QString& sReason);
    void on_flashThread_taskFinished();
    void on_lstFirmware_currentIndexChanged(int index);
    void on_btnFwBrowse_clicked();
    void on_btnFlash_clicked();

private:
    void setInputsEnabled(bool enabled);
    bool isFlashing() const;

    BuildConfiguration* _pConfig; // not owned
    std::unique_ptr<Ui::FlashDialog> _pUi;
    FilterElement* _pDeviceElement; // not owned
    FlashThread* _pFlashThread;     // a child
};

} // namespace Bench
