// What the settings dialog's tests share: a project and settings in a store
// of their own, a presenter answering the dialogs, plug-in folders in a
// temporary folder filled with copies of the test plug-ins, and readers of
// the folder list. The test programs run from a folder of their own, so the
// application folder holds no plug-in.
#pragma once

#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/SettingDialog.h"
#include "Bench/Settings.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

// The test plug-ins, as built for the element model's tests.
inline QString pinTestPlugin()
{
    return PIN_TEST_FOLDER "/WeftPluginPinTest-1.0.0.so";
}
inline QString checkBlocksPlugin()
{
    return BENCH_PLUGIN_FIXTURES "/full/WeftPluginCheckBlocks-1.0.0.so";
}
inline QString checkPanelsPlugin()
{
    return BENCH_PLUGIN_FIXTURES "/good/BenchPluginCheckPanels-1.0.0.so";
}

class SettingDialogFixture : public ::testing::Test
{
protected:
    // <root>/<name>, made when missing, with copies of the files.
    QString folder(const QString& name, const QStringList& copies = {}) const
    {
        QDir(_root.path()).mkpath(name);
        const QString path = _root.filePath(name);
        for (const QString& file : copies)
            EXPECT_TRUE(QFile::copy(file, path + "/" + QFileInfo(file).fileName()))
                << file.toStdString();
        return path;
    }

    SettingDialog& dialog()
    {
        if (!_dialog)
            _dialog = std::make_unique<SettingDialog>(&Settings::instance(), nullptr);
        return *_dialog;
    }

    QListWidget& list() { return *dialog().findChild<QListWidget*>("lstPluginDirs"); }

    // "<type> <text>" per entry, in list order.
    std::vector<std::string> entries()
    {
        std::vector<std::string> rows;
        for (int row = 0; row < list().count(); ++row)
            rows.push_back(std::to_string(list().item(row)->type()) + " " +
                           list().item(row)->text().toStdString());
        return rows;
    }

    // "<name>-<version> loaded|unloaded" per plug-in element, in project order.
    std::vector<std::string> plugins() const
    {
        std::vector<std::string> rows;
        for (const PluginElement* plugin : project->getPlugins())
            rows.push_back(plugin->getDisplayName().toStdString() +
                           (plugin->isLoaded() ? " loaded" : " unloaded"));
        return rows;
    }

    QTemporaryDir _root;
    TestProject project{"SettingDialogTest"};
    AnsweringPresenter presenter;

private:
    std::unique_ptr<SettingDialog> _dialog;
};

} // namespace Testing
} // namespace Bench
