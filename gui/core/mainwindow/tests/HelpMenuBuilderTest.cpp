// The help menu read from a documentation index in a temporary folder: the
// order of the entries, groups, F1 on the main document, the separator, the
// welcome screen's three links, and opening a document.
#include "Bench/HelpMenuBuilder.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <json/json.h>

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Builds the help menu from JSON index files and compares the result with the plain text that
// layout() makes of it. A test writes its documents and index into the temporary folder first,
// since build() passes over entries whose file does not exist, and then looks at the count, the
// actions and the builder's document URLs. Receiver notes what reaches the outside: the path of a
// triggered entry and the URLs that would have gone to the desktop. The final test runs the same
// builder on the index that lies beside the test program.
class Receiver : public QObject
{
    Q_OBJECT
public slots:
    // sender() is valid only while a signal is calling this slot. It is the triggered action,
    // which carries its document's path in the "filepath" property.
    void onShowHelp() { shown << sender()->property("filepath").toString(); }
    // Stands in for the desktop's handler of file URLs.
    void openUrl(const QUrl& url) { opened << url; }

public:
    QStringList shown;
    QList<QUrl> opened;
};

class HelpMenuBuilderTest : public ::testing::Test
{
protected:
    HelpMenuBuilderTest()
    {
        QDir().mkpath(docDir().path());
        // The menu as it stands before build(). These four actions have the positions 0 to 3, so
        // the first entry put before "About..." gets position 3.
        _menu.addAction("Get Started");
        _menu.addAction("Interactive tutorial");
        _menu.addSeparator();
        _about = _menu.addAction("About...");
    }

    QDir docDir() const { return QDir(_dir.filePath("doc")); }
    QString indexPath() const { return _dir.filePath("bin/help/menu.json"); }

    // The name may hold a folder, as "guides/first.html" does, which is why the parent folder is
    // made first. The content hardly matters, as these tests need the file only to exist. A failed
    // ASSERT leaves just this helper and not the test that called it.
    void document(const QString& name)
    {
        QDir().mkpath(QFileInfo(docDir().filePath(name)).absolutePath());
        QFile file(docDir().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html/>");
    }

    void index(const QByteArray& json)
    {
        QDir().mkpath(QFileInfo(indexPath()).absolutePath());
        QFile file(indexPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    int build() { return _builder.build(_menu, _about, indexPath(), docDir()); }

    // The menu as text: entries, "-" for a separator, "name>" for a submenu
    // followed by its entries in brackets.
    QStringList layout() const
    {
        QStringList texts;
        for (QAction* action : _menu.actions())
        {
            // Separators are sorted out first because they have no text worth listing. Submenus
            // are followed one level deep.
            if (action->isSeparator())
                texts << "-";
            else if (action->menu())
            {
                QStringList children;
                for (QAction* child : action->menu()->actions())
                    children << child->text();
                texts << action->text() + ">[" + children.join(",") + "]";
            }
            else
                texts << action->text();
        }
        return texts;
    }

    QTemporaryDir _dir;
    QWidget _window;
    Receiver _receiver;
    QMenu _menu;
    QAction* _about = nullptr;
    // Declared after _window and _receiver, whose addresses it takes. The slot is passed by name,
    // so it has to be a slot known to moc, which is why Receiver has Q_OBJECT and the .moc file is
    // included at the end.
    HelpMenuBuilder _builder{&_window, &_receiver, SLOT(onShowHelp())};
};

TEST_F(HelpMenuBuilderTest, EntriesGoBeforeAboutInFileOrder)
{
    document("manual.pdf");
    document("guides/first.html");
    document("notes.html");
    index(R"([
        // comments are allowed
        {"name": "Reference", "file": "manual.pdf", "main": true},
        {"name": "Guides", "children": [
            {"name": "First", "file": "guides/first.html", "requirements": true},
            {"name": "Gone", "file": "guides/gone.html"}]},
        {"name": "Lost group", "children": [{"name": "Gone", "file": "gone.html"}]},
        {"name": "Missing", "file": "missing.html"},
        {"name": "Notes", "file": "notes.html", "further": true}
    ])");

    // The separator is not counted, and neither are the entries without a file. "Lost group" goes
    // too, because its only child is missing, while "Guides" stays with the one child it has left.
    EXPECT_EQ(build(), 3);
    EXPECT_EQ(layout(), (QStringList{"Get Started", "Interactive tutorial", "-", "Reference",
                                     "Guides>[First]", "Notes", "-", "About..."}));
    QAction* reference = _menu.actions()[3];
    EXPECT_EQ(reference->shortcut(), QKeySequence(Qt::Key_F1));
    // The action belongs to the window and not to the menu, so the window is what deletes it.
    EXPECT_EQ(reference->parent(), &_window);
    // Position 5 is "Notes", after "Reference" at 3 and "Guides" at 4. Only the entry marked as
    // main gets F1.
    EXPECT_EQ(_menu.actions()[5]->shortcut(), QKeySequence());
    EXPECT_EQ(_builder.getReferenceDocUrl(),
              QUrl::fromLocalFile(docDir().absoluteFilePath("manual.pdf")));
    // The marked document is found although it lies inside a group.
    EXPECT_EQ(_builder.getRequirementsDocUrl(),
              QUrl::fromLocalFile(docDir().absoluteFilePath("guides/first.html")));
    EXPECT_EQ(_builder.getGoFurtherDocUrl().toString(),
              "file://" + docDir().absoluteFilePath("notes.html"));

    // The slot runs within trigger(), so the path can be read right after it.
    reference->trigger();
    EXPECT_EQ(_receiver.shown, QStringList{docDir().absoluteFilePath("manual.pdf")});
}

TEST_F(HelpMenuBuilderTest, NothingFoundAddsNoSeparator)
{
    // The menu is not rebuilt between the cases, so each one must leave it exactly as it was here,
    // without a second separator.
    const QStringList untouched = layout();
    struct Case
    {
        const char* name;
        QByteArray json; // empty: no index file
    } cases[] = {
        {"no index", ""},
        {"all missing", R"([{"name": "G", "children": [{"name": "x", "file": "gone.html"}]},
                            {"name": "y", "file": "y.html"}])"},
        {"not JSON", "[{"},
        {"an object", R"({"name": "x", "file": "x.html"})"},
        {"odd entries", R"([1, "text", {"name": "no file"}, {"children": 3}])"},
    };
    // The file named by the "an object" case does exist, so that case adds nothing because of the
    // shape of its JSON and not for want of a document.
    document("x.html");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the index of the case before, so that the case with empty text really runs
        // without an index file.
        QFile::remove(indexPath());
        if (!c.json.isEmpty())
            index(c.json);
        EXPECT_EQ(build(), 0);
        EXPECT_EQ(layout(), untouched);
    }
}

TEST_F(HelpMenuBuilderTest, OpensAnExistingDocumentAsALocalFileUrl)
{
    document("manual.pdf");
    // The handler holds for the whole process and points at a member of this fixture, so it is
    // removed again below, ahead of the first ASSERT.
    QDesktopServices::setUrlHandler("file", &_receiver, "openUrl");
    Testing::AnsweringPresenter presenter;
    const QString path = docDir().absoluteFilePath("manual.pdf");

    EXPECT_TRUE(HelpMenuBuilder::openDocument(&_window, path));
    QFile::remove(path);
    // The path is the same but the file is gone. This call must end in the box without reaching
    // the handler, so only one URL is noted.
    EXPECT_FALSE(HelpMenuBuilder::openDocument(&_window, path));
    QDesktopServices::unsetUrlHandler("file");

    ASSERT_EQ(_receiver.opened.size(), 1);
    EXPECT_EQ(_receiver.opened.front().toString(), "file://" + path);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented().front().title, "Cannot find documentation");
    EXPECT_EQ(presenter.presented().front().text,
              "Documentation cannot be found at  \"" + path +
                  "\". You may need to reinstall the application.");
    EXPECT_EQ(presenter.presented().front().parent, &_window);
}

// Without a program that opens documents or links (no browser launcher, no
// handler), the user is told in a box that names what could not be opened.
TEST_F(HelpMenuBuilderTest, ADocumentNoProgramOpensIsReportedInABox)
{
    document("manual.html");
    const QString path = docDir().absoluteFilePath("manual.html");
    // Both variables belong to the whole process and are kept here to be put back.
    const QByteArray searchPath = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // The folder "nothing" is never made, so no program can be found through PATH.
    qputenv("PATH", _dir.filePath("nothing").toUtf8());
    qunsetenv("BROWSER");
    Testing::AnsweringPresenter presenter;

    // The document exists, so the failure comes from opening it and not from looking for it. Both
    // results are kept so that the environment is restored before anything is checked.
    const bool document = HelpMenuBuilder::openDocument(&_window, path);
    const bool link = HelpMenuBuilder::openUrl(&_window, QUrl("https://example.org/guide"));
    qputenv("PATH", searchPath);
    // A null value means that BROWSER was not set before, and then it stays unset.
    if (!browser.isNull())
        qputenv("BROWSER", browser);

    EXPECT_FALSE(document);
    EXPECT_FALSE(link);
    ASSERT_EQ(presenter.presented().size(), 2u);
    // The boxes come in the order of the two calls, the document named by its path and the link by
    // its URL.
    const QString named[] = {path, "https://example.org/guide"};
    for (int i = 0; i < 2; ++i)
    {
        const Testing::PresentedDialog& box = presenter.presented()[i];
        EXPECT_EQ(box.title, "Cannot open documentation");
        EXPECT_EQ(box.text, "No program of this desktop could open \"" + named[i] +
                                "\". Open it in a web browser, or install a browser and "
                                "xdg-utils.");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.parent, &_window);
    }
}

// The index and the documents shipped with the application: F1 on the user
// documentation, the welcome page's guide button on the hardware guide, each
// page titled as its entry and every page it links to present.
TEST_F(HelpMenuBuilderTest, TheShippedIndexFindsItsDocuments)
{
    // This test needs help/menu.json in the program's own folder and the documents in a folder
    // "doc" next to that one.
    const QString application = QCoreApplication::applicationDirPath();
    const QDir shippedDocs(application + "/../doc");
    EXPECT_EQ(_builder.build(_menu, _about, application + "/help/menu.json", shippedDocs), 2);
    const struct
    {
        const char* entry;
        const char* file;
        bool f1;
    } documents[] = {
        {"Quillbench user documentation", "UserDocumentation.html", true},
        {"Hardware quick start guide", "HardwareQuickStart.html", false},
    };
    for (const auto& d : documents)
    {
        SCOPED_TRACE(d.file);
        // Stays null when no entry has this text, which the ASSERT below reports before the
        // pointer is used.
        QAction* action = nullptr;
        for (QAction* candidate : _menu.actions())
            if (candidate->text() == d.entry)
                action = candidate;
        ASSERT_NE(action, nullptr);
        // Compares two truth values, so it fails as well when F1 sits on the entry that should not
        // have it.
        EXPECT_EQ(action->shortcut() == QKeySequence(Qt::Key_F1), d.f1);
        const QString path = shippedDocs.absoluteFilePath(d.file);
        EXPECT_EQ(action->property("filepath").toString(), path);
        QFile page(path);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QString("<title>%1</title>").arg(d.entry)));
        // Takes the target only up to a "#": href="page.html#top" gives "page.html", and
        // href="#top", a place in the same page, gives no match.
        const QRegularExpression link("(?:href)=\"([^\"#:]+)");
        for (auto match = link.globalMatch(html); match.hasNext();)
        {
            const QString target = match.next().captured(1);
            // Targets are looked up from the documentation folder, where both pages lie.
            EXPECT_TRUE(shippedDocs.exists(target)) << target.toStdString();
        }
    }
    EXPECT_EQ(_builder.getReferenceDocUrl(),
              QUrl::fromLocalFile(shippedDocs.absoluteFilePath("UserDocumentation.html")));
    EXPECT_EQ(_builder.getRequirementsDocUrl(),
              QUrl::fromLocalFile(shippedDocs.absoluteFilePath("HardwareQuickStart.html")));
}

} // namespace
} // namespace Bench

#include "HelpMenuBuilderTest.moc"
