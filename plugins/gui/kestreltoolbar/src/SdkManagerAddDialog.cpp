#include "Bench/SdkManagerAddDialog.h"

#include "Bench/DialogPresenter.h"
#include "ui_SdkManagerAddDialog.h"

#include "Hub/SdkEnvironment.h"
#include "Util/System/ExceptionText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Bench
{

namespace
{

// The form's translation context, so one translation covers form and code.
QString addFormText(const char* source)
{
    return QCoreApplication::translate("SdkManagerAddDialog", source);
}

} // namespace

SdkManagerAddDialog::SdkManagerAddDialog(const SdkMap* sdks, QWidget* parent, const SdkEntry& entry)
    : QDialog(parent), _sdks(sdks), _entry(entry), _editMode(!entry.sdkName.empty()),
      _pUi(new Ui::SdkManagerAddDialog)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pUi->setupUi(this);
    if (_editMode)
    {
        setWindowTitle(addFormText("Edit SDK"));
        _pUi->inputSdkName->setText(QString::fromStdString(entry.sdkName));
        _pUi->inputSdkLocation->setText(QString::fromStdString(entry.sdkLocation));
    }
    connect(_pUi->btnSdkLocationBrowse, &QPushButton::clicked, this,
            &SdkManagerAddDialog::onBrowseSdkLocation);
}

SdkManagerAddDialog::~SdkManagerAddDialog() = default;

QString SdkManagerAddDialog::checkName(const std::string& name) const
{
    const QString lower = QString::fromStdString(name).toLower();
    if (name.empty() || lower.startsWith("vlt"))
        return addFormText("Invalid SDK name.");
    // Two names with one variable name ("Sdk" and "sdk") would publish one
    // variable, and removing either would unset the other's.
    const std::string variable = Hub::makeSdkPathVariableName(name);
    for (const auto& [other, entry] : *_sdks)
    {
        if (_editMode && other == _entry.sdkName)
            continue;
        if (other == name || Hub::makeSdkPathVariableName(other) == variable)
            return addFormText("This SDK name already exists.");
    }
    return QString();
}

void SdkManagerAddDialog::accept()
{
    try
    {
        const std::string name = _pUi->inputSdkName->text().trimmed().toStdString();
        const std::string location = _pUi->inputSdkLocation->text().trimmed().toStdString();
        const QString refusal = checkName(name);
        if (!refusal.isEmpty())
        {
            DialogPresenter::warning(this, addFormText("Error"), refusal);
            return;
        }
        _entry = SdkEntry{name, location, true, 0, false};
        QDialog::accept();
    }
    catch (...)
    {
        DialogPresenter::warning(
            this, addFormText("Error"),
            QString::fromStdString(Util::System::describeException(std::current_exception())));
    }
}

void SdkManagerAddDialog::onBrowseSdkLocation()
{
    const QString chosen = DialogPresenter::getExistingDirectory(this, addFormText("SDK Directory"),
                                                                 _pUi->inputSdkLocation->text())
                               .trimmed();
    if (!chosen.isEmpty())
        _pUi->inputSdkLocation->setText(QFileInfo(chosen).absoluteFilePath());
}

} // namespace Bench
