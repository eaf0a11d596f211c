// Asks for one SDK's name and folder, to add it or to edit it; refuses
// reserved names and names (or variable names) already in the working copy.
#pragma once

#include "Bench/SdkMap.h"

#include <QDialog>

#include <memory>

namespace Ui
{
class SdkManagerAddDialog;
}

namespace Bench
{

class SdkManagerAddDialog : public QDialog
{
    Q_OBJECT

public:
    // An entry with a name opens the dialog in edit mode.
    SdkManagerAddDialog(const SdkMap* sdks, QWidget* parent = nullptr,
                        const SdkEntry& entry = SdkEntry());
    ~SdkManagerAddDialog() override;

    // The result once accepted.
    const SdkEntry& getEntry() const { return _entry; }

public slots:
    void accept() override;

private slots:
    void onBrowseSdkLocation();

private:
    // The refusal text for name, or empty when it may be used.
    QString checkName(const std::string& name) const;

    const SdkMap* _sdks;
    SdkEntry _entry;
    bool _editMode;
    std::unique_ptr<Ui::SdkManagerAddDialog> _pUi;
};

} // namespace Bench
