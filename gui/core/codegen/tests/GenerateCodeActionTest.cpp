// The main window's Generate code command on a custom sensor flow that can be
// generated: the folder it asks for, the files it leaves, the warnings box and
// the Console's line.
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/CodegenFlow.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/ParsingErrorDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include "WeftTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Bench
{
namespace
{

// The box's heading, then its rows.
QStringList shownTexts(QDialog& dialog)
{
    QStringList errors;
    if (auto* title = dialog.findChild<QLabel*>("labelTitle"))
        errors << title->text();
    if (auto* list = dialog.findChild<QListWidget*>())
    {
        // The rows are read through ErrorRole, the stored message, and not through the text the
        // list displays.
        for (int row = 0; row < list->count(); ++row)
            errors << list->item(row)->data(ParsingErrorDialog::ErrorRole).toString();
    }
    return errors;
}

// Runs the command with queued dialog answers. Cancelling the folder dialog must write nothing and
// show no warnings, even though that row's flow has an unused block.
TEST(GenerateCodeActionTest, FolderFilesAndWarnings)
{
    const struct
    {
        const char* name;
        bool folderChosen;
        bool unusedBlock; // a block whose result nobody uses: one warning
        bool written;
        QStringList warnings; // shown in the warnings box, below its heading; none: no box
    } cases[] = {
        {"no folder", false, true, false, {}},
        {"no warning", true, false, true, {}},
        {"a warning",
         true,
         true,
         true,
         {"About block 'U': Unused block 'Fusion.U' from data-flow"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::CodegenFlow f;
        FilterElement* z = f.add("Z", "Through");
        f.input("In", z, "in");
        f.output(z);
        // U takes a value from Z but nothing reads its output, which is what the warning reports.
        if (c.unusedBlock)
            Testing::CodegenFlow::link(z, "out", f.add("U", "Through"), "in");
        f.project.start();

        Testing::AnsweringPresenter presenter;
        QTemporaryDir folder;
        // The test never creates this subfolder, so finding fusion.inc in it shows that the
        // command made the folder as well.
        const QString out = folder.path() + "/out";
        if (c.folderChosen)
            presenter.answerFile(out);
        else
            presenter.answerReject();
        QStringList shown;
        // Queued second, after the folder's answer, so it serves the warnings box. In rows without
        // warnings it is left unused. The texts are copied while the dialog is open.
        presenter.answer(
            [&shown](QDialog& dialog)
            {
                shown = shownTexts(dialog);
                return int(QDialog::Accepted);
            });
        MainWindow window(f.project.project(), nullptr);
        window.setEditingElement(f.project.flow());
        // The command acts on the selected flow, so the selection must be in place before it is
        // triggered.
        window.getCurrentBuilderScene()->notifySelectionChanged({f.fusion}, true);
        // Started after the window is set up, so the lines counted below come from the command.
        WeftTest::LogCapture log;
        window.onActionGenerateCode();

        const std::string done = "Generated the C of custom sensor flow 'Fusion' in " +
                                 out.toStdString() + ": fusion.inc";
        const std::vector<std::string> lines = log.texts();
        // Counting, instead of just searching, also catches a line logged twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), done), c.written ? 1 : 0);

        const auto& presented = presenter.presented();
        ASSERT_GE(presented.size(), 1u);
        EXPECT_EQ(presented[0].title, "Select an output directory for generated source files");
        EXPECT_EQ(QFileInfo::exists(out + "/fusion.inc"), c.written);
        if (c.warnings.isEmpty())
        {
            // Only the folder dialog was shown.
            EXPECT_EQ(presented.size(), 1u);
            continue;
        }
        // The second entry is read next, so a missing box must stop the test here.
        ASSERT_EQ(presented.size(), 2u);
        EXPECT_EQ(presented[1].className, "Bench::ParsingErrorDialog");
        EXPECT_EQ(shown.join("\n").toStdString(),
                  ("Primitive generation code warnings\n" + c.warnings.join("\n")).toStdString());
    }
}

} // namespace
} // namespace Bench
