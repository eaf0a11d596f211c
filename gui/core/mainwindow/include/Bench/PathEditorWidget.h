// Edits a folder path: a line edit and a "..." button that browses for an
// existing folder. Its user property "path" makes it an item editor for
// string values. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace Bench
{

class BENCH_CORE_API PathEditorWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString path READ getPath WRITE setPath USER true)

public:
    explicit PathEditorWidget(QWidget* parent = nullptr);
    ~PathEditorWidget() override;

    // The cleaned absolute form of the text.
    QString getPath() const;
    void setPath(const QString& path);

public slots:
    void onBrowse();

private:
    QLineEdit* _edit;
    QPushButton* _browse;
};

} // namespace Bench
