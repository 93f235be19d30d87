#pragma once

#include <string>
#include <vector>

// The one exception type of the libraries, thrown by value. A catching level
// builds its own exception, chains the caught one with operator<<, and throws
// again, so the outermost context comes first in the message list.
class KorException
{
public:
    enum eExceptionType : int
    {
        WARNING = 0,
        ERROR = 1,
        FATAL_ERROR = 2
    };

    KorException(const std::string& message, eExceptionType type);
    KorException(const KorException&) = default;
    KorException& operator=(const KorException&) = default;

    eExceptionType GetType() const { return m_type; }
    const std::vector<std::string>& GetMessages() const { return m_messages; }

    // Keeps the more severe type and appends the other's messages in order.
    KorException& operator<<(const KorException& other);

    // The type's header, then each message on its own line; no final newline.
    void ToString(std::string& out) const;

private:
    eExceptionType m_type;
    std::vector<std::string> m_messages;
};

// From this call on, a hardware fault of the calling thread (integer
// division by zero, access through an invalid address: SIGFPE, SIGSEGV,
// SIGBUS) throws KorException of type ERROR, "The Win32 exception <signal
// number>has been detected", where the fault happened. Other threads keep
// their faults as signals.
//
// Only a function compiled with -fnon-call-exceptions is ready for a throw
// from one of its instructions. A fault in a function compiled without it
// still throws: where the compiler gave that function no exception table
// (nothing in it could throw), the exception passes through it without
// running its destructors (a lock_guard leaves its mutex locked) and
// reaches a catch clause of its callers; where it gave it one (a try block,
// a destructor to run past a call), or no unwind information at all, the
// process ends in std::terminate (SIGABRT).
//
// Some faults are not translated: a fault inside the library that holds
// malloc (the C library, or a sanitizer's runtime), where the throw could
// wait for ever for a lock that the faulting code holds, and a second fault
// while an exception is on its way to its catch clause (in a destructor
// that the unwinding runs, or in the translation's own throw: an alternate
// signal stack too small for it). They end the process as they would
// without this call (the signal's default action, or the handler that
// stood before it); one raised before the throw has left the translator's
// handler takes the default action at once.
void SetSETranslator();

// The libraries' non-exceptional failure report: one line on standard output,
// "<origin> -> <text>", flushed. Origin is "Class::Method" or a function name.
// Inside a computation that holds its lines (KorReportHold) the line is kept
// by the hold instead.
void KorReport(const std::string& origin, const std::string& text);
// An informational line: "INFO : <text>", flushed.
void KorInfo(const std::string& text);
