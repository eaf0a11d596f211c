#include "Bench/SettingsDialog.h"

#include "Bench/BuildDebugger.h"
#include "Bench/DialogPresenter.h"
#include "ui_SettingsDialog.h"

#include <QFileInfo>
#include <QPushButton>

namespace Bench
{

namespace
{

const char* const sFound = "color:#4a9426";
const char* const sError = "color:#ed4848";
const char* const sNote = "color:#666666";

void showFeedback(QLabel* label, const QString& text, const char* style)
{
    label->setText(text);
    label->setStyleSheet(style);
}

// A folder chosen through the chooser, absolute; empty when cancelled.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    const QString chosen = DialogPresenter::getExistingDirectory(parent, caption, start);
    return chosen.isEmpty() ? chosen : QFileInfo(chosen).absoluteFilePath();
}

} // namespace

SettingsDialog::SettingsDialog(BuildDebugger* debugger, QWidget* parent)
    : QDialog(parent), _pDebugger(debugger), _pUi(new Ui::SettingsDialog), _bEclipseValid(false),
      _bJlinkValid(false)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pUi->setupUi(this);
    _pUi->browseEclipse->setProperty("QssSquareButton", "20");
    _pUi->browseJLink->setProperty("QssSquareButton", "20");
    _pUi->eclipse->setText(QString::fromStdString(_pDebugger->getEclipseLocation()));
    _pUi->jlink->setText(QString::fromStdString(_pDebugger->getJlinkLocation()));
    eclipseEditingFinished();
    jlinkEditingFinished();

    connect(_pUi->eclipse, &QLineEdit::editingFinished, this,
            &SettingsDialog::eclipseEditingFinished);
    connect(_pUi->jlink, &QLineEdit::editingFinished, this, &SettingsDialog::jlinkEditingFinished);
    connect(_pUi->browseEclipse, &QPushButton::clicked, this, &SettingsDialog::onBrowseEclipe);
    connect(_pUi->browseJLink, &QPushButton::clicked, this, &SettingsDialog::onBrowseJlink);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::eclipseEditingFinished()
{
    const std::string location = _pUi->eclipse->text().toStdString();
    _bEclipseValid = _pDebugger->checkEclipseLocation(location);
    if (_bEclipseValid)
        showFeedback(_pUi->eclipseFeedback, tr("Eclipse found"), sFound);
    else
        showFeedback(_pUi->eclipseFeedback,
                     tr("Error: <code>%1</code> not found at this location")
                         .arg(BuildDebugger::EclipseProgram),
                     sError);
    // The IDE is optional: an empty field keeps OK available.
    if (location.empty())
        _bEclipseValid = true;
    updateOkButton();
}

void SettingsDialog::jlinkEditingFinished()
{
    const std::string location = _pUi->jlink->text().toStdString();
    _bJlinkValid = _pDebugger->checkJLinkLocation(location);
    if (_bJlinkValid)
        showFeedback(_pUi->jlinkFeedback, tr("J-Link found"), sFound);
    else if (location.empty())
    {
        showFeedback(_pUi->jlinkFeedback, tr("J-Link is required only for KX51xx devices"), sNote);
        _bJlinkValid = true;
    }
    else
        showFeedback(_pUi->jlinkFeedback,
                     tr("Error: <code>%1</code> not found at this location")
                         .arg(BuildDebugger::JLinkProgram),
                     sError);
    updateOkButton();
}

void SettingsDialog::onBrowseEclipe()
{
    const QString chosen =
        chooseFolder(this, tr("Eclipse directory (%1)").arg(BuildDebugger::EclipseProgram),
                     _pUi->eclipse->text());
    if (chosen.isEmpty())
        return;
    _pUi->eclipse->setText(chosen);
    eclipseEditingFinished();
}

void SettingsDialog::onBrowseJlink()
{
    const QString chosen =
        chooseFolder(this, tr("JLinkGDBServerCL executable (%1)").arg(BuildDebugger::JLinkProgram),
                     _pUi->jlink->text());
    if (chosen.isEmpty())
        return;
    _pUi->jlink->setText(chosen);
    jlinkEditingFinished();
}

void SettingsDialog::accept()
{
    _pDebugger->setEclipseLocation(_pUi->eclipse->text().toStdString());
    _pDebugger->setJlinkLocation(_pUi->jlink->text().toStdString());
    QDialog::accept();
}

void SettingsDialog::updateOkButton()
{
    _pUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(_bEclipseValid && _bJlinkValid);
}

} // namespace Bench
