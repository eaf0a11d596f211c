// The rename dialog on a real block of the pin test plug-in; the user's
// answers come from the answering presenter.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ElementRename.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using ElementHelpers::showRenameDialog;
using Testing::AnsweringPresenter;
using Testing::PinTestProject;

class ElementRenameTest : public ::testing::Test
{
protected:
    PinTestProject project{"ElementRenameTest"};
    FilterElement* block = project.add(project.flow(), "Norm");
    AnsweringPresenter presenter;
};

TEST_F(ElementRenameTest, TheAnswerRenamesUnlessItChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(AnsweringPresenter&)> answer;
        bool renamed;
        QString nameAfter;
    } cases[] = {
        {"cancelled", [](AnsweringPresenter& p) { p.answerReject(); }, false, "Norm"},
        {"empty", [](AnsweringPresenter& p) { p.answerText(""); }, false, "Norm"},
        {"same name", [](AnsweringPresenter& p) { p.answerText("Norm"); }, false, "Norm"},
        {"new name", [](AnsweringPresenter& p) { p.answerText("Scale"); }, true, "Scale"},
    };
    for (const Case& k : cases)
    {
        block->setElementName("Norm");
        presenter.clear();
        k.answer(presenter);
        EXPECT_EQ(showRenameDialog(nullptr, block), k.renamed) << k.name;
        EXPECT_EQ(block->getElementName(), k.nameAfter) << k.name;
        ASSERT_EQ(presenter.presented().size(), 1u) << k.name;
        EXPECT_EQ(presenter.presented()[0].title, "Block renaming") << k.name;
        EXPECT_EQ(presenter.presented()[0].text, "Write the new name of block 'Norm'") << k.name;
    }
}

TEST_F(ElementRenameTest, ElementsThatCannotBeRenamedAskNothing)
{
    EXPECT_FALSE(showRenameDialog(nullptr, block->getInputPin("in")));
    EXPECT_FALSE(showRenameDialog(nullptr, nullptr));
    EXPECT_TRUE(presenter.presented().empty());
}

TEST_F(ElementRenameTest, ARefusedNameReachesTheCaller)
{
    presenter.answerText("a::b");
    EXPECT_THROW(showRenameDialog(nullptr, block), Poco::Exception);
    EXPECT_EQ(block->getElementName(), "Norm");
}

} // namespace
} // namespace Bench
