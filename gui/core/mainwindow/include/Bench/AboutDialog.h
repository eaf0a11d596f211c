// The "About" box: the product image above a list of version facts, each a
// bold name and its value. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QLabel;

namespace Bench
{

class BENCH_CORE_API AboutDialog : public QDialog
{
    Q_OBJECT

public:
    using InfoRow = std::pair<QString, QString>;

    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Appends a row; a visible dialog shows it at once.
    void addInfo(const QString& name, const QString& value);

    const std::vector<InfoRow>& getInfo() const { return _info; }

    // The rows for a product version (none when empty) and the version of the
    // engine library that is running.
    static std::vector<InfoRow> versionRows(const QString& productVersion,
                                            const QString& runningEngineVersion);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QLabel* _infoLabel;
    std::vector<InfoRow> _info;
};

} // namespace Bench
