// "Device information": the device name its firmware generator reports and
// the firmware version read from the chip, in bold, with a Close button.
#pragma once

#include <QDialog>

namespace Bench
{

class InfoDialogForm;

class InfoDialog : public QDialog
{
public:
    InfoDialog(const QString& device, const QString& firmware, QWidget* parent = nullptr);
    ~InfoDialog() override;

private:
    InfoDialogForm* _pUi; // the generated form; owned
};

} // namespace Bench
