// The slide show's help window: the exact page, plain texts kept plain,
// scrolling only while shown, the PDF export and the remembered size.
#include "Bench/SlideHelpDialog.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/Testing/UrlRecorder.h"
#include "QuillbenchVersion.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

// Runs a SlideHelpDialog against a test project and checks the HTML it builds, how it scrolls and
// refreshes, what its export button writes and the size it keeps. The fixture fills the project's
// properties before each test body, so footer() can state the fixed end of the page and a test
// sets only what it varies. File URLs that the dialog opens land in a recorder, which stands in as
// Qt's handler for that scheme while the fixture lives. The dialog is not handed the project, so a
// property must be set before the page is built or shown again.
class SlideHelpDialogTest : public ::testing::Test
{
protected:
    SlideHelpDialogTest()
    {
        project->setProperty("Author", "Ada");
        project->setProperty("Version", "1.2.0");
        project->setProperty("Copyright", "Copyright Tests");
        // A fixed date keeps the footer predictable: 5 March 2026 appears there as 05.03.2026.
        project->updateSaveDate(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        // Qt calls the receiver's slot by its name, so an exported file is recorded here instead
        // of being started in a desktop program.
        QDesktopServices::setUrlHandler("file", &opened, "open");
    }
    // A destructor's body runs before the members are destroyed, so Qt lets go of the recorder
    // while it still exists.
    ~SlideHelpDialogTest() override { QDesktopServices::unsetUrlHandler("file"); }

    // The author is inserted as it is, so a test whose author holds markup must pass the escaped
    // form it expects.
    QString footer(const QString& author = "Ada") const
    {
        return "<p>Author: " + author + "<br>Version: 1.2.0<br>Created on: 05.03.2026</p>" +
               "<p>Copyright Tests<br>" + QCoreApplication::applicationName() +
               " " QB_BENCH_VERSION "</p>";
    }

    // Goes by the visible text, as the button is private to the dialog. Gives null when no button
    // carries that text.
    QPushButton* exportButton(SlideHelpDialog& dialog) const
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Export as PDF")
                return button;
        return nullptr;
    }

    Testing::TestProject project{"SlideHelpDialogTest"};
    Testing::UrlRecorder opened;
};

TEST_F(SlideHelpDialogTest, PageHoldsTheDescribedProjectAndSlides)
{
    // Without a title, a description or slides the page is the footer alone, with no empty heading
    // and no rule.
    EXPECT_EQ(SlideHelpDialog::page(*project), footer());

    project->setProperty("Title", "Demo");
    project->setProperty("Description", "<p>All <b>about</b> it</p>");
    SlideElement* first = project->createSlide("intro");
    SlideElement* second = project->createSlide("bare");
    SlideElement* third = project->createSlide("last");
    // An empty title falls back to the slide's name, here intro.
    first->setProperty("title", "");
    first->setProperty("Description", "<i>hello</i>");
    // A slide with an empty description is left out, but the anchors still count by slide index:
    // the third slide stays slide2 and does not move up to slide1.
    second->setProperty("Description", "");
    third->setProperty("title", "The end");
    third->setProperty("Description", "bye");
    EXPECT_EQ(SlideHelpDialog::page(*project).toStdString(),
              ("<h1>Demo</h1><p>All <b>about</b> it</p><hr>"
               "<h2><a name=\"slide0\">intro</a></h2><i>hello</i><hr>"
               "<h2><a name=\"slide2\">The end</a></h2>bye<hr>" +
               footer())
                  .toStdString());
}

TEST_F(SlideHelpDialogTest, PlainTextsAreEscapedAndDescriptionsStayHtml)
{
    // The markers %1 and %2 must come through unchanged. If the page were filled by chained
    // QString::arg() calls, a marker in a text inserted early would be replaced by a later value.
    project->setProperty("Title", "A & B <%2>");
    project->setProperty("Description", "<b>%1</b>");
    project->setProperty("Author", "<script>x</script>");
    project->setProperty("Copyright", "Copyright Tests");
    SlideElement* slide = project->createSlide("s");
    slide->setProperty("title", "1 < 2");
    slide->setProperty("Description", "<u>d</u>");
    EXPECT_EQ(SlideHelpDialog::page(*project).toStdString(),
              ("<h1>A &amp; B &lt;%2&gt;</h1><b>%1</b><hr>"
               "<h2><a name=\"slide0\">1 &lt; 2</a></h2><u>d</u><hr>" +
               footer("&lt;script&gt;x&lt;/script&gt;"))
                  .toStdString());
}

TEST_F(SlideHelpDialogTest, ScrollsToASlideOnlyWhileShown)
{
    // 200 paragraphs are far taller than the 300 pixel window, so the slide after them can be
    // reached only by scrolling.
    QString filler;
    for (int i = 0; i < 200; ++i)
        filler += QString("<p>line %1</p>").arg(i);
    project->setProperty("Description", filler.toStdString());
    project->createSlide("far")->setProperty("Description", "<p>here</p>");

    SlideHelpDialog dialog;
    dialog.resize(400, 300);
    auto* browser = dialog.findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    dialog.scrollToSlide(0);
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);

    dialog.show();
    // Lets pending show and layout events run, so that the scroll bar has its range before the
    // jump.
    QCoreApplication::processEvents();
    dialog.scrollToSlide(0);
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    dialog.scrollToAnchor("nowhere");
    EXPECT_EQ(dialog.windowTitle(), "Help");
}

TEST_F(SlideHelpDialogTest, ShowRefreshesThePage)
{
    // The dialog exists before the author changes, so its text can pick up Grace only when show()
    // rebuilds the page.
    SlideHelpDialog dialog;
    auto* browser = dialog.findChild<QTextBrowser*>();
    project->setProperty("Author", "Grace");
    EXPECT_FALSE(browser->toPlainText().contains("Grace"));
    dialog.show();
    EXPECT_TRUE(browser->toPlainText().contains("Author: Grace"));
}

TEST_F(SlideHelpDialogTest, ExportWritesAPdfAndOpensIt)
{
    project->setFileName("demo.flow");
    project->setProperty("Description", "<p>Printed</p>");
    QTemporaryDir folder;
    SlideHelpDialog dialog;
    QPushButton* button = exportButton(dialog);
    ASSERT_NE(button, nullptr);

    struct Case
    {
        QString chosen;
        QString written;
    };
    // A chosen name without a suffix gets .pdf, so help is written as help.pdf. A name that has
    // one is kept, so notes.print stays as it is.
    const Case cases[] = {
        {folder.filePath("help"), folder.filePath("help.pdf")},
        {folder.filePath("notes.print"), folder.filePath("notes.print")},
    };
    for (const Case& c : cases)
    {
        // A new presenter for each case starts with an empty list, so one click must account for
        // exactly one dialog.
        AnsweringPresenter presenter;
        presenter.answerFile(c.chosen);
        opened.opened.clear();
        button->click();
        ASSERT_EQ(presenter.presented().size(), 1u);
        EXPECT_EQ(presenter.presented()[0].title, "Save File");
        QFile file(c.written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written.toStdString();
        // PDF files begin with these four characters, which tells a real export from an empty
        // file.
        EXPECT_EQ(file.read(4), "%PDF");
        EXPECT_EQ(opened.opened, QList<QUrl>{QUrl::fromLocalFile(c.written)});
    }

    // Cancelled: nothing written, nothing opened.
    AnsweringPresenter presenter;
    opened.opened.clear();
    // QDir also counts the entries for the folder itself and its parent, so the count is compared
    // with an earlier one and not with a fixed number.
    const int files = QDir(folder.path()).count();
    button->click();
    EXPECT_EQ(QDir(folder.path()).count(), files);
    EXPECT_TRUE(opened.opened.isEmpty());
}

TEST_F(SlideHelpDialogTest, ExportThatCannotBeWrittenIsReported)
{
    QTemporaryDir folder;
    SlideHelpDialog dialog;
    AnsweringPresenter presenter;
    // The folder named missing is never created, so the file cannot be opened for writing.
    const QString path = folder.filePath("missing/help.pdf");
    presenter.answerFile(path);
    exportButton(dialog)->click();
    // The file dialog comes first and the warning second, which is why the checks below look at
    // index 1.
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(presenter.presented()[1].text.contains(path));
    EXPECT_TRUE(opened.opened.isEmpty());
}

TEST_F(SlideHelpDialogTest, SizeIsRememberedInTheSettings)
{
    {
        // The inner scope ends the dialog's life before the settings are read, so the size may be
        // stored as late as in its destructor.
        SlideHelpDialog dialog;
        // With no stored size the hint is 500 by 500, so the settings must not hold a value yet at
        // this point.
        EXPECT_EQ(dialog.sizeHint(), QSize(500, 500));
        dialog.show();
        dialog.resize(420, 310);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QSettings().value("slides/help/size").toSize(), QSize(420, 310));
    SlideHelpDialog again;
    EXPECT_EQ(again.sizeHint(), QSize(420, 310));
    again.show();
    EXPECT_EQ(again.size(), QSize(420, 310));
}

} // namespace
} // namespace Bench
