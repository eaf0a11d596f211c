// A script engine, factory and listener for tests: each writes what it is
// asked into a log, so that a test can check which calls came and in what
// order, and what the engine saw at the time.
#pragma once

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptEngine.h"
#include "Util/Scripting/ScriptEngineFactory.h"
#include "Util/Scripting/ScriptEngineListener.h"
#include "Util/Scripting/ScriptError.h"
#include "Util/Scripting/ScriptFunction.h"
#include "Util/Scripting/ScriptSession.h"

#include <Poco/Exception.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ScriptTesting
{

using namespace Util::Scripting;

using Log = std::vector<std::string>;

// The names a context holds, as "{a,b}".
inline std::string namesOf(const ScriptContext& context)
{
    std::string text = "{";
    for (const auto& element : context)
    {
        if (text.size() > 1)
            text += ",";
        text += element.first;
    }
    return text + "}";
}

inline std::string sessionName(const ScriptSession* session)
{
    return session ? session->scopeName() : "(none)";
}

// The log is held by reference and must outlive the engine. Several engines can share one log, and
// the name in front of each line tells them apart.
class RecordingEngine : public ScriptEngine
{
public:
    RecordingEngine(const std::string& name, Log& log) : _name(name), _log(log) {}

    using ScriptEngine::call;

    // Starting and stopping flip the flag without a log line, so tests that compare a whole log
    // need not allow for them.
    void start() override { _started = true; }
    void stop() override { _started = false; }
    void loadModule(const std::string& name, const std::string& path) override
    {
        record("loadModule " + name + " " + path);
    }
    void loadModule(const std::string& name) override { record("loadModule " + name); }
    bool isStarted() const override { return _started; }

    // Puts the number of arguments into result, so two arguments come back as the Integer 2,
    // whichever answer is set. The using-declaration above keeps the base class overloads of call
    // visible, which these overrides would otherwise hide.
    bool call(const std::string& name, ScriptValue& result,
              const std::vector<ScriptValue>& args) override
    {
        // The session is read at the moment of the call, so the log shows which one was current
        // then; "(none)" stands for a null session.
        record("call " + name + " in " + sessionName(session()));
        result = ScriptValue(static_cast<int>(args.size()));
        return _answer;
    }

    bool call(const ScriptFunction& function) override
    {
        record("call function " + function.body() + " in " + sessionName(session()));
        return _answer;
    }

    bool execute(const std::string& code) override
    {
        record("execute " + code + " in " + sessionName(session()));
        return _answer;
    }

    // Records what the context held when the notice came.
    void resetContext(const ScriptContext* context) override
    {
        // The pointer is dereferenced without a test, so a notice must carry a context that is not
        // null.
        record("resetContext " + namesOf(*context));
    }

    // The body in the log is the one the function has when the notice comes, which lets a test
    // tell a notice before a change from one after it.
    void resetFunction(const ScriptFunction* function) override
    {
        record("resetFunction " + function->body());
    }

    const char* languageName() const override { return "test"; }

    // Sets what both forms of call and execute return from now on; the answer starts as true.
    void setAnswer(bool answer) { _answer = answer; }

private:
    void record(const std::string& what) { _log.push_back(_name + ": " + what); }

    std::string _name;
    Log& _log;
    bool _started = false;
    bool _answer = true;
};

class RecordingListener : public ScriptEngineListener
{
public:
    explicit RecordingListener(Log& log) : _log(log) {}

    void onScriptSessionError(const ScriptError& error, const ScriptSession& session) override
    {
        _log.push_back("error " + error._message + " in " + session.scopeName());
    }
    bool onScriptSessionBreakpoint(const ScriptError&, const ScriptSession& session) override
    {
        _log.push_back("breakpoint in " + session.scopeName());
        return true;
    }
    void onScriptSessionStarted(const ScriptSession& session) override
    {
        _log.push_back("started " + session.scopeName());
    }
    // The line is written before the hook runs, so it stands in the log even when the hook throws.
    void onScriptSessionFinished(const ScriptSession& session) override
    {
        _log.push_back("finished " + session.scopeName());
        if (_failOnFinish)
            _failOnFinish();
    }
    void onScriptEngineError(const std::string& language, const std::string& message) override
    {
        _log.push_back("engineError " + language + ": " + message);
    }

    // The finish notice then runs fail, which throws.
    void failOnFinish(std::function<void()> fail) { _failOnFinish = std::move(fail); }

private:
    Log& _log;
    std::function<void()> _failOnFinish;
};

// Answers with the engine registered for a language, or runs the given
// failure; records every question.
class RecordingFactory : public ScriptEngineFactory
{
public:
    explicit RecordingFactory(Log& log) : _log(log) {}

    // Logs the question first, so it is recorded even when the failure throws. A failure that
    // returns lets the lookup go on, and a language without an engine gives null.
    ScriptEngine* createScriptEngine(const std::string& language) const override
    {
        // A const method may write here, since const does not reach through the reference member.
        _log.push_back("create " + language);
        if (_failure)
            _failure();
        auto it = _engines.find(language);
        return it == _engines.end() ? nullptr : it->second;
    }

    void add(const std::string& language, ScriptEngine* engine) { _engines[language] = engine; }
    void failWith(std::function<void()> failure) { _failure = std::move(failure); }

private:
    Log& _log;
    // Plain pointers that the factory never deletes; adding a language twice keeps the later
    // engine.
    std::map<std::string, ScriptEngine*> _engines;
    std::function<void()> _failure;
};

} // namespace ScriptTesting
