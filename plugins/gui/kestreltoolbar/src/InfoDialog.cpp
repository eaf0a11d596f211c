#include "Bench/InfoDialog.h"

#include "ui_InfoDialog.h"

namespace Bench
{

// The form's own class lives in Bench::Ui, which the other forms' code
// must not see.
class InfoDialogForm : public Ui::InfoDialog
{
};

InfoDialog::InfoDialog(const QString& device, const QString& firmware, QWidget* parent)
    : QDialog(parent), _pUi(new InfoDialogForm)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pUi->setupUi(this);
    _pUi->btnClose->setProperty("QssButtonRole", "DLG");
    _pUi->lblDeviceType->setText(QString("<b>%1</b>").arg(device));
    _pUi->lblFwVersion->setText(QString("<b>%1</b>").arg(firmware));
}

InfoDialog::~InfoDialog()
{
    delete _pUi;
}

} // namespace Bench
