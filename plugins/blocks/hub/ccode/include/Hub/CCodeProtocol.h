// The messages between the C code engine and its runner process: frames of a
// 32-bit little-endian length, a type byte and the fields in order. Both
// sides build and read them with the same writer and reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Hub
{
namespace CCodeProtocol
{

enum class Message : std::uint8_t
{
    // engine -> runner
    Reset = 1,   // -> Result(0)
    IncludePath, // text -> Result(library result)
    LibraryPath, // text -> Result
    Define,      // text name, text value -> Result(0)
    AddFile,     // text path -> Ok | Error
    AddFunction, // text name, u32 n, n texts, text result type -> Ok | Error
    Compile,     // text code, text header -> Ok | Error
    Lookup,      // text name -> Found(u8)
    Call,        // text name, u8 caller kind, arguments, u32 limit ms -> Done | Failed | Crashed
    HostDone,    // answer to Trace or Notify: go on
    HostAbort,   // answer to Trace or Notify: text; end the call with it
    Opened,      // -> Files
    Folder,      // text: the folder relative paths are read from -> Result(0 | -1)
    Served,      // answer to Read: i32 errno (0 when served), bytes of the file
                 // runner -> engine
    Ready = 32,  // once, after start
    Ok,
    Error,   // i32 code, text
    Result,  // i32
    Found,   // u8
    Done,    // results of the caller kind
    Failed,  // text: the call ended by error(); the runner goes on
    Crashed, // text: a processor exception, or in place of Ready why user code
             // cannot run; the runner exits
    Trace,   // text, during a call
    Notify,  // u32 time stamp, bytes, during a call
    Files,   // u32 n, n times text path and text SHA-256: what the compiler read since Reset
    Load,    // as Files, during a request: the libraries the compiler or user C is about
             // to load, answered by HostDone (load them) or HostAbort (text: do not)
    Read,    // text absolute path, during a request: a file root's runner may not
             // open as its own user, answered by Served
};

// How a call passes its arguments and results.
enum class CallerKind : std::uint8_t
{
    Simple = 1,    // no arguments, no results
    DataEvent = 2, // u32 time, bytes data (at most 65535)
    CCode = 3,     // floats input, floats output, u8 valid -> u8 result, u8 valid, floats output
};

// The time limit of every request but a call, which brings its own.
constexpr std::uint32_t kRequestLimitMs = 30000;
// A runner whose engine has not ended a request this long after its time
// limit ends itself: the engine may be stopped or gone.
constexpr std::uint32_t kOverrunMs = 1000;

// What the engine tells the runner's watchdog (the runner started with
// --watch), which ends a runner that still uses the processor once its
// request outlived its time limit by kWatchOverrunMs, or between requests,
// even where user code disarmed the runner's own deadline: fixed messages of
// a kind byte, a u64 time on the system's monotonic clock (monotonicNs),
// which both read, and a u32. Being times rather than events, they are read
// when the watchdog has a reason to look, not each as it comes.
enum class WatchMessage : std::uint8_t
{
    Request = 1, // when it was sent, its time limit in ms
    Answered,    // when its answer came, 0
};
constexpr std::size_t kWatchMessageSize = 13;
// After the runner's own deadline, so that normally the runner or the engine
// acts first.
constexpr std::uint32_t kWatchOverrunMs = 1500;
// The processor time in milliseconds the runner's threads may ask in any
// second outside requests (running, or ready to run) before its watchdog ends
// it: past its request's limit and kWatchOverrunMs (a little more than none,
// for the runner's last steps after an answer); and between requests.
constexpr std::uint32_t kOverdueBudgetMs = 20;
constexpr std::uint32_t kIdleBudgetMs = 100;
// What the watchdog writes on its standard output, which stays open until it
// exits: once it holds the runner; then, as it ends the runner or finds it
// ended, why.
constexpr char kWatching = 'W';
constexpr char kRunnerEnded = 'R';          // by itself
constexpr char kEndedBetweenRequests = 'I'; // it asked more than kIdleBudgetMs
constexpr char kEndedPastLimit = 'L';       // it asked more than kOverdueBudgetMs
constexpr char kCannotGoOn = 'F';           // its figures could not be read
// The watchdog's exit status where the kernel gives it no process descriptor.
constexpr int kCannotWatch = 3;
// What a runner without its watchdog no longer holds.
constexpr const char* kUnwatched =
    "a runner whose user code disarms its deadline, or leaves a thread running, may go on "
    "using the processor while the application is stopped or between calls";

// Frames larger than this are refused: the peer is broken or hostile.
constexpr std::uint32_t kMaxFrameSize = 16u << 20;
constexpr std::size_t kHeaderSize = 4;

class Writer
{
public:
    explicit Writer(Message type);
    Writer& u8(std::uint8_t value);
    Writer& u32(std::uint32_t value);
    Writer& i32(std::int32_t value);
    Writer& text(const std::string& value);
    // A u32 count then the bytes.
    Writer& bytes(const void* data, std::size_t size);
    // A u32 count of floats then their bytes.
    Writer& floats(const float* data, std::size_t count);
    // The whole frame, length included.
    const std::string& frame();

private:
    std::string _frame;
};

// Reads the fields of one whole frame; reading past its end throws
// Poco::DataFormatException.
class Reader
{
public:
    // Keeps a reference: the frame must outlive the reader.
    explicit Reader(const std::string& frame);
    explicit Reader(std::string&&) = delete;
    Message getType() const { return _type; }
    std::uint8_t u8();
    std::uint32_t u32();
    std::int32_t i32();
    std::string text();
    // A u32 count then as many bytes; the count is checked against the frame.
    std::string bytes();
    // A u32 count of floats then their bytes.
    std::vector<float> floats();

private:
    const char* take(std::size_t size);

    const std::string& _frame;
    std::size_t _position;
    Message _type;
};

// Moves the first whole frame of buffer into frame; false while the buffer
// holds only part of one. Throws Poco::DataFormatException for an empty or
// oversized frame.
bool takeFrame(std::string& buffer, std::string& frame);

// The time limit of the request in a whole frame: a call's last field, or
// kRequestLimitMs. Poco::DataFormatException for a call too short to hold it.
std::uint32_t getTimeLimitMs(const std::string& frame);

// True for what the engine sends in answer to a message of the runner's
// during a request (HostDone, HostAbort, Served) rather than as a request.
bool isRequest(Message type);
// False for what the runner sends during a request (Trace, Notify, Load,
// Read): the request goes on.
bool endsRequest(Message type);

// Nanoseconds of the system's monotonic clock.
std::uint64_t monotonicNs();
struct WatchNote
{
    WatchMessage kind;
    std::uint64_t atNs;
    std::uint32_t limitMs;
};
// A message in a buffer of its own: it is sent once per request and answer.
void putWatchMessage(const WatchNote& note, char (&message)[kWatchMessageSize]);
// Moves the first whole message of buffer out; false while it holds only
// part of one.
bool takeWatchMessage(std::string& buffer, WatchNote& note);

} // namespace CCodeProtocol
} // namespace Hub
