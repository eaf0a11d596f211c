/*
 * Turns the documentation comments of a Lua text into function descriptors. The parser cuts the
 * text into lines and hands them in order to one BlockReader, which reads each with a Cursor and
 * gathers a pending function and a pending argument. The next tag or the first line outside the
 * block completes what is pending and appends it to the caller's list. A syntax error leaves as
 * Poco::SyntaxException with the line number and ends the parse; functions completed before it
 * stay in the list.
 */
#include "Util/Scripting/ScriptDescriptorParser.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>
#include <Poco/String.h>

#include <cstring>

namespace Util
{
namespace Scripting
{

namespace
{

enum class TagKind
{
    None,
    Function,
    Parameter,
    Return
};

struct Tag
{
    const char* name;
    TagKind kind;
};

// Tried in this order; the first name that matches wins.
const Tag tags[] = {{"fn", TagKind::Function},
                    {"function", TagKind::Function},
                    {"param", TagKind::Parameter},
                    {"return", TagKind::Return}};

struct TypeName
{
    const char* name;
    ScriptValue::Type type;
};

// Void is not offered here, so no tag can yield it. The reader relies on this when it takes Void
// to mean that no return type was given yet.
const TypeName typeNames[] = {{"ArrayDouble", ScriptValue::ArrayDouble},
                              {"ArrayInteger", ScriptValue::ArrayInteger},
                              {"ArrayString", ScriptValue::ArrayString},
                              {"Boolean", ScriptValue::Boolean},
                              {"Double", ScriptValue::Double},
                              {"Integer", ScriptValue::Integer},
                              {"MatrixDouble", ScriptValue::MatrixDouble},
                              {"String", ScriptValue::String}};

const char* const docMarkers[] = {"---", "--!"};

const char* const functionSyntax =
    "Syntax of @function (or @fn) tag should be \"--! @fn function-name [ desc ]\"";
const char* const parameterSyntax =
    "Syntax of @param tag should be \"--! @param<type> arg-name [ desc ]\"";
const char* const returnSyntax = "Syntax of @return tag should be \"--! @return<type> [ desc ]\"";
const char* const missingFunction = "Function name must be specified first with @fn tag";
const char* const returnTypeTwice = "Return type is already specified";
const char* const missingTag = "Missing a doxygen tag";

bool isSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Vertical tab and form feed are trimmed from descriptions but do not separate words: a name
// followed directly by one of them is a syntax error.
bool isTrimSpace(char c)
{
    return isSpace(c) || c == '\v' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string typeNameList()
{
    std::string list;
    for (const TypeName& entry : typeNames)
    {
        if (!list.empty())
            list += ", ";
        list += std::string("'") + entry.name + "'";
    }
    return list;
}

// Reads one line from left to right.
class Cursor
{
public:
    explicit Cursor(const std::string& line) : _line(line), _pos(0) {}

    void skipSpace()
    {
        while (_pos < _line.size() && isSpace(_line[_pos]))
            ++_pos;
    }

    bool atSpaceOrEnd() const { return _pos >= _line.size() || isSpace(_line[_pos]); }

    bool startsWith(const char* text) const
    {
        // At the end of the line this compares an empty rest and answers false. A position beyond
        // the end would make compare throw, so advance is called only for characters that peek or
        // startsWith has just matched.
        return _line.compare(_pos, std::strlen(text), text) == 0;
    }

    void advance(std::size_t count) { _pos += count; }

    bool peek(char c) const { return _pos < _line.size() && _line[_pos] == c; }

    // White space, then the character.
    bool expect(char c)
    {
        skipSpace();
        if (!peek(c))
            return false;
        ++_pos;
        return true;
    }

    // White space, then a letter or "_" and any letters, digits and "_".
    std::string identifier()
    {
        skipSpace();
        const std::size_t start = _pos;
        if (_pos < _line.size() && (isLetter(_line[_pos]) || _line[_pos] == '_'))
        {
            ++_pos;
            while (_pos < _line.size() &&
                   (isLetter(_line[_pos]) || isDigit(_line[_pos]) || _line[_pos] == '_'))
                ++_pos;
        }
        // Empty when the next character cannot start a name; callers take that as a missing name.
        return _line.substr(start, _pos - start);
    }

    std::string restTrimmed() const
    {
        std::size_t begin = _pos;
        std::size_t end = _line.size();
        while (begin < end && isTrimSpace(_line[begin]))
            ++begin;
        while (end > begin && isTrimSpace(_line[end - 1]))
            --end;
        return _line.substr(begin, end - begin);
    }

private:
    // Kept by reference, so the line must outlive the cursor and its copies.
    const std::string& _line;
    std::size_t _pos;
};

// Collects descriptors line by line. An empty _functionName or _argumentName means that nothing of
// that sort is pending, and arguments wait in _arguments until their function is completed.
class BlockReader
{
public:
    explicit BlockReader(std::vector<FunctionDescriptor>& functions) : _functions(functions) {}

    void readLine(const std::string& line, int number)
    {
        _lineNumber = number;
        Cursor cursor(line);
        if (openDocLine(cursor))
        {
            _open = true;
            readDocLine(cursor);
        }
        else if (_open)
        {
            // A block that ends without a function is an error, reported with the number of the
            // line that ended it. Otherwise the argument is completed first, so that it still
            // joins its function.
            if (_functionName.empty())
                fail(missingFunction);
            completeArgument();
            completeFunction();
            _open = false;
        }
    }

private:
    static bool openDocLine(Cursor& cursor)
    {
        // Blanks before the marker are allowed, so indented comments count too.
        cursor.skipSpace();
        for (const char* marker : docMarkers)
        {
            if (cursor.startsWith(marker))
            {
                cursor.advance(std::strlen(marker));
                return true;
            }
        }
        return false;
    }

    void readDocLine(Cursor& cursor)
    {
        // Tags are tried on a copy. When none matches, the untouched cursor is read as plain text,
        // so an unknown tag such as "@note x" lands in the description as it stands.
        Cursor tagCursor = cursor;
        tagCursor.skipSpace();
        if (tagCursor.peek('@') || tagCursor.peek('\\'))
        {
            tagCursor.advance(1);
            for (const Tag& tag : tags)
            {
                // Only the beginning is compared: "@fnord" matches "fn" here and is then refused
                // by readFunctionTag, because no blank follows the tag.
                if (tagCursor.startsWith(tag.name))
                {
                    tagCursor.advance(std::strlen(tag.name));
                    readTag(tag.kind, tagCursor);
                    return;
                }
            }
        }
        readText(cursor);
    }

    void readTag(TagKind kind, Cursor& cursor)
    {
        _lastTag = kind;
        // Must come before the tag is read: a following @fn completes the function, and an
        // argument still pending would otherwise end up with the next one.
        completeArgument();
        switch (kind)
        {
        case TagKind::Function:
            readFunctionTag(cursor);
            break;
        case TagKind::Parameter:
            readParameterTag(cursor);
            break;
        case TagKind::Return:
            readReturnTag(cursor);
            break;
        case TagKind::None:
            break;
        }
    }

    void readFunctionTag(Cursor& cursor)
    {
        // A block may document several functions, as each @fn completes the one before it.
        completeFunction();
        if (!cursor.atSpaceOrEnd())
            fail(functionSyntax);
        std::string name = cursor.identifier();
        if (name.empty() || !cursor.atSpaceOrEnd())
            fail(functionSyntax);
        // With "@fn add Adds two numbers" the name is "add" and the description "Adds two
        // numbers". Text lines that follow are joined to it with a blank.
        _functionName = name;
        _functionDescription = cursor.restTrimmed();
    }

    void readParameterTag(Cursor& cursor)
    {
        if (_functionName.empty())
            fail(missingFunction);
        // The type comes before the name: "@param<Double> x The value" gives Double, "x" and "The
        // value".
        const ScriptValue::Type type = readType(cursor, parameterSyntax);
        std::string name = cursor.identifier();
        if (name.empty() || !cursor.atSpaceOrEnd())
            fail(parameterSyntax);
        _argumentName = name;
        _argumentDescription = cursor.restTrimmed();
        _argumentType = type;
        // The new argument is not in _arguments yet, so it is compared only with the earlier ones
        // of the same function. Case matters here, unlike in type names.
        for (const ArgumentDescriptor& arg : _arguments)
        {
            if (arg.getName() == name)
                fail("Argument '" + name + "' is already specified");
        }
    }

    void readReturnTag(Cursor& cursor)
    {
        if (_functionName.empty())
            fail(missingFunction);
        if (_returnType != ScriptValue::Void)
            fail(returnTypeTwice);
        _returnType = readType(cursor, returnSyntax);
        const std::string text = cursor.restTrimmed();
        if (!text.empty())
        {
            if (!_functionDescription.empty())
                _functionDescription += '\n';
            // The result has no description field of its own, so its text goes on a new line of
            // the function's: "Adds two numbers" with "@return<Double> the sum" becomes "Adds two
            // numbers\nResult: the sum".
            _functionDescription += "Result: " + text;
        }
    }

    void readText(const Cursor& cursor)
    {
        const std::string text = cursor.restTrimmed();
        // Leaving before the switch lets an empty comment line stand ahead of the first tag
        // without raising the missing tag error.
        if (text.empty())
            return;
        switch (_lastTag)
        {
        case TagKind::Function:
        case TagKind::Return:
            appendText(_functionDescription, text);
            break;
        case TagKind::Parameter:
            appendText(_argumentDescription, text);
            break;
        case TagKind::None:
            fail(missingTag);
        }
    }

    static void appendText(std::string& description, const std::string& text)
    {
        if (!description.empty())
            description += ' ';
        description += text;
    }

    // "<type>" after a tag; blanks may come before each of its parts.
    ScriptValue::Type readType(Cursor& cursor, const char* syntax) const
    {
        if (!cursor.expect('<'))
            fail(syntax);
        // The name is looked up before the closing bracket is checked, so "<>" or "<Foo" is
        // answered with the list of known types and not with the syntax text.
        const ScriptValue::Type type = lookUpType(cursor.identifier());
        if (!cursor.expect('>'))
            fail(syntax);
        return type;
    }

    ScriptValue::Type lookUpType(const std::string& name) const
    {
        for (const TypeName& entry : typeNames)
        {
            // Case is ignored: "<double>" and "<Double>" are the same type.
            if (Poco::icompare(name, std::string(entry.name)) == 0)
                return entry.type;
        }
        fail("The type name should be among: " + typeNameList());
    }

    void completeArgument()
    {
        // With nothing pending this does nothing, so it can be called at every tag and at the end
        // of a block.
        if (_argumentName.empty())
            return;
        _arguments.emplace_back(_argumentName, _argumentDescription, _argumentType);
        _argumentName.clear();
        _argumentDescription.clear();
        _argumentType = ScriptValue::Void;
    }

    void completeFunction()
    {
        if (_functionName.empty())
            return;
        _functions.emplace_back(_functionName, _functionDescription, _returnType, _arguments);
        _functionName.clear();
        _functionDescription.clear();
        // The return type and the arguments must not carry over: a kept type would make the next
        // function's @return fail as given twice.
        _returnType = ScriptValue::Void;
        _arguments.clear();
    }

    // Never returns. The checks above go on without an else, and lookUpType ends without a value,
    // because of this.
    [[noreturn]] void fail(const std::string& text) const
    {
        throw Poco::SyntaxException("Script doxygen parsing error: " + text + " (line " +
                                    Poco::NumberFormatter::format(_lineNumber) + ")");
    }

    std::vector<FunctionDescriptor>& _functions;

    std::string _functionName;
    std::string _functionDescription;
    ScriptValue::Type _returnType = ScriptValue::Void;
    std::vector<ArgumentDescriptor> _arguments;

    std::string _argumentName;
    std::string _argumentDescription;
    ScriptValue::Type _argumentType = ScriptValue::Void;

    bool _open = false;
    // Kept across blocks: text at the start of a later block follows it.
    TagKind _lastTag = TagKind::None;
    int _lineNumber = 0;
};

} // namespace

ScriptDescriptorParser::ScriptDescriptorParser(std::vector<FunctionDescriptor>& functions)
    : _functions(functions)
{
}

void ScriptDescriptorParser::parse(const std::string& text, const std::string& language)
{
    // Cleared ahead of the language check, so the list never keeps the results of an earlier text.
    _functions.clear();
    // Only Lua comments are understood; any other language documents nothing.
    if (language != "lua")
        return;
    BlockReader reader(_functions);
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        // The newline is left out of the line; a carriage return before it stays and counts as a
        // blank. For "--! @fn f\nx", 11 characters long, the lines end at 9 and 11, and pos moves
        // to 10 and then 12, which stops the loop.
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        reader.readLine(text.substr(pos, end - pos), ++number);
        pos = end + 1;
    }
    // One more, empty, line completes a block at the very end of the text.
    reader.readLine(std::string(), ++number);
}

} // namespace Scripting
} // namespace Util
