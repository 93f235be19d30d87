#include "KorException.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

TEST(KorException, ToStringHeadersAndMessages)
{
    std::string s;
    KorException e("m1", KorException::ERROR);
    e << KorException("m2", KorException::WARNING);
    e.ToString(s);
    EXPECT_EQ(s, "  --EXCEPTION ERROR--\nm1\nm2");

    const std::pair<int, const char*> headers[] = {
        {KorException::WARNING, "WARNING"}, {KorException::FATAL_ERROR, "FATAL ERROR"}, {7, "UNKNOWN"}};
    for (const auto& [type, header] : headers)
    {
        KorException(header, static_cast<KorException::eExceptionType>(type)).ToString(s);
        EXPECT_EQ(s, std::string("  --EXCEPTION ") + header + "--\n" + header);
    }
}

TEST(KorException, ChainingKeepsOuterFirstAndPromotesType)
{
    KorException inner("detail", KorException::FATAL_ERROR);
    KorException middle("line 3", KorException::WARNING);
    middle << inner;
    EXPECT_EQ(middle.GetType(), KorException::FATAL_ERROR);

    KorException outer("file a.obj", KorException::ERROR);
    outer << middle;
    EXPECT_EQ(outer.GetType(), KorException::FATAL_ERROR);
    EXPECT_EQ(outer.GetMessages(), (std::vector<std::string>{"file a.obj", "line 3", "detail"}));

    // A lesser type never lowers the severity.
    KorException severe("s", KorException::FATAL_ERROR);
    severe << KorException("w", KorException::WARNING);
    EXPECT_EQ(severe.GetType(), KorException::FATAL_ERROR);
}

TEST(KorException, CopyIsIndependent)
{
    KorException a("a", KorException::WARNING);
    KorException b = a;
    b << KorException("b", KorException::ERROR);
    EXPECT_EQ(a.GetMessages().size(), 1u);
    EXPECT_EQ(a.GetType(), KorException::WARNING);
    a = b;
    EXPECT_EQ(a.GetMessages().size(), 2u);
}

TEST(KorReport, PrintsOneFlushedLine)
{
    testing::internal::CaptureStdout();
    KorReport("KorUndoManager::Undo", "The current function position is out of bounds");
    KorInfo("Growing Dictionary from 11 to 19 elements");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "KorUndoManager::Undo -> The current function position is out of bounds\n"
              "INFO : Growing Dictionary from 11 to 19 elements\n");
}

namespace
{
// Faults the sanitizers must not catch first: they would report them
// before the processor does.
__attribute__((noipa, no_sanitize("undefined"))) int Divide(int a, int b)
{
    return a / b;
}

__attribute__((noipa, no_sanitize("address"))) int Read(const volatile int* p)
{
    return *p;
}

std::string FaultMessage(int signal)
{
    return "The Win32 exception " + std::to_string(signal) + "has been detected";
}

// Faults while the translated exception unwinds, when asked to.
struct FaultsWhenDestroyed
{
    bool fault;
    ~FaultsWhenDestroyed()
    {
        if (fault)
            Read(reinterpret_cast<const volatile int*>(16));
    }
};

// A death test's child under the translator. Its faults end it by their
// default action, as without the translator (a sanitizer's report would end
// it with an exit code); a hang or a spin ends in the alarm's SIGALRM.
void BoundChild()
{
    for (int signal : {SIGFPE, SIGSEGV, SIGBUS})
        std::signal(signal, SIG_DFL);
    alarm(20);
    SetSETranslator();
}

// Divides by zero and ends the child, with 0 where KorException is caught.
void DivideAndExit(bool faultWhileUnwinding)
{
    volatile int zero = 0;
    try
    {
        FaultsWhenDestroyed faults{faultWhileUnwinding};
        std::printf("%d\n", Divide(7, zero));
    }
    catch (const KorException&)
    {
        std::_Exit(0);
    }
    std::_Exit(1);
}

// An alternate signal stack of the classic SIGSTKSZ, 8 KiB, above an
// unmapped page, so that running off its end faults.
void UseClassicAlternateStack()
{
    const long page = sysconf(_SC_PAGESIZE);
    char* region = static_cast<char*>(
        mmap(nullptr, page + 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    stack_t small = {};
    small.ss_sp = region + page;
    small.ss_size = 8192;
    if (region == MAP_FAILED || mprotect(region, page, PROT_NONE) != 0 || sigaltstack(&small, nullptr) != 0)
        std::_Exit(2);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Overwrites the links of a freed block with an address no process maps and
// asks for a block of its size: malloc walks the links and faults. (The
// sanitizer's allocator keeps no links in freed blocks.)
__attribute__((noipa)) void FaultInsideMalloc()
{
    void* block = std::malloc(4000);
    void* fence = std::malloc(32); // keeps the block off the top of the heap
    volatile std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    auto* links = reinterpret_cast<volatile std::uintptr_t*>(static_cast<std::uintptr_t>(address));
    links[0] = 4096;
    links[1] = 4096;
    std::printf("%p %p\n", fence, std::malloc(4000));
}
#endif
} // namespace

// The translation in a thread of its own, as a computing thread asks for
// it; the test's thread is left as it was. This file is compiled with
// -fnon-call-exceptions, which lets a faulting instruction throw.
TEST(KorException, TranslatedFaultsAreCaughtAsErrors)
{
    std::vector<std::string> caught;
    std::thread worker([&caught]
    {
        SetSETranslator();
        volatile int zero = 0;
        try
        {
            caught.push_back("no fault " + std::to_string(Divide(7, zero)));
        }
        catch (const KorException& e)
        {
            EXPECT_EQ(e.GetType(), KorException::ERROR);
            caught.insert(caught.end(), e.GetMessages().begin(), e.GetMessages().end());
        }
        // The thread goes on, and translates again.
        try
        {
            caught.push_back("no fault " + std::to_string(Read(reinterpret_cast<const volatile int*>(16))));
        }
        catch (const KorException& e)
        {
            caught.insert(caught.end(), e.GetMessages().begin(), e.GetMessages().end());
        }
    });
    worker.join();
    EXPECT_EQ(caught, (std::vector<std::string>{FaultMessage(SIGFPE), FaultMessage(SIGSEGV)}));
}

// Faults the translator cannot take end the process as they would without
// it. First a thread that did not ask for the translation, though another
// thread asked for it.
TEST(KorExceptionDeathTest, FaultsItCannotTakeEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SetSETranslator();
            std::thread other([]
            {
                volatile int zero = 0;
                try
                {
                    std::printf("%d\n", Divide(7, zero));
                }
                catch (const KorException&)
                {
                    std::fprintf(stderr, "caught\n");
                }
                std::_Exit(0);
            });
            other.join();
        },
        "");

    // A second fault while the translated exception unwinds.
    EXPECT_EXIT(
        {
            BoundChild();
            DivideAndExit(true);
        },
        testing::KilledBySignal(SIGSEGV), "");

    // On the classic alternate stack the throw may not fit: running off its
    // end is a second fault, which ends the process; where the throw fits,
    // the fault is caught.
    EXPECT_EXIT(
        {
            UseClassicAlternateStack();
            BoundChild();
            DivideAndExit(false);
        },
        [](int status)
        { return testing::ExitedWithCode(0)(status) || testing::KilledBySignal(SIGSEGV)(status); },
        "");

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // A fault inside malloc, in a thread of its own: its heap is fresh, and
    // the allocator takes its lock once a process has threads.
    EXPECT_EXIT(
        {
            BoundChild();
            std::thread worker([]
            {
                SetSETranslator();
                FaultInsideMalloc();
            });
            worker.join();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGSEGV), "");
#endif
}
