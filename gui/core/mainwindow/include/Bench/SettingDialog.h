// The modal "Settings" dialog: the project's plug-ins with their loading and
// the folders searched for them, and the user's preferences. Folder changes
// re-synchronise the project's plug-ins at once; OK stores the folder list
// and the preferences, Cancel synchronises back to the stored folders.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QItemEditorFactory;
class QListWidgetItem;

namespace Bench
{

class CustomModel;
class PluginElement;
class Settings;
struct SettingDialogForm;

class BENCH_CORE_API SettingDialog : public QDialog
{
    Q_OBJECT

public:
    // The kinds of entries of the folder list, as item types, in list order.
    enum DirectoryType
    {
        ApplicationDirectory = 1000,
        ForcedDirectory = 1001,
        UserDirectory = 1002,
        ProjectDirectory = 1003
    };

    SettingDialog(Settings* settings, QWidget* parent = nullptr);
    ~SettingDialog() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Refreshes the plug-ins first.
    int exec() override;
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_btnAddPluginFolder_clicked();
    void on_btnRemovePluginFolder_clicked();
    void on_btnUpPluginFolder_clicked();
    void on_btnDownPluginFolder_clicked();
    void on_btnSynchronize_clicked();
    void on_lstPluginDirs_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void on_lstPluginDirs_itemChanged(QListWidgetItem* item);
    void on_lblLoadUnloadAll_linkActivated(const QString& link);
    void onResetClicked();

private:
    void addDirectoryEntry(DirectoryType type, const QString& path);
    void loadFromSettings();
    // The user folders in list order, each once; ends an edit in progress.
    QStringList currentPluginDirectories();
    void moveCurrentEntry(int offset);
    // Skips the plug-ins already in that state; failures are shown together.
    void loadOrUnload(const QList<PluginElement*>& plugins, bool load);
    // Runs a synchronisation, reporting a failure under the text.
    void synchronize(const QString& failureText, const QStringList* directories);

    Settings* _settings; // not owned
    bool _updating = false;
    std::unique_ptr<SettingDialogForm> _ui;
    std::unique_ptr<CustomModel> _model;
    std::unique_ptr<QItemEditorFactory> _editorFactory;
};

} // namespace Bench
