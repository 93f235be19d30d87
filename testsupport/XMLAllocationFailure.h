#pragma once

#include <pugixml.hpp>

#include <cstddef>

// While it lives, the XML library's n-th allocation from now on (n from 1)
// fails, as it would where memory runs out; the others are served as
// usual. A test runs an operation under n = 1, 2, … until the operation
// ends before its n-th allocation (Failed() false): every allocation has
// then failed once. One at a time; the library's hook is global.
class XMLAllocationFailure
{
public:
    explicit XMLAllocationFailure(long n)
    {
        sAllocate = pugi::get_memory_allocation_function();
        sDeallocate = pugi::get_memory_deallocation_function();
        sCount = 0;
        sFailing = n;
        sFailed = false;
        pugi::set_memory_management_functions(&Allocate, sDeallocate);
    }
    ~XMLAllocationFailure() { pugi::set_memory_management_functions(sAllocate, sDeallocate); }
    XMLAllocationFailure(const XMLAllocationFailure&) = delete;
    XMLAllocationFailure& operator=(const XMLAllocationFailure&) = delete;

    // Whether the n-th allocation came (and failed).
    static bool Failed() { return sFailed; }

private:
    static void* Allocate(std::size_t size)
    {
        if (++sCount == sFailing)
        {
            sFailed = true;
            return nullptr;
        }
        return sAllocate(size);
    }

    static inline pugi::allocation_function sAllocate = nullptr;
    static inline pugi::deallocation_function sDeallocate = nullptr;
    static inline long sCount = 0;
    static inline long sFailing = 0;
    static inline bool sFailed = false;
};
