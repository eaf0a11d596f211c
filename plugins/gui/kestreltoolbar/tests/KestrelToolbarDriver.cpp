// The desktop application as a user starts it, with the firmware tool bar
// on a row of its own and its SDK selector shown, and an observer that tells the end-to-end test
// what the tool bar shows and where to point: "toolbar <device>|<port>|<sdk>" at each change of the
// three buttons, "select <x> <y>" for the block named KXTEST once the project is shown, "edit <x>
// <y>" for its "DeviceSdkName" field in the property dock once the dock shows it, "status <dialog>
// <text>" and "flash <dialog> <x> <y>" for the status and the usable Flash button of a build or
// flash dialog, "candidates <names>" for the custom-sensor candidates of a
// build configuration dialog, and "group <x> <y>" for the custom sensor flow
// named Custom once a build configuration dialog has been shown,
// "groups <count>" as it comes and goes, and "trust <x> <y>" for the "Trust
// and run" button of the trust question. Screen pixels; a
// real pointer and keyboard do the rest. Usage:
// BenchKestrelToolbarDriver <the application's arguments...>
#include "Bench/ApplicationLauncher.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LauncherMain.h"
#include "Bench/MainWindow.h"
#include "Bench/ParsingErrorDialog.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/ScreenProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <map>
#include <string>

namespace
{

const char* const DeviceBlock = "KXTEST";
const char* const CustomFlow = "Custom";
const char* const SdkProperty = "DeviceSdkName";

Bench::FilterElement* deviceBlock()
{
    for (Bench::FilterManagerElement* flow : Bench::Project::instance().getFilterManagers())
        if (Bench::FilterElement* block = flow->findFilter(DeviceBlock))
            return block;
    return nullptr;
}

Bench::FilterGroupElement* customFlow()
{
    for (Bench::FilterManagerElement* flow : Bench::Project::instance().getFilterManagers())
        if (Bench::FilterGroupElement* group = flow->findGroup(CustomFlow))
            return group;
    return nullptr;
}

QWidget* sdkField(Bench::MainWindow& window)
{
    QWidget* editor = Bench::Testing::propertyDockEditor(window, SdkProperty);
    if (!editor)
        return nullptr;
    auto* line = qobject_cast<QLineEdit*>(editor);
    return line ? line : editor->findChild<QLineEdit*>();
}

QString buttonText(QToolBar* bar, const char* name)
{
    auto* button = bar->findChild<QToolButton*>(name);
    return button ? button->text() : QString("-");
}

using Bench::Testing::tell;

int observe(const QStringList& arguments)
{
    QSettings().setValue("KestrelToolbar/ShowSdkMenu", true);
    int step = 0;
    bool broken = false;
    int settling = 25; // polls after the window shows: its layout moves the view meanwhile
    std::map<std::string, QString> told; // the last text of each changing report
    const auto report = [&told](const std::string& key, const QString& text)
    {
        if (told.count(key) && told[key] == text)
            return;
        told[key] = text;
        std::printf("%s %s\n", key.c_str(), qUtf8Printable(text));
        std::fflush(stdout);
    };
    bool menuTold = false;
    bool configSeen = false; // a build configuration dialog was shown
    QTimer poll;
    QObject::connect(
        &poll, &QTimer::timeout,
        [&]
        {
            Bench::MainWindow* window = Bench::MainWindow::instancePtr();
            if (!window)
                return;
            // The device tool bar on a row of its own before the window shows,
            // as a user would drag it there, so that it shows all its buttons.
            auto* device = window->findChild<QToolBar*>("KestrelToolbar");
            if (device && !broken)
            {
                window->insertToolBarBreak(device);
                broken = true;
            }
            if (!window->isVisible() || settling-- > 0)
                return;
            if (auto* bar = window->findChild<QToolBar*>("KestrelToolbar"))
            {
                report("toolbar", buttonText(bar, "DeviceType") + "|" +
                                      buttonText(bar, "SerialPort") + "|" +
                                      buttonText(bar, "SdkSelector"));
                auto* type = bar->findChild<QToolButton*>("DeviceType");
                if (type && !told.count("devicetype"))
                {
                    told["devicetype"] = "";
                    tell("devicetype", type->mapToGlobal(type->rect().center()));
                }
                QMenu* menu = type ? type->menu() : nullptr;
                if (menu && menu->isVisible() && !menuTold)
                {
                    for (QAction* entry : menu->actions())
                    {
                        const QPoint at = menu->mapToGlobal(menu->actionGeometry(entry).center());
                        std::printf("entry %s %d %d\n", qUtf8Printable(entry->text()), at.x(),
                                    at.y());
                    }
                    std::fflush(stdout);
                }
                menuTold = menu && menu->isVisible();
            }
            report("title", window->windowTitle());
            QWidget* modal = QApplication::activeModalWidget();
            report("modal",
                   modal ? QString(modal->metaObject()->className()) + "|" + modal->windowTitle()
                         : QString("-"));
            // The status of a build or flash dialog, and its Flash button once usable.
            if (auto* status = modal ? modal->findChild<QLabel*>("lblStatus") : nullptr)
                report(std::string("status ") + modal->metaObject()->className(),
                       status->isVisible() ? status->text() : QString("-"));
            if (auto* flash = modal ? modal->findChild<QPushButton*>("btnFlash") : nullptr)
                if (flash->isVisible() && flash->isEnabled())
                {
                    const QPoint at = flash->mapToGlobal(flash->rect().center());
                    report(std::string("flash ") + modal->metaObject()->className(),
                           QString("%1 %2").arg(at.x()).arg(at.y()));
                }
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                if (QAbstractButton* trust = box->button(QMessageBox::Yes))
                    if (box->windowTitle() == "Project trust" && trust->isVisible())
                    {
                        const QPoint at = trust->mapToGlobal(trust->rect().center());
                        report("trust", QString("%1 %2").arg(at.x()).arg(at.y()));
                    }
            if (auto* candidates = modal ? modal->findChild<QComboBox*>("cbImpl0") : nullptr)
            {
                QStringList names;
                for (int i = 0; i < candidates->count(); ++i)
                    names.append(candidates->itemText(i));
                report("candidates", names.join(","));
                configSeen = true;
            }
            else
                told.erase("candidates"); // each dialog tells its own
            Bench::FilterGroupElement* group = customFlow();
            report("groups", group ? "1" : "0");
            // Once the configuration was seen, centred: the window has its layout by then.
            if (group && !modal && configSeen && !told.count("group"))
                if (const std::optional<QPoint> at =
                        Bench::Testing::blockOnScreen(*window, group, true))
                {
                    told["group"] = "";
                    tell("group", *at);
                }
            if (auto* errors = qobject_cast<Bench::ParsingErrorDialog*>(modal))
                if (!told.count("errors"))
                {
                    told["errors"] = "";
                    auto* list = errors->findChild<QListWidget*>();
                    for (int row = 0; list && row < list->count(); ++row)
                        report("error", list->item(row)->text());
                }
            if (Bench::FilterElement* device = deviceBlock())
                if (Bench::PropertyElement* connected = device->tryGetProperty("Connected"))
                    report("connected", QString::fromStdString(connected->get()));
            Bench::FilterElement* block = deviceBlock();
            if (!block)
                return;
            if (step == 0)
            {
                const std::optional<QPoint> at =
                    Bench::Testing::blockOnScreen(*window, block, true);
                if (!at)
                    return;
                tell("select", *at);
                step = 1;
            }
            else if (step == 1)
            {
                if (QWidget* field = sdkField(*window))
                {
                    tell("edit", field->mapToGlobal(field->rect().center()));
                    step = 2;
                }
            }
        });
    poll.start(20);
    return Bench::Launcher::runApplication(arguments);
}

} // namespace

int main(int argc, char** argv)
{
    return Bench::Launcher::runMain(argc, argv, true, &Bench::Launcher::setApplicationIdentity,
                                    &observe, Bench::Launcher::ApplicationUsage);
}
