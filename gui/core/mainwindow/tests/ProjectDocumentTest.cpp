// The question before unsaved changes are dropped and the name a project is
// saved under.
#include "Bench/ProjectDocument.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

TEST(ProjectDocumentTest, SaveAsAppendsTheProjectSuffixUnlessExact)
{
    const std::pair<QString, QString> cases[] = {
        {"/p/name.flow", "/p/name.flow"},        {"/p/name.FLOW", "/p/name.FLOW.flow"},
        {"/p/name.txt", "/p/name.txt.flow"},     {"/p/name", "/p/name.flow"},
        {"/p/a.flow.bak", "/p/a.flow.bak.flow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectDocument::withProjectSuffix(c.first), c.second) << c.first.toStdString();
}

TEST(ProjectDocumentTest, TheQuestionShowsTheNameAsText)
{
    QWidget window;
    Testing::AnsweringPresenter presenter;
    presenter.answerButton(QMessageBox::No);
    EXPECT_EQ(ProjectDocument::askSaveChanges(&window, "a<b>&c"), QMessageBox::No);
    EXPECT_EQ(ProjectDocument::askSaveChanges(&window, ""), QMessageBox::Cancel)
        << "closing the box cancels";

    ASSERT_EQ(presenter.presented().size(), 2u);
    const Testing::PresentedDialog& box = presenter.presented()[0];
    EXPECT_EQ(box.title, "Save project");
    EXPECT_EQ(box.text, "<html>The project <i>a&lt;b&gt;&amp;c</i> has been modified.<br/>Do "
                        "you want save these changes?");
    QStringList buttons = box.buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&No", "&Yes", "Cancel"}));
    EXPECT_EQ(box.parent, &window);
    EXPECT_TRUE(presenter.presented()[1].text.contains("<i>New project</i>"));
}

} // namespace
} // namespace Bench
