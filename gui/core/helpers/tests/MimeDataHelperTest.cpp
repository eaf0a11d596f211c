// Drag and clipboard formats: the exact bytes of a factory reference, its way
// back to the factory element, refusal of corrupt payloads from other
// programs, project snippets and dropped project files.
#include "Bench/MimeDataHelper.h"

#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/Exception.h>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

using Weft::Core::ComponentVersion;

// Builds payloads byte by byte and compares them with what MimeDataHelper writes, or feeds them to
// its extract functions. The fixture sets up a project with one block factory and one panel
// factory, and extraction has to lead back to those same elements. Failures come in two kinds that
// callers can tell apart: DataFormatException for bytes that cannot be read, NotFoundException for
// a readable reference to something the project lacks. Dropped files need no project and are
// tested without the fixture.
QByteArray utf16(const char* text, quint32 bytes)
{
    QByteArray data;
    // The count goes out as four bytes, highest first: 8 becomes 00 00 00 08. It is a parameter of
    // its own, not taken from the text, so that a test can make it wrong.
    for (int shift = 24; shift >= 0; shift -= 8)
        data.append(static_cast<char>((bytes >> shift) & 0xFF));
    // A zero byte before each character gives big-endian UTF-16 for ASCII text only. "Gain" makes
    // 8 bytes, hence the count 8 that goes with it.
    for (const char* c = text; *c; ++c)
        data.append('\0').append(*c);
    return data;
}

class MimeDataHelperTest : public ::testing::Test
{
protected:
    MimeDataHelperTest()
    {
        FilterPluginElement* maths =
            project->createFilterPlugin("Maths", ComponentVersion("1.2.0"));
        // Created as "FilterGain", but the reference written for it says "Gain".
        gain = maths->createFactory("FilterGain");
        PanelPluginElement* panels =
            project->createPanelPlugin("Panels", ComponentVersion("2.0.0-rc1"));
        gauge = panels->createFactory("Gauge");
    }

    Testing::TestProject project{"MimeDataHelperTest"};
    FilterFactoryElement* gain = nullptr;
    PanelFactoryElement* gauge = nullptr;
};

TEST_F(MimeDataHelperTest, AFactoryReferenceIsThreeLengthPrefixedUtf16Strings)
{
    std::unique_ptr<QMimeData> data(MimeDataHelper::exportFilterFactory(gain));
    EXPECT_EQ(data->formats(), QStringList{"application/x-bench-block-factory"});
    EXPECT_EQ(data->data(MimeDataHelper::MimeType::blockFactory),
              utf16("Gain", 8) + utf16("Maths", 10) + utf16("1.2.0", 10));
    EXPECT_EQ(MimeDataHelper::extractFilterFactory(*data), gain);
    // Asking for the other kind of factory gives null, not an exception.
    EXPECT_EQ(MimeDataHelper::extractPanelFactory(*data), nullptr);

    std::unique_ptr<QMimeData> panel(MimeDataHelper::exportPanelFactory(gauge));
    EXPECT_EQ(panel->data(MimeDataHelper::MimeType::panelFactory),
              utf16("Gauge", 10) + utf16("Panels", 12) + utf16("2.0.0-rc1", 18));
    EXPECT_EQ(MimeDataHelper::extractPanelFactory(*panel), gauge);
    EXPECT_EQ(MimeDataHelper::extractFilterFactory(*panel), nullptr);
}

TEST_F(MimeDataHelperTest, ReferencesToWhatTheProjectLacksAreNotFound)
{
    QMimeData data;
    data.setData(MimeDataHelper::MimeType::blockFactory,
                 utf16("Gain", 8) + utf16("Maths", 10) + utf16("1.3.0", 10));
    try
    {
        MimeDataHelper::extractFilterFactory(data);
        FAIL() << "an unknown plug-in was found";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ(e.message(), "The block plugin 'Maths-1.3.0' doesn't exist");
    }
    // Here the plug-in and its version exist and only the factory is unknown, which must fail in
    // the same way.
    data.setData(MimeDataHelper::MimeType::blockFactory,
                 utf16("Bias", 8) + utf16("Maths", 10) + utf16("1.2.0", 10));
    EXPECT_THROW(MimeDataHelper::extractFilterFactory(data), Poco::NotFoundException);
}

// Payloads may come from any program: bad lengths are refused before
// anything is allocated for them.
TEST_F(MimeDataHelperTest, CorruptPayloadsAreRefused)
{
    const QByteArray good = utf16("Gain", 8) + utf16("Maths", 10) + utf16("1.2.0", 10);
    struct Case
    {
        const char* what;
        QByteArray payload;
        const char* reason;
    };
    // The third text claims 10 bytes but "1.2" has 6. A count of 7 would split a two-byte
    // character. The huge count, 0x7FFFFFFE, is even, so it has to be refused for its size. In the
    // last case the first string is sound and the data ends where the next count should be.
    const Case cases[] = {
        {"empty", QByteArray(), "truncated"},
        {"short count", QByteArray("\0\0\0", 3), "truncated"},
        {"count beyond the data", utf16("Gain", 8) + utf16("Maths", 10) + utf16("1.2", 10),
         "bad text length"},
        {"odd count", utf16("Gain", 7), "bad text length"},
        {"huge count", QByteArray("\x7f\xff\xff\xfe", 4) + good, "bad text length"},
        {"missing strings", utf16("Gain", 8), "truncated"},
    };
    for (const Case& c : cases)
    {
        QMimeData data;
        data.setData(MimeDataHelper::MimeType::blockFactory, c.payload);
        try
        {
            MimeDataHelper::extractFilterFactory(data);
            ADD_FAILURE() << c.what << ": accepted";
        }
        catch (const Poco::DataFormatException& e)
        {
            EXPECT_EQ(e.message(),
                      std::string("Corrupt application/x-bench-block-factory data: ") + c.reason)
                << c.what;
        }
    }
    // A null string (count 0xFFFFFFFF) is read as such and names no plug-in.
    QMimeData data;
    data.setData(MimeDataHelper::MimeType::blockFactory,
                 utf16("Gain", 8) + QByteArray("\xff\xff\xff\xff", 4) + utf16("1.2.0", 10));
    EXPECT_THROW(MimeDataHelper::extractFilterFactory(data), Poco::NotFoundException);
}

TEST_F(MimeDataHelperTest, ProjectSnippets)
{
    const QString snippet = "<Snippet>\n\t<Flow name=\"Ä\"/>\n</Snippet>";
    std::unique_ptr<QMimeData> data(MimeDataHelper::exportProjectSnippet(snippet));
    EXPECT_TRUE(data->hasFormat("application/x-bench-xml-snippet"));
    EXPECT_EQ(MimeDataHelper::extractProjectSnippet(*data), snippet);

    QMimeData empty;
    EXPECT_TRUE(MimeDataHelper::extractProjectSnippet(empty).isNull());
    empty.setData(MimeDataHelper::MimeType::xmlSnippet, utf16("", 0));
    EXPECT_TRUE(MimeDataHelper::extractProjectSnippet(empty).isEmpty());
    // The bytes are a count of 256 with no text after it.
    empty.setData(MimeDataHelper::MimeType::xmlSnippet, QByteArray("\0\0\1\0", 4));
    EXPECT_THROW(MimeDataHelper::extractProjectSnippet(empty), Poco::DataFormatException);
}

TEST(MimeDataFileTest, DroppedProjectFiles)
{
    struct Case
    {
        QList<QUrl> urls;
        const char* project; // "" when none
    };
    // The first URL alone decides: a text file ahead of b.flow gives no project. The suffix
    // matches in either case, %20 comes back as a space, and a web address is refused although it
    // ends in .flow.
    const Case cases[] = {
        {{QUrl("file:///home/u/data/demo.FLOW")}, "/home/u/data/demo.FLOW"},
        {{QUrl("file:///home/u/my%20data/old.cvxproj")}, "/home/u/my data/old.cvxproj"},
        {{QUrl("file:///tmp/a.calvexlab2"), QUrl("file:///tmp/b.flow")}, "/tmp/a.calvexlab2"},
        {{QUrl("file:///tmp/notes.txt"), QUrl("file:///tmp/b.flow")}, ""},
        {{QUrl("https://example.org/demo.flow")}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
    {
        QMimeData data;
        data.setUrls(c.urls);
        const QString path = MimeDataHelper::extractProjectFile(data);
        EXPECT_EQ(path.toStdString(), c.project) << c.project;
        // No project gives an empty string that is not null, whereas extractFile below returns a
        // null one.
        EXPECT_FALSE(path.isNull());
        EXPECT_EQ(MimeDataHelper::hasProjectFile(data), *c.project != '\0') << c.project;
    }
    QMimeData text;
    text.setUrls({QUrl("file:///tmp/notes.txt")});
    EXPECT_TRUE(MimeDataHelper::hasFile(text, "TXT"));
    EXPECT_TRUE(MimeDataHelper::extractFile(text, "flow").isNull());
}

} // namespace
} // namespace Bench
