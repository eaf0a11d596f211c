// The sdk.properties reader on SDK folders each test writes: loading and its
// errors, variable expansion and substitution rules, and what it leaves in
// the process environment (snapshotted and restored around every test).
#include "Hub/SdkPropertiesReader.h"
#include "Hub/SdkEnvironment.h"
#include "HubTest/EnvironmentSnapshot.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace SdkReaderTest
{

using Hub::SdkPropertiesReader;

// A folder per test for its SDKs; the environment as it was afterwards.
class SdkReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _root = Poco::TemporaryFile::tempName();
        std::filesystem::create_directories(_root);
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    // Writes <root>/<folder>/sdk.properties and returns its path.
    std::string writeSdk(const std::string& lines, const std::string& folder = "sdk")
    {
        const std::string directory = _root + "/" + folder;
        std::filesystem::create_directories(directory);
        std::ofstream(directory + "/sdk.properties") << lines;
        return directory + "/sdk.properties";
    }
    std::string sdkDir(const std::string& folder = "sdk") const
    {
        return _root + "/" + folder + "/";
    }

    static std::string header() { return "version = 2\nsdk.version = 1.0\nsdk.device = hbx\n"; }

    std::string _root;
    HubTest::EnvironmentSnapshot _environment;
};

TEST(SdkPathVariableName, TrimsUpperCasesAndReplacesSeparators)
{
    const std::pair<const char*, const char*> cases[] = {
        {" My.Sdk-2 ", "VLTN_SDK_MY_SDK_2_PATH"},
        {"hbx sdk-1.2", "VLTN_SDK_HBX_SDK_1_2_PATH"},
        {"my sdk-2.1", "VLTN_SDK_MY_SDK_2_1_PATH"},
        {"\t a_b \r\n", "VLTN_SDK_A_B_PATH"},
        {"sdk", "VLTN_SDK_SDK_PATH"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(expected, Hub::makeSdkPathVariableName(name)) << '"' << name << '"';
}

TEST_F(SdkReader, LoadsAndChecksInOrder)
{
    struct Case
    {
        const char* what;
        std::string lines;
        std::string error; // empty: loads
        std::function<void(const Poco::Exception&)> checkType;
    };
    const auto isNotFound = [](const Poco::Exception& e)
    { EXPECT_TRUE(dynamic_cast<const Poco::NotFoundException*>(&e)) << e.className(); };
    const auto isRuntime = [](const Poco::Exception& e)
    { EXPECT_TRUE(dynamic_cast<const Poco::RuntimeException*>(&e)) << e.className(); };
    const auto isSyntax = [](const Poco::Exception& e)
    { EXPECT_TRUE(dynamic_cast<const Poco::SyntaxException*>(&e)) << e.className(); };
    const auto isCircular = [](const Poco::Exception& e)
    { EXPECT_TRUE(dynamic_cast<const Poco::CircularReferenceException*>(&e)) << e.className(); };
    const Case cases[] = {
        {"minimal", header(), "", nullptr},
        {"version 3", "version = 3\nsdk.version = 1\nsdk.device = hbx\n",
         "Unsupported sdk.properties file format version.", isRuntime},
        {"version 2.0", "version = 2.0\nsdk.version = 1\nsdk.device = hbx\n",
         "Unsupported sdk.properties file format version.", isRuntime},
        {"no version", "sdk.version = 1\nsdk.device = hbx\n",
         "Missing required property 'version' from sdk.properties file", isNotFound},
        {"neither sdk key", "version = 2\n",
         "Missing required property 'sdk.version' from sdk.properties file", isNotFound},
        {"export alone", header() + "sdk.var.X.export = yes\n", "sdk.var.X", isNotFound},
        {"nested without parent", header() + "sdk.var.A.B = 1\n", "sdk.var.A", isNotFound},
        {"export maybe", header() + "sdk.var.P = /x\nsdk.var.P.export = maybe\n",
         "Cannot convert to boolean", isSyntax},
        {"property cycle", header() + "sdk.var.P = ${q}\nq = ${sdk.var.P}\n",
         "Too many property references encountered", isCircular},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = writeSdk(c.lines);
        if (c.error.empty())
        {
            SdkPropertiesReader reader(path);
            EXPECT_EQ(SdkPropertiesReader::VariableMap({{"SDK_DIR", sdkDir()}}),
                      reader.getVariables());
            EXPECT_EQ(sdkDir(), reader.getSdkDir());
            EXPECT_EQ("1.0", reader.getSdkVersion());
            continue;
        }
        try
        {
            SdkPropertiesReader reader(path);
            ADD_FAILURE() << "loaded";
        }
        catch (const Poco::Exception& e)
        {
            EXPECT_EQ(0u, e.message().find(c.error)) << e.message();
            c.checkType(e);
        }
    }
}

TEST_F(SdkReader, MissingFileAndKeysAreNamed)
{
    const std::string missing = _root + "/none/sdk.properties";
    try
    {
        SdkPropertiesReader reader(missing);
        ADD_FAILURE() << "loaded";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ("File '" + missing + "' does not exist", e.message());
    }

    SdkPropertiesReader reader(writeSdk(header() + "empty =\nsdk.var.SDK_DIR = elsewhere\n"));
    EXPECT_EQ(sdkDir(), reader.getVariables().at("SDK_DIR"));
    EXPECT_TRUE(reader.hasProperty("empty"));
    EXPECT_FALSE(reader.hasProperty("absent"));
    // The second name answers the same.
    for (const char* key : {"version", "empty", "absent"})
        EXPECT_EQ(reader.hasProperty(key), reader.hasKey(key)) << key;
    EXPECT_TRUE(reader.requireProperty("empty"));
    EXPECT_THROW(reader.requireProperty("absent"), Poco::NotFoundException);
    try
    {
        reader.getValue("absent");
        ADD_FAILURE() << "found";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ("absent", e.message());
    }
}

TEST_F(SdkReader, ExpandsVariablesAndAppliesSubstitutionRules)
{
    Poco::Environment::set("SDK_READER_TEST_EMPTY", "");
    Hub::unsetEnvironmentVariable("SDK_READER_TEST_UNSET");
    SdkPropertiesReader reader(writeSdk(header() + R"(sdk.var.TOOLS = ${SDK_DIR}tools
sdk.var.A = ${B}/x
sdk.var.B = ${SDK_DIR}b
sdk.var.U = [${UNDEFINED}][${UNDEFINED|d}]
sdk.var.E = [${ENV:SDK_READER_TEST_EMPTY|d}][${ENV:SDK_READER_TEST_UNSET|d}]
sdk.var.ESC = \\${B}
sdk.var.ONE = \${B}
sdk.var.C1 = <${C2}
sdk.var.C2 = >${C1}
sdk.var.NAME = sdk
rule = @SUBST/-/_/a-b-c/
inner = x #SUBST|a|b|banana| y
ref = ${rule}!
use = ${NAME}+${EXTRA}+${OTHER}
)"));
    const std::string dir = sdkDir();
    const std::pair<const char*, std::string> variables[] = {
        {"TOOLS", dir + "tools"}, {"A", dir + "b/x"}, {"U", "[][d]"}, {"E", "[][d]"},
        {"ESC", dir + "b"},       {"ONE", dir + "b"}, {"NOSUCH", ""},
    };
    for (const auto& [name, expected] : variables)
        EXPECT_EQ(expected, reader.getVariable(name)) << name;

    // The cycle stops after ten passes with the text of the tenth.
    EXPECT_EQ("<><><><><><${C2}", reader.getVariable("C1"));

    EXPECT_EQ("a_b_c", reader.getValue("rule"));
    EXPECT_EQ("x bbnbnb y", reader.getValue("inner"));
    EXPECT_EQ("a_b_c!", reader.getValue("ref"));
    EXPECT_EQ("@SUBST/-/_/a-b-c/!", reader.getString("ref"));
    // Extra variables fill gaps but lose to the SDK's own.
    EXPECT_EQ("sdk+e+o",
              reader.getValue("use", {{"NAME", "extra"}, {"EXTRA", "e"}, {"OTHER", "o"}}));
}

// n copies of text.
std::string times(int n, const std::string& text)
{
    std::string result;
    for (int i = 0; i < n; ++i)
        result += text;
    return result;
}

TEST_F(SdkReader, ValuesThatExpandPastTheLimitsAreRefusedOnLoading)
{
    // 253 bytes whose variable A would reach gigabytes in ten passes.
    const std::string doubling = header() + "# exponents\n" + "sdk.var.A = " + times(40, "${B}") +
                                 "\nsdk.var.B = ${A}${A}\n";
    ASSERT_EQ(253u, doubling.size());
    struct Case
    {
        const char* what;
        std::string lines;
        std::string refused; // empty: loads
    };
    const std::string longValue = "Expanded text longer than 65536 bytes";
    const std::string work = "Expanding takes more than 16777216 bytes of work";
    std::string nested = header() + "e =\nk0 = " + times(40, "${e}") + "\n";
    for (int level = 1; level < 9; ++level)
        nested += "k" + std::to_string(level) + " = " +
                  times(40, "${k" + std::to_string(level - 1) + "}") + "\n";
    const Case cases[] = {
        {"variables", doubling, "variable 'A': " + longValue},
        {"property references",
         header() + "sdk.var.V = " + times(40, "${w}") + "\nw = " + times(2000, "x") + "\n",
         "variable 'V': " + longValue},
        {"substitution",
         header() + "rule = @SUBST/a/" + times(300, "a") + "/" + times(300, "a") + "/\n",
         "key 'rule': " + longValue},
        {"empty references", nested, work},
        {"at the limit",
         header() + "sdk.var.L = " + times(16, "${F}") + "\nsdk.var.F = " + times(4096, "f") + "\n",
         ""},
        {"one byte more",
         header() + "sdk.var.L = " + times(16, "${F}") + "\nsdk.var.F = " + times(4096, "f") +
             "${G}\nsdk.var.G = g\n",
         "variable 'L': " + longValue},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = writeSdk(c.lines);
        if (c.refused.empty())
        {
            SdkPropertiesReader reader(path);
            EXPECT_EQ(SdkPropertiesReader::MaxExpandedLength, reader.getVariable("L").size());
            continue;
        }
        try
        {
            SdkPropertiesReader reader(path);
            ADD_FAILURE() << "loaded";
        }
        catch (const Poco::DataException& e)
        {
            // The file and what expands too far, whichever key the check met first.
            const std::string prefix = "SDK file '" + path + "' refused: ";
            EXPECT_EQ(0u, e.message().find(prefix)) << e.message();
            EXPECT_NE(std::string::npos, e.message().find(c.refused, prefix.size())) << e.message();
        }
    }
}

TEST_F(SdkReader, TextOperationsBoundWhatTheyWrite)
{
    bool changed = false;
    const std::string big(100000, 't');
    // A template longer than a value may still grow by as much as a value.
    EXPECT_EQ(big + "bcbcbc", SdkPropertiesReader::applySubstRules(big + "@SUBST/a/bc/aaa/"));
    EXPECT_EQ(big + "vv", SdkPropertiesReader::expandVariables(big + "${X}", {{"X", "vv"}}));
    const std::string many = times(17, "${X}");
    const SdkPropertiesReader::VariableMap fourKiB = {{"X", std::string(4096, 'x')}};
    EXPECT_EQ(16u * 4096, SdkPropertiesReader::expandVariables(times(16, "${X}"), fourKiB).size());
    EXPECT_THROW(SdkPropertiesReader::expandVariables(many, fourKiB), Poco::DataException);
    EXPECT_THROW(SdkPropertiesReader::expandVariablesOnce(many, fourKiB, changed),
                 Poco::DataException);
    const std::string growing =
        "@SUBST/a/" + std::string(100, 'b') + "/" + std::string(70000, 'a') + "/";
    EXPECT_THROW(SdkPropertiesReader::applySubst(big + growing, changed), Poco::DataException);
    EXPECT_THROW(SdkPropertiesReader::applySubstRules(growing), Poco::DataException);

    // Past loading, the reader names itself and the key.
    SdkPropertiesReader reader(writeSdk(header() + "sdk.var.X = ${EXTRA}${EXTRA}\n"));
    try
    {
        reader.getValue("sdk.var.X", {{"EXTRA", std::string(40000, 'e')}});
        ADD_FAILURE() << "expanded";
    }
    catch (const Poco::DataException& e)
    {
        EXPECT_EQ("SDK file '" + sdkDir() + "sdk.properties' refused: variable 'X': " +
                      "Expanded text longer than 65536 bytes",
                  e.message());
    }
}

TEST_F(SdkReader, SinglePassesReportChanges)
{
    bool changed = true;
    EXPECT_EQ("plain", SdkPropertiesReader::expandVariablesOnce("plain", {}, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ("${X}v",
              SdkPropertiesReader::expandVariablesOnce(R"(\${X}${X})", {{"X", "v"}}, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ("a_b #SUBST|x|y|",
              SdkPropertiesReader::applySubst("@SUBST/-/_/a-b/ #SUBST|x|y|", changed));
    EXPECT_TRUE(changed);
    // A rule made by the first pass is applied by the second.
    EXPECT_EQ("yb", SdkPropertiesReader::applySubstRules("@SUBST/x/y/$SUBST:a:b:xa:/"));
    // A rule never spans lines.
    EXPECT_EQ("@SUBST/a/b/\nc/", SdkPropertiesReader::applySubstRules("@SUBST/a/b/\nc/"));
}

TEST_F(SdkReader, ExportsWhileAliveAndRestoresPreviousValues)
{
    Poco::Environment::set("SDK_READER_TEST_OLD", "before");
    Hub::unsetEnvironmentVariable("SDK_READER_TEST_NEW");
    const std::string path = writeSdk(header() + "sdk.var.SDK_READER_TEST_OLD = /o\n"
                                                 "sdk.var.SDK_READER_TEST_OLD.export = yes\n"
                                                 "sdk.var.SDK_READER_TEST_NEW = ${SDK_DIR}n\n"
                                                 "sdk.var.SDK_READER_TEST_NEW.export = 1\n"
                                                 "sdk.var.PATH = /sdk/bin\n"
                                                 "sdk.var.SDK_READER_TEST_OFF = /off\n"
                                                 "sdk.var.SDK_READER_TEST_OFF.export = off\n");
    const std::string path0 = Poco::Environment::get("PATH");
    {
        SdkPropertiesReader reader(path);
        EXPECT_EQ("/o", Poco::Environment::get("SDK_READER_TEST_OLD"));
        // The stored value, references unexpanded.
        EXPECT_EQ("${SDK_DIR}n", Poco::Environment::get("SDK_READER_TEST_NEW"));
        EXPECT_EQ(path0, Poco::Environment::get("PATH"));
        EXPECT_FALSE(Poco::Environment::has("SDK_READER_TEST_OFF"));
    }
    // Given back exactly; variables the reader never set are left alone.
    EXPECT_EQ("before", Poco::Environment::get("SDK_READER_TEST_OLD"));
    EXPECT_FALSE(Poco::Environment::has("SDK_READER_TEST_NEW"));
    EXPECT_EQ(path0, Poco::Environment::get("PATH"));
    EXPECT_FALSE(Poco::Environment::has("SDK_READER_TEST_OFF"));

    // A file that fails to load leaves nothing behind.
    writeSdk(header() + "sdk.var.A1 = a\nsdk.var.A1.export = yes\nsdk.var.B1 = b\n"
                        "sdk.var.B1.export = maybe\n",
             "bad");
    EXPECT_THROW(SdkPropertiesReader(sdkDir("bad") + "sdk.properties"), Poco::SyntaxException);
    EXPECT_FALSE(Poco::Environment::has("A1"));
}

TEST_F(SdkReader, SwitchingSdksKeepsTheNewValue)
{
    Hub::unsetEnvironmentVariable("SDK_READER_TEST_SHARED");
    const auto sdk = [this](const std::string& folder)
    {
        return writeSdk(header() + "sdk.var.SDK_READER_TEST_SHARED = " + folder +
                            "\nsdk.var.SDK_READER_TEST_SHARED.export = true\n",
                        folder);
    };
    auto current = std::make_unique<SdkPropertiesReader>(sdk("first"));
    // The next SDK is checked before it exports; only then the old one goes.
    auto next =
        std::make_unique<SdkPropertiesReader>(sdk("second"), SdkPropertiesReader::Export::Later);
    EXPECT_EQ("first", Poco::Environment::get("SDK_READER_TEST_SHARED"));
    current = std::move(next);
    current->exportVariables();
    EXPECT_EQ("second", Poco::Environment::get("SDK_READER_TEST_SHARED"));
    current.reset();
    EXPECT_FALSE(Poco::Environment::has("SDK_READER_TEST_SHARED"));
}

TEST_F(SdkReader, UnsetRemovesOnlyTheNamedVariable)
{
    Poco::Environment::set("SDK_READER_TEST_A", "a");
    Poco::Environment::set("SDK_READER_TEST_B", "b");
    Hub::unsetEnvironmentVariable("SDK_READER_TEST_A");
    Hub::unsetEnvironmentVariable("SDK_READER_TEST_NEVER_SET");
    EXPECT_FALSE(Poco::Environment::has("SDK_READER_TEST_A"));
    EXPECT_EQ("b", Poco::Environment::get("SDK_READER_TEST_B"));
    // Poco can set it again after the removal.
    Poco::Environment::set("SDK_READER_TEST_A", "again");
    EXPECT_EQ("again", Poco::Environment::get("SDK_READER_TEST_A"));
}

} // namespace SdkReaderTest
