// The launchers' command-line grammar: which argument lands in which option,
// and the exact texts of every misuse.
#include "Bench/CommandLineParser.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

// One question asked of a parser, with the answer it must give: a result
// shown as text, or the message of the exception it must raise.
struct Query
{
    // Used only to label the query in a failure trace.
    std::string question;
    // Receives the parser when it is called, so a query can be written into a table before the
    // parser it will be put to exists.
    std::function<QString(const CommandLineParser&)> ask;
    // Holds the answer as text, or the exact exception message when raises is set; check()
    // compares it in both cases.
    std::string expected;
    bool raises;
};

// Turns a yes/no answer into text, so that queries with boolean and string results share one
// result type and one comparison.
QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The name is captured by value because the query outlives the argument it was built from. The
// other builders do the same.
Query hasOption(const QString& name, bool expected)
{
    return {"hasOption(" + name.toStdString() + ")",
            [name](const CommandLineParser& p) { return yesNo(p.hasOption(name)); },
            expected ? "yes" : "no", false};
}

// An absent option answers "no", but one that is present without a value raises instead: after
// "--a --b v w", asking for "a" raises while asking for an unknown name would not.
Query hasValue(const QString& name, bool expected)
{
    return {"hasValue(" + name.toStdString() + ")",
            [name](const CommandLineParser& p) { return yesNo(p.hasValue(name)); },
            expected ? "yes" : "no", false};
}

Query getValue(const QString& name, const std::string& expected)
{
    return {"getValue(" + name.toStdString() + ")",
            [name](const CommandLineParser& p) { return p.getValue(name); }, expected, false};
}

// The fallback covers both an absent option and one present without a value. It does not cover
// duplicates: "--x=1 --x=2" with fallback "0" still raises the uniqueness message.
Query getValueOr(const QString& name, const QString& fallback, const std::string& expected)
{
    return {"getValue(" + name.toStdString() + ", default)",
            [name, fallback](const CommandLineParser& p) { return p.getValue(name, fallback); },
            expected, false};
}

// Values joined with "|", so that a missing and an empty value differ from "".
Query getValues(const QString& name, const std::string& expected)
{
    return {"getValues(" + name.toStdString() + ")",
            [name](const CommandLineParser& p) { return p.getValues(name).join('|'); }, expected,
            false};
}

// Turns an ordinary query into one that must throw. The query is taken by value and its expected
// answer overwritten, so the answer given to the inner builder, such as false or "", has no
// effect.
Query raises(Query query, const std::string& message)
{
    query.expected = message;
    query.raises = true;
    return query;
}

// The parser's message for an option that is absent or has no value where one is required.
const std::string MustHaveValue(const std::string& name)
{
    return "Argument " + name + " must have value!";
}

// The parser's message when a single value is asked for but several were given.
const std::string MustBeUnique(const std::string& name)
{
    return "Argument " + name + " must be unique!";
}

struct Case
{
    QStringList args; // without the program
    std::vector<Query> queries;
};

// Puts each query to the parser and compares the answer or the exception message. The args serve
// only the trace, so a caller may pass a plain label instead. Exceptions of other types are not
// caught here and make GoogleTest fail the test.
void check(const CommandLineParser& parser, const QStringList& args,
           const std::vector<Query>& queries)
{
    for (const Query& query : queries)
    {
        SCOPED_TRACE(args.join(' ').toStdString() + " -> " + query.question);
        try
        {
            const QString answer = query.ask(parser);
            EXPECT_FALSE(query.raises) << "returned " << answer.toStdString();
            // When an exception was due, expected holds its message, so comparing it with a
            // returned answer would only add a second, misleading failure.
            if (!query.raises)
            {
                EXPECT_EQ(answer.toStdString(), query.expected);
            }
        }
        catch (const Poco::InvalidArgumentException& e)
        {
            EXPECT_TRUE(query.raises) << "raised " << e.message();
            // Also reached when no exception was due; the comparison then fails too and shows the
            // message beside the wanted answer.
            EXPECT_EQ(e.message(), query.expected);
        }
    }
}

// The rows follow one rule: an option without "=" stays pending and takes the next plain argument,
// and a later such option replaces it. In "--a --b v w", "--b" replaces "--a", takes "v", and "w"
// is left as the positional value, which is stored under the empty name.
TEST(CommandLineParserTest, AnswersPerArgumentList)
{
    // Values lose a surrounding pair of quotes but keep a single one: --name="a b" gives a b,
    // while a quote at just one end, or a value that is one quote, stays as it is. The split is at
    // the first "=", so --k=v=w gives k the value v=w. With nothing before "=", as in --=v, the
    // whole rest is the option's name. "--empty=" counts as having a value, the empty text.
    const Case cases[] = {
        {{"--file", "a.flow"},
         {hasValue("file", true), getValue("file", "a.flow"), getValues("file", "a.flow"),
          raises(hasOption("file", false), "Option file cannot accept value!"),
          hasValue("", false)}},
        {{"a.flow"},
         {getValue("", "a.flow"), hasOption("file", false), hasValue("file", false),
          getValues("file", ""), raises(getValue("file", ""), MustHaveValue("file")),
          getValueOr("file", "x.flow", "x.flow")}},
        // A flag takes the next plain argument: the flag is then misused.
        {{"--fullscreen", "a.flow"},
         {raises(hasOption("fullscreen", false), "Option fullscreen cannot accept value!"),
          getValue("fullscreen", "a.flow"), hasValue("", false)}},
        {{"--nosplash", "demo.flow"},
         {raises(hasOption("nosplash", false), "Option nosplash cannot accept value!")}},
        {{"--x=1", "--x=2"},
         {getValues("x", "1|2"), raises(getValue("x", ""), MustBeUnique("x")),
          raises(getValueOr("x", "0", ""), MustBeUnique("x"))}},
        {{"--x", "1", "--x", "2"}, {getValues("x", "1|2")}},
        {{"--name=\"a b\"", "--lead=\"a b", "--trail=a\"", "--quote=\"", "--empty="},
         {getValue("name", "a b"), getValue("lead", "\"a b"), getValue("trail", "a\""),
          getValue("quote", "\""), getValue("empty", "")}},
        // "=" gives the value only after a name free of quotes.
        {{"--=v", "--a\"b=c", "--k=v=w"},
         {hasOption("=v", true), hasOption("a\"b=c", true), getValue("k", "v=w"),
          hasOption("a\"b", false)}},
        {{"--", "--x", "y"},
         {getValues("--", "--x|y"), hasOption("x", false), hasValue("", false)}},
        {{"-x", "a.flow"}, {getValues("", "-x|a.flow"), hasOption("x", false)}},
        {{"--a", "--b", "v", "w"},
         {hasOption("a", true), raises(hasValue("a", false), MustHaveValue("a")),
          raises(getValue("a", ""), MustHaveValue("a")),
          raises(getValues("a", ""), MustHaveValue("a")), getValueOr("a", "dflt", "dflt"),
          getValue("b", "v"), getValue("", "w")}},
        // A "=" value leaves the pending option waiting for a plain argument.
        {{"--a", "--b=1", "v"}, {getValue("a", "v"), getValue("b", "1")}},
        // "/" starts no option: an absolute path is a plain argument.
        {{"/home/u/demo.flow"},
         {getValue("", "/home/u/demo.flow"), hasOption("home/u/demo.flow", false)}},
        {{"--plugin-dir", "/opt/a", "--plugin-dir", "/opt/b", "/x=2"},
         {getValues("plugin-dir", "/opt/a|/opt/b"), getValue("", "/x=2"), hasOption("x", false)}},
        {{"--Lua", "s.lua"}, {getValue("Lua", "s.lua"), hasOption("lua", false)}},
        {{}, {hasOption("", false), getValues("--", "")}},
    };
    for (const Case& c : cases)
    {
        // Parses add up, so a parser shared between rows would mix their arguments.
        CommandLineParser parser;
        // parse() skips the first entry as the program, so one has to be put before the arguments
        // of the row.
        parser.parse(QStringList(QStringLiteral("/usr/bin/QuillbenchEX")) + c.args);
        check(parser, c.args, c.queries);
    }
}

// A declared flag takes no value, so the file may come before or after it;
// other options still take the argument that follows them.
TEST(CommandLineParserTest, DeclaredFlagsLeaveTheNextArgumentPositional)
{
    // Only "trust" is declared. In "--trust --slide 2 a.flow" the flag takes nothing, "--slide"
    // takes "2", and the file is positional. The undeclared "--nosplash" still takes the file, and
    // a declared flag given a value with "=" is still a misuse.
    const Case cases[] = {
        {{"--trust", "a.flow"}, {hasOption("trust", true), getValue("", "a.flow")}},
        {{"a.flow", "--trust"}, {hasOption("trust", true), getValue("", "a.flow")}},
        {{"--trust", "--slide", "2", "a.flow"},
         {hasOption("trust", true), getValue("slide", "2"), getValue("", "a.flow")}},
        {{"--trust=yes", "a.flow"},
         {raises(hasOption("trust", false), "Option trust cannot accept value!"),
          getValue("", "a.flow")}},
        {{"--nosplash", "a.flow"},
         {raises(hasOption("nosplash", false), "Option nosplash cannot accept value!"),
          hasValue("", false)}},
    };
    for (const Case& c : cases)
    {
        CommandLineParser parser;
        // Set before parse(), which needs to know the flags when it decides where the next plain
        // argument goes.
        parser.setFlags({"trust"});
        parser.parse(QStringList(QStringLiteral("QuillbenchPlayerEX")) + c.args);
        check(parser, c.args, c.queries);
    }
}

TEST(CommandLineParserTest, SkipsTheProgramEvenWhenItLooksLikeAnOption)
{
    CommandLineParser parser;
    parser.parse(QStringList{"--program"});
    EXPECT_FALSE(parser.hasOption("program"));
    // A list without even a program name must be accepted and add nothing.
    parser.parse(QStringList());
    EXPECT_FALSE(parser.hasOption(""));
}

TEST(CommandLineParserTest, LaterParsesAddToEarlierOnes)
{
    CommandLineParser parser;
    // Everything after "--" is kept as a script argument, so "--flag" does not become an option.
    parser.parse(QStringList{"prog", "--x=1", "--", "s1", "s2", "--flag"});
    parser.parse(QStringList{"prog", "--x=2", "b.flow"});
    // Values of one option are kept in the order of the parses. The second parse leaves the script
    // arguments alone because it has no "--" of its own.
    check(parser, {"second parse"},
          {getValues("x", "1|2"), getValues("--", "s1|s2|--flag"), getValue("", "b.flow")});

    // The pending option does not carry over from one parse to the next.
    CommandLineParser pending;
    pending.parse(QStringList{"prog", "--file"});
    // "--file" ended the previous parse still waiting for a value. If it were still pending here,
    // it would take a.flow and the positional value would be missing.
    pending.parse(QStringList{"prog", "a.flow"});
    check(pending, {"pending"}, {hasOption("file", true), getValue("", "a.flow")});

    // A lone "--" starts the script arguments afresh.
    parser.parse(QStringList{"prog", "--"});
    // hasOption raises for an option that has values, so a plain "yes" shows that s1, s2 and
    // --flag are gone. The values of "x" are untouched.
    check(parser, {"lone --"}, {hasOption("--", true), getValues("x", "1|2")});
}

TEST(CommandLineParserTest, DecodesArgvAsUtf8)
{
    // Held in std::string objects because argv needs pointers to writable characters; the strings
    // must outlive the parse call.
    std::string program = "QuillbenchEX";
    std::string option = "--file=/home/j\xC3\xBCrgen/\xE6\xB5\x8B\xE8\xAF\x95.flow";
    std::string plain = "caf\xC3\xA9";
    // parse() gets no argument count, so the closing nullptr is what marks the end of the array.
    char* argv[] = {&program[0], &option[0], &plain[0], nullptr};

    CommandLineParser parser;
    parser.parse(argv);

    EXPECT_EQ(parser.getValue("file"), QString::fromUtf8(u8"/home/j\u00fcrgen/\u6d4b\u8bd5.flow"));
    EXPECT_EQ(parser.getValue(""), QStringLiteral("caf\u00e9"));
    // The name in a message is UTF-8 again.
    CommandLineParser flag;
    // The literal is split because a hex escape takes every hex digit that follows: "\x9Fe" would
    // be read as one escape, not as a byte and the letter e. The other literals of this name are
    // split for the same reason.
    std::string name = "--gr\xC3\xB6\xC3\x9F"
                       "e";
    char* flagArgv[] = {&program[0], &name[0], &plain[0], nullptr};
    // The plain argument follows the option and becomes its value, which is what makes hasOption
    // raise below.
    flag.parse(flagArgv);
    try
    {
        flag.hasOption(QString::fromUtf8("gr\xC3\xB6\xC3\x9F"
                                         "e"));
        FAIL() << "a flag with a value was accepted";
    }
    catch (const Poco::InvalidArgumentException& e)
    {
        EXPECT_EQ(e.message(), "Option gr\xC3\xB6\xC3\x9F"
                               "e cannot accept value!");
    }
}

TEST(CommandLineParserTest, CopiesAreIndependent)
{
    CommandLineParser parser;
    parser.parse(QStringList{"prog", "--x=1"});
    CommandLineParser copy = parser;
    copy.parse(QStringList{"prog", "--x=2"});
    // A parse of the copy that reached the original would give "x" two values here, and getValue
    // would raise instead of returning "1".
    EXPECT_EQ(parser.getValue("x"), "1");
    EXPECT_EQ(copy.getValues("x"), (QStringList{"1", "2"}));
}

} // namespace
} // namespace Bench
