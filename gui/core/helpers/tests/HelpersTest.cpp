// The text, version, file and environment helpers.
#include "Bench/Helpers.h"
#include "Bench/Common.h"
#include "Bench/HelpEngine.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using namespace Helpers;

// Most tests run a helper over a table of inputs and expected results, with the edge cases as rows
// of their own. The later ones work on real state instead: the PATH variable, a temporary folder
// and the version file in the application folder. PATH and the application folder hold for the
// whole process, so the tests that set them put them back at their end.
TEST(HelpersTest, Pluralize)
{
    // The number replaces %n, and the letters in brackets stay only for numbers above 1, so 0 and
    // -4 take the singular. The minus in "--4 item" appears twice because one belongs to the text
    // and one to the number.
    const std::tuple<const char*, int, const char*> cases[] = {
        {" (%n block[s])", 0, " (0 block)"},  {" (%n block[s])", 1, " (1 block)"},
        {" (%n block[s])", 2, " (2 blocks)"}, {"%n pin[s], %n link[s]", 3, "3 pins, 3 links"},
        {"-%n item[s]", -4, "--4 item"},      {"no marks", 5, "no marks"}};
    for (const auto& c : cases)
        EXPECT_EQ(pluralize(std::get<0>(c), std::get<1>(c)), std::get<2>(c)) << std::get<0>(c);
}

TEST(HelpersTest, PrepareScriptName)
{
    // Whatever is not an ASCII letter, digit or underscore becomes an underscore, and so does a
    // digit in first place. The replacement goes byte by byte, so a two-byte UTF-8 letter gives
    // two underscores. An empty name becomes "_", so the result always has at least one character.
    const std::pair<const char*, const char*> cases[] = {
        {"2nd value", "_nd_value"}, {"", "_"},          {"\xC3\xA9", "__"},
        {"_ok1", "_ok1"},           {"a-b.c", "a_b_c"}, {"Gain", "Gain"}};
    for (const auto& c : cases)
        EXPECT_EQ(prepareScriptName(c.first), c.second) << c.first;
}

TEST(HelpersTest, PrepareCssName)
{
    // Works like the script names but with a hyphen as the filler, and hyphens in the input are
    // kept. Unlike there, an empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {{"my panel#1", "my-panel-1"},
                                                         {"_x", "_x"},
                                                         {"-x", "-x"},
                                                         {"9lives", "-lives"},
                                                         {"", ""},
                                                         {"a_b", "a_b"},
                                                         {"a.b", "a-b"},
                                                         {"\xC3\xA9t\xC3\xA9", "--t--"}};
    for (const auto& c : cases)
        EXPECT_EQ(prepareCssName(c.first), c.second) << c.first;
}

TEST(HelpersTest, Versions)
{
    // The parts are compared as numbers, so 2.0.0 comes before 10.0.0, which a comparison of texts
    // would turn round. A suffix such as "-dev1" does not count.
    const std::tuple<const char*, const char*, int> cases[] = {{"1.2.0-dev1", "1.2.0", 0},
                                                               {"1.2.0", "1.2.1", -1},
                                                               {"1.3.0", "1.2.9", 1},
                                                               {"2.0.0", "10.0.0", -1},
                                                               {"0.0.1", "0.0.1", 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(compareVersion(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
            << std::get<0>(c) << " vs " << std::get<1>(c);
        // Both functions have to agree on the sign for these pairs.
        EXPECT_EQ(checkVersion(std::get<0>(c), std::get<1>(c)), std::get<2>(c));
    }
    // One byte each for the minor and patch numbers: 3 * 65536 + 6 * 256 + 0 = 198144. The suffix
    // is lost, so formatting the number gives "3.6.0".
    EXPECT_EQ(parseVersion("3.6.0-dev1"), 198144u);
    EXPECT_EQ(formatVersion(198144), "3.6.0");
}

TEST(HelpersTest, StartsAndEndsWith)
{
    // An empty affix matches at both ends, an affix longer than the text matches at neither, and
    // letter case counts.
    const std::tuple<const char*, const char*, bool, bool> cases[] = {
        // text, affix, starts, ends
        {"WeftPluginMath-1.0.so", "WeftPlugin", true, false},
        {"WeftPluginMath-1.0_d.so", "_d.so", false, true},
        {"so", ".so", false, false},
        {"abc", "", true, true},
        {"Abc", "abc", false, false},
        {"abc", "abc", true, true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(startsWith(std::get<0>(c), std::get<1>(c)), std::get<2>(c)) << std::get<0>(c);
        EXPECT_EQ(endsWith(std::get<0>(c), std::get<1>(c)), std::get<3>(c)) << std::get<0>(c);
    }
}

TEST(HelpersTest, LetterCases)
{
    EXPECT_EQ(toFirstLetterUpper("block plugin"), "Block plugin");
    EXPECT_EQ(toFirstLetterUpper(""), "");
    // The first letter takes two bytes in UTF-8, so it has to be raised as a character and not as
    // a byte.
    EXPECT_EQ(capitalize("été"), "Été");
    EXPECT_EQ(capitalize(""), "");
    EXPECT_EQ(prependInStrings({"flow", "cvxproj"}, "*."), QStringList({"*.flow", "*.cvxproj"}));
    // Width goes with x and height with y; the overloads for floating point keep the fractions.
    EXPECT_EQ(sizeToPoint(QSize(3, 4)), QPoint(3, 4));
    EXPECT_EQ(pointToSize(QPoint(3, 4)), QSize(3, 4));
    EXPECT_EQ(sizeToPoint(QSizeF(1.5, 2.5)), QPointF(1.5, 2.5));
    EXPECT_EQ(pointToSize(QPointF(1.5, 2.5)), QSizeF(1.5, 2.5));
    EXPECT_FALSE(isWin7x64());
}

TEST(HelpersTest, UpdateEnvPathPutsAFolderInFrontOnce)
{
    const std::string saved = Poco::Environment::get("PATH", "");
    // A fixed value makes the expected texts independent of the machine.
    Poco::Environment::set("PATH", "/usr/bin:/bin");

    updateEnvPath("/opt/plugins/math");
    updateEnvPath("/opt/plugins/math");
    // A folder already listed is left where it stands, even at the end, so neither this call nor
    // the repeated one above changes the variable.
    updateEnvPath("/bin");
    EXPECT_EQ(Poco::Environment::get("PATH"), "/opt/plugins/math:/usr/bin:/bin");

    updateEnvPath("relative");
    // A relative folder is stored as an absolute path; Poco::Path::current() ends with a
    // separator, so the name can follow directly.
    EXPECT_EQ(Poco::Environment::get("PATH"),
              Poco::Path::current() + "relative:/opt/plugins/math:/usr/bin:/bin");

    // With nothing to put the folder in front of, no separator may be added: an empty entry in
    // PATH would stand for the current folder.
    Poco::Environment::set("PATH", "");
    updateEnvPath("/opt/x");
    EXPECT_EQ(Poco::Environment::get("PATH"), "/opt/x");

    Poco::Environment::set("PATH", saved);
}

TEST(HelpersTest, FilesAndFolders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(isDirectoryEmpty(folder.path()));
    // A folder that does not exist counts as empty.
    EXPECT_TRUE(isDirectoryEmpty(folder.filePath("missing")));

    const QString path = folder.filePath("text.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text contains a null byte: 10 bytes before it, with two for
    // the ü, the null itself and 4 after it make 15.
    file.write(QByteArray("Grün\nzwei\0rest", 15));
    file.close();
    EXPECT_FALSE(isDirectoryEmpty(folder.path()));
    // The bytes are all in the file, but the returned text ends at the null byte.
    EXPECT_EQ(readFromFile(path.toStdString()), "Grün\nzwei");
    EXPECT_EQ(readFromFile(folder.filePath("missing").toStdString()), "");

    // The folder "a" does not exist, so the path is tidied as text without looking at the disk.
    EXPECT_EQ(makeAbsolute(folder.path() + "/a/../text.txt"), path);
    EXPECT_EQ(makeAbsolute("x/./y"), QDir::current().absoluteFilePath("x/y"));
}

// The version file lives in the application folder, here a temporary one.
TEST(HelpersTest, ProductVersionFileRoundTripAndWriteFailure)
{
    QTemporaryDir application;
    // Sends the version file to the temporary folder, so the test does not touch a real one.
    HelpEngine::setApplicationDirectory(application.path());
    const QString path = application.filePath(Common::ProductVersionFile);
    // Without a file the version is empty, not an error.
    EXPECT_EQ(getProductVersion(), "");

    writeProductVersion("3.6.0 build 7");
    EXPECT_EQ(getProductVersion(), "3.6.0 build 7");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes show that nothing is added to the text, such as a line end.
    EXPECT_EQ(file.readAll(), QByteArray("3.6.0 build 7"));
    file.close();
    // Frees the name, so that the folder below can take it.
    QFile::remove(path);

    // A folder in the file's place cannot be replaced by the new file.
    const QDir folder(application.path());
    ASSERT_TRUE(folder.mkdir(Common::ProductVersionFile));
    EXPECT_THROW(writeProductVersion("3.6.0"), Poco::FileException);
    // The failed write must leave what stood in the file's place.
    EXPECT_TRUE(QFileInfo(folder.filePath(Common::ProductVersionFile)).isDir());
    HelpEngine::setApplicationDirectory(QString());
}

} // namespace
} // namespace Bench
