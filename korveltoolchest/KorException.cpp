#include "KorException.h"

#include "KorReportHold.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include <link.h>
#include <signal.h>
#include <ucontext.h>

KorException::KorException(const std::string& message, eExceptionType type)
    : m_type(type), m_messages{message}
{
}

KorException& KorException::operator<<(const KorException& other)
{
    if (static_cast<int>(other.m_type) > static_cast<int>(m_type))
        m_type = other.m_type;
    m_messages.insert(m_messages.end(), other.m_messages.begin(), other.m_messages.end());
    return *this;
}

void KorException::ToString(std::string& out) const
{
    switch (static_cast<int>(m_type))
    {
    case WARNING:
        out = "  --EXCEPTION WARNING--";
        break;
    case ERROR:
        out = "  --EXCEPTION ERROR--";
        break;
    case FATAL_ERROR:
        out = "  --EXCEPTION FATAL ERROR--";
        break;
    default:
        out = "  --EXCEPTION UNKNOWN--";
        break;
    }
    for (const std::string& m : m_messages)
    {
        out += '\n';
        out += m;
    }
}

namespace
{
// Hardware faults reach a POSIX process as signals, whose handlers are the
// process's. The translation is asked for per thread: a thread that did
// not ask leaves its faults to whatever handled them before (the default
// action, or a sanitizer's report).
thread_local bool tTranslates = false;

constexpr int kFaults[] = {SIGFPE, SIGSEGV, SIGBUS};
struct sigaction gPrevious[3];
std::once_flag gInstalled;

// Where the code of the library that holds malloc lies (the C library, or
// a sanitizer's runtime). A fault there may come while the faulting thread
// holds the allocator's lock, and the throw allocates: it would wait for
// that lock for ever. Were the allocator linked into the program itself,
// no fault of the program would be translated.
std::uintptr_t gAllocatorBegin = 0;
std::uintptr_t gAllocatorEnd = 0;

int FindAllocator(dl_phdr_info* library, std::size_t, void* data)
{
    const std::uintptr_t allocate = *static_cast<const std::uintptr_t*>(data);
    std::uintptr_t begin = UINTPTR_MAX;
    std::uintptr_t end = 0;
    for (int i = 0; i < library->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = library->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        begin = std::min<std::uintptr_t>(begin, library->dlpi_addr + segment.p_vaddr);
        end = std::max<std::uintptr_t>(end, library->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    }
    if (allocate < begin || allocate >= end)
        return 0;
    gAllocatorBegin = begin;
    gAllocatorEnd = end;
    return 1;
}

// The address of the faulting instruction, or 0 where this processor's
// signal context is not known (nothing is translated there).
std::uintptr_t FaultingInstruction(const void* context)
{
    if (context == nullptr)
        return 0;
    const mcontext_t& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(machine.pc);
#else
    (void)machine;
    return 0;
#endif
}

// Whether the signal is a fault that this thread asked to translate and
// that can be thrown without hanging. The handler allocates nothing before
// this says yes.
bool Translatable(const siginfo_t* info, const void* context)
{
    // A signal sent by kill or raise is not a fault of this thread's code.
    if (!tTranslates || info == nullptr || info->si_code <= 0)
        return false;
    // A fault while an exception is on its way to its catch clause (in a
    // destructor that the unwinding runs, say): a second throw would end in
    // std::terminate, or throw again from the same place.
    if (std::uncaught_exceptions() > 0)
        return false;
    const std::uintptr_t at = FaultingInstruction(context);
    return at != 0 && (at < gAllocatorBegin || at >= gAllocatorEnd);
}

int Slot(int signal)
{
    return signal == SIGFPE ? 0 : signal == SIGSEGV ? 1 : 2;
}

// Hands the signal to the handler that stood before ours.
void PassOn(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = gPrevious[Slot(signal)];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
    {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN)
    {
        previous.sa_handler(signal);
        return;
    }
    // The default action. A fault happens again when the handler returns
    // and then ends the process; a signal sent by kill is raised again.
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    if (info == nullptr || info->si_code <= 0)
        raise(signal);
}

void Translate(int signal, siginfo_t* info, void* context)
{
    if (!Translatable(info, context))
    {
        PassOn(signal, info, context);
        return;
    }
    // Leaving by a throw skips the return that would give back the signal
    // mask the fault interrupted. It is given back as the throw leaves this
    // handler, when the runtime already counts the exception as uncaught.
    struct Unblocking
    {
        const sigset_t* interrupted;
        ~Unblocking() { pthread_sigmask(SIG_SETMASK, interrupted, nullptr); }
    } unblocking{&static_cast<const ucontext_t*>(context)->uc_sigmask};
    // The handler is left by this throw, through the signal's frame, into
    // the faulting code; that code's unwind tables must cover the faulting
    // instruction (GCC's -fnon-call-exceptions): see the header for what
    // happens elsewhere.
    throw KorException("The Win32 exception " + std::to_string(signal) + "has been detected",
                       KorException::ERROR);
}

void InstallHandlers()
{
    std::uintptr_t allocate = reinterpret_cast<std::uintptr_t>(&std::malloc);
    dl_iterate_phdr(FindAllocator, &allocate);
    struct sigaction action = {};
    action.sa_sigaction = Translate;
    // On the thread's alternate stack when it has one, so that a stack
    // overflow still reaches the sanitizer's handler.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // The kernel blocks the three faults while the handler runs, until its
    // throw has left it: a second fault then (the throw running off an
    // alternate stack too small for it) ends the process at once by its
    // default action, whatever stack is left.
    sigemptyset(&action.sa_mask);
    for (int signal : kFaults)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kFaults)
        sigaction(signal, &action, &gPrevious[Slot(signal)]);
}
} // namespace

void SetSETranslator()
{
    std::call_once(gInstalled, InstallHandlers);
    tTranslates = true;
}

#include <iostream>

void KorReport(const std::string& origin, const std::string& text)
{
    if (KorReportHold::Take(origin + " -> " + text))
        return;
    std::cout << origin << " -> " << text << std::endl;
}

void KorInfo(const std::string& text)
{
    std::cout << "INFO : " << text << std::endl;
}
