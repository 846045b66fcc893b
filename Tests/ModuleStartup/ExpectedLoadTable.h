#pragma once

// The module's load-time table as it must stand: its rows in load order, and every class that saved
// state re-creates by GUID with the texts the saved format stores. Shared by the start-up tests and by
// the test bundle, which runs the same registration check inside a loaded module.
//
// A row or class whose subsystem has not landed yet is pending here; the change that builds it turns
// its entries into present ones (a class entry names the class; a row entry loses its pending flag).

#include "Orvak/Runtime/LoadTimeRow.h"

#include <cstddef>
#include <string>

namespace LoadTimeTest
{
struct SExpectedRow
{
    Orvak::Runtime::ELoadTimeRow row;
    const char* name;
    bool pending;
};

struct SExpectedClass
{
    const char* name;
    Orvak::Runtime::ELoadTimeRow row;
    const char* classGUID;     // as saved state stores it
    const char* interfaceGUID; // the second key's GUID; null for a class registered under its own GUID only
    // Null while the class is not built. The class's own GUID constant.
    const char* (*codeGUID)();
    // Whether the registry, asked with these two GUIDs, creates a new object of exactly this class.
    bool (*createsAsClass)(const char* classId, const char* keyId);
    bool (*createsAsInterface)(const char* classId, const char* keyId);

    [[nodiscard]] bool IsPending() const { return codeGUID == nullptr; }
};

extern const SExpectedRow kExpectedRows[];
extern const size_t kExpectedRowCount;

extern const SExpectedClass kExpectedClasses[];
extern const size_t kExpectedClassCount;

// The interface GUIDs used as second keys, as saved state stores them.
extern const char* const kIConstant;
extern const char* const kIFunction;
extern const char* const kIBinaryFunction;

// Creates every present class under each of its keys and under every key it must not answer to, and
// asks each pending class's keys for nothing. One line per fault; empty when the registry is right.
[[nodiscard]] std::string CheckRegistrations();
} // namespace LoadTimeTest
