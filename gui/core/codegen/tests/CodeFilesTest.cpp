// The files the code writer leaves in a folder, and a custom sensor flow's
// generation: names kept apart across flows, and the files compiled and run.
#include "Bench/Testing/CodegenFlow.h"
#include "Bench/Testing/GeneratedC.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PrimitiveCodeWriter.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <Poco/Exception.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Bench
{
namespace
{

using Testing::CodegenFlow;

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// No final line feed: the block's file must keep that.
const char* const Doubling = "static void init() { }\n"
                             "static char data_event(const float* input, float* output, "
                             "char* outputValid)\n"
                             "{\n\tint i;\n\tfor (i = 0; i < 3; ++i)\n"
                             "\t\toutput[i] = input[i] * FACTOR;\n"
                             "\t*outputValid = 1;\n\treturn 0;\n}";

const char* const Wrapper =
    "static void init();\n"
    "static char data_event(const float* input, float* output, char* outputValid);\n"
    "#include \"c.inc\"\n"
    "void c_init() { init();} \n"
    "char c_data_event(const float* input, float* output, char* outputValid) { return "
    "data_event(input, output, outputValid);}\n";

// In -> Z (Through, macro B_GAIN) -> C (C code, macro A_OFFSET) -> out; both
// blocks name the header "emb.h". Z runs first though C sorts first.
struct TwoBlockFlow
{
    explicit TwoBlockFlow(const char* cName = "C")
        : f("<filter name='Through'><header-file>emb.h</header-file>"
            "<macro-definition>B_GAIN(x) ((x)*2)</macro-definition></filter>"
            "<filter name='CCode'><header-file>emb.h</header-file>"
            "<macro-definition>A_OFFSET 3</macro-definition></filter>")
    {
        FilterElement* z = f.add("Z", "Through");
        c = f.add(cName, "CCode");
        f.input("In", z, "in");
        CodegenFlow::link(z, "out", c, "input");
        f.output(c, "output");
    }
    CodegenFlow f;
    FilterElement* c;
};

TEST(CodeFilesTest, IncludeFileAndBlockFiles)
{
    TwoBlockFlow flow;
    flow.c->setProperty("ImplCode", Doubling);
    ASSERT_EQ(flow.f.build(), "");
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();
    PrimitiveCodeWriter(flow.f.dataflow, dir).write();

    const std::string text = readFile(dir + "/fusion.inc");
    EXPECT_EQ(text.rfind("/*\n Automatically generated from Veltrion Quillbench 3.6.0-dev1\n"
                         " dataflow: fusion\n format: f@3\n 2 nodes:\n - block 'Z' (",
                         0),
              0u)
        << text;
    const std::string::size_type z = text.find(" - block 'Z' (");
    const std::string::size_type c = text.find(" - block 'C' (");
    EXPECT_LT(z, c);
    EXPECT_NE(text.find(")\n*/\n\n#pragma GCC diagnostic ignored \"-Wunused-variable\"\n"
                        "#pragma GCC diagnostic ignored \"-Wmaybe-uninitialized\"\n"
                        "#pragma GCC diagnostic ignored \"-Wpointer-sign\"\n"
                        "#pragma GCC diagnostic ignored \"-Wunused-parameter\"\n"
                        "#pragma GCC diagnostic ignored \"-Wunused-but-set-variable\"\n\n"
                        "#ifndef A_OFFSET\n#define A_OFFSET 3\n#endif\n"
                        "#ifndef B_GAIN\n#define B_GAIN(x) ((x)*2)\n#endif\n\n"
                        "#include \"emb.h\"\n#include \"emb.h\"\n"
                        "#include <stdint.h>\n#include <string.h>\n\n#ifndef EMB_RAW_ACCESS"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("#endif\n\nextern void c_init();\nextern char c_data_event(const float* "
                        "input, float* output, char* outputValid);\ntypedef struct Fusion\n"),
              std::string::npos)
        << text;

    EXPECT_EQ(readFile(dir + "/c.inc"), Doubling);
    EXPECT_EQ(readFile(dir + "/c_wrap.c"), Wrapper);
}

TEST(CodeFilesTest, NoMacrosNoCCode)
{
    CodegenFlow f;
    FilterElement* z = f.add("Z", "Through");
    f.input("In", z, "in");
    f.output(z);
    ASSERT_EQ(f.build(), "");
    QTemporaryDir folder;
    PrimitiveCodeWriter(f.dataflow, folder.path().toStdString()).write();
    const std::string text = readFile(folder.path().toStdString() + "/fusion.inc");
    EXPECT_NE(text.find("\"-Wunused-but-set-variable\"\n\n#include <stdint.h>\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("extern"), std::string::npos);
    EXPECT_EQ(text.find("#ifndef A"), std::string::npos);
}

TEST(CodeFilesTest, FailuresLeaveThePreviousFiles)
{
    {
        // No C text: the include file already there stays as it was.
        TwoBlockFlow flow("Bare");
        ASSERT_EQ(flow.f.build(), "");
        QTemporaryDir folder;
        const std::string dir = folder.path().toStdString();
        std::ofstream(dir + "/fusion.inc") << "previous";
        PrimitiveCodeWriter writer(flow.f.dataflow, dir);
        try
        {
            writer.write();
            FAIL() << "written";
        }
        catch (const Poco::NotFoundException& e)
        {
            EXPECT_EQ(e.message(), "Property 'ImplCode' doesn't exist");
        }
        EXPECT_EQ(readFile(dir + "/fusion.inc"), "previous");
        EXPECT_FALSE(QFileInfo::exists(folder.path() + "/bare.inc"));
    }
    {
        // A folder under a plain file cannot be written, even by root.
        TwoBlockFlow flow;
        flow.c->setProperty("ImplCode", Doubling);
        ASSERT_EQ(flow.f.build(), "");
        QTemporaryDir folder;
        const std::string dir = folder.path().toStdString() + "/file";
        std::ofstream(dir) << "x";
        EXPECT_THROW(PrimitiveCodeWriter(flow.f.dataflow, dir + "/out").write(),
                     Poco::FileException);
    }
}

// Each flow's include file in a translation unit of its own with the
// firmware functions it calls, linked with both blocks' wrappers.
std::string unitOf(const std::string& include, const std::string& name)
{
    return "#include <stdint.h>\n#include <string.h>\n"
           "void put_text(const char* text);\nvoid put_int(long value);\n"
           "static void notify(uint32_t timestamp, const void* data, uint16_t len)\n{\n"
           "\tfloat v[3];\n\tint i;\n\tmemcpy(v, data, sizeof v);\n\tput_text(\"" +
           name +
           "\");\n\tfor (i = 0; i < 3; ++i) { put_text(\" \"); put_int((long)v[i]); }\n"
           "\tput_text(len == 12 ? \"\\n\" : \" bad length\\n\");\n\t(void)timestamp;\n}\n"
           "static void default_subscribe(void) {}\nstatic void default_unsubscribe(void) {}\n"
           "static void default_set_period(uint32_t period) { (void)period; }\n"
           "#include \"" +
           include + "\"\nvoid run_" + name +
           "(void)\n{\n\tfloat in[3] = {1, 2, 3};\n\tuint8_t event[14] = {0};\n"
           "\tmemcpy(event + 2, in, sizeof in);\n"
           "\tinit(); subscribe_event(); unsubscribe_event(); period_event(50);\n"
           "\taccelerometer_period_event(20);\n"
           "\taccelerometer_data_event(7, event, sizeof event);\n}\n";
}

TEST(CodeFilesTest, TwoFlowsShareTheirSymbolsAndLinkTogether)
{
    // The blocks' inputs take their size from the sensor ("{generic}"): the
    // call must still match the wrapper's entry point, which takes no size.
    CodegenFlow f;
    FilterElement* first = f.add("C", "CCode");
    f.input("In", first, "input");
    f.output(first, "output");
    EmbeddableGroupElement* other = f.project.flow()->createEmbeddableGroup("Fusion2");
    other->setProperty("Format", "f@3");
    FilterElement* second = f.project.add(other, "C", "CCode");
    Testing::CodegenProject::link(
        f.sensor()->getOutputPin("data"),
        Testing::CodegenProject::exportInput(other, "In", second->getInputPin("input")));
    Testing::CodegenProject::exportOutput(other, second->getOutputPin("output"));
    const std::string code = Doubling;
    first->setProperty("ImplCode", "#define FACTOR 2\n" + code);
    second->setProperty("ImplCode", "#define FACTOR 3\n" + code);
    f.project.start();

    QTemporaryDir folder;
    const QString dir = folder.path() + "/made/here";
    QMap<QString, QVariant> io;
    io["SYMBOLS"] = QStringList{"taken"};
    io["WARNINGS"] = QStringList{"earlier"};
    f.fusion->generateSourceCode(dir, io);
    const QStringList afterFirst = io["SYMBOLS"].toStringList();
    other->generateSourceCode(dir, io);

    EXPECT_TRUE(afterFirst.contains("taken"));
    EXPECT_TRUE(afterFirst.contains("c"));
    EXPECT_FALSE(afterFirst.contains("c_0"));
    const QStringList all = io["SYMBOLS"].toStringList();
    EXPECT_TRUE(all.contains("c_0"));
    EXPECT_TRUE(all.contains("fusion2"));
    QStringList sorted = all;
    sorted.sort();
    EXPECT_EQ(all, sorted);
    EXPECT_EQ(io["SOURCES"].toStringList(), QStringList{"c_0_wrap.c"});
    EXPECT_EQ(io["OBJECTS"].toStringList(), QStringList{});
    EXPECT_EQ(io["GENERATED_INC_FILE"].toString(), dir + "/fusion2.inc");
    // No warnings: the caller's entry stays.
    EXPECT_EQ(io["WARNINGS"].toStringList(), QStringList{"earlier"});

    Testing::CProgram program;
    const std::string made = dir.toStdString();
    for (const char* name :
         {"fusion.inc", "fusion2.inc", "c.inc", "c_wrap.c", "c_0.inc", "c_0_wrap.c"})
        program.write(name, readFile(made + "/" + name));
    program.write("one.c", unitOf("fusion.inc", "one"));
    program.write("two.c", unitOf("fusion2.inc", "two"));
    program.write("main.c", std::string(Testing::HostPlatform) +
                                "void put_int(long value) { printf(\"%ld\", value); }\n"
                                "void run_one(void);\nvoid run_two(void);\n"
                                "int main(void) { run_one(); run_two(); finish(0); return 0; }\n");
    const Testing::ProcessResult built =
        program.compile("gcc", {"-std=c99", "-Wall", "-Werror", "one.c", "two.c", "c_wrap.c",
                                "c_0_wrap.c", "main.c", "-o", "program"});
    ASSERT_EQ(built.status, 0) << built.output;
    const Testing::ProcessResult run = program.run(program.path("program"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "one 2 4 6\ntwo 3 6 9\n");
}

} // namespace
} // namespace Bench
