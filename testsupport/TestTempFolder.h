#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

// Every test process keeps its files in a temporary folder of its own, made
// at its start and removed with all it holds at its end. A test and its
// French twin run side by side, other checkouts' tests may run beside them,
// and process ids come round again after some thousands of processes (a run
// of the suite starts about three thousand): without it they would meet each
// other's files under fixed names in the shared folder, and every run would
// leave its files there.
class TestTempFolder
{
public:
    // Made inside the folder TMPDIR names (else /tmp), then named in TMPDIR,
    // where the test framework, the standard library and the toolkit look
    // for the temporary folder.
    TestTempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string path = std::string(base && *base ? base : "/tmp") + "/vorn-test-XXXXXX";
        if (!mkdtemp(path.data()))
        {
            std::perror("TestTempFolder: mkdtemp");
            return;
        }
        // Open to others, as the shared folder is: a test that checks a
        // refusal as an unprivileged user reaches its own folders inside.
        chmod(path.c_str(), 0755);
        mPath = path;
        setenv("TMPDIR", mPath.c_str(), 1);
    }
    ~TestTempFolder()
    {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    TestTempFolder(const TestTempFolder&) = delete;
    TestTempFolder& operator=(const TestTempFolder&) = delete;

    bool IsMade() const { return !mPath.empty(); }

private:
    std::string mPath;
};
