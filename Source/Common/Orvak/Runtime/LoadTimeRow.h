#pragma once

#include <cstddef>

namespace Orvak::Runtime
{
// The rows of the module's load-time table, in the order in which they start: the product's entry
// file, the libraries under it, then the framework's files. Every subsystem provides its own rows
// (SLoadTimeRow); the order is fixed here, once, so no subsystem can start before what it needs.
enum class ELoadTimeRow
{
    ProductEntry,               // the product description object
    XmlParserLibrary,           // the XML parser's own static tables
    HostPlugInLibrary,          // the host library's connections object, view-kind and keyword tables
    ProductDescription,         // the analyser's parameter and curve descriptions
    AudioPluginDefaultSettings, // the default settings' type name
    AudioPluginModel,           // the cache of shared skin models
    BinaryFunctionComposition,
    BinaryLibraryFunctions,
    BinaryFunctionProxy,
    BinaryFunctionsCombination,
    Constant,
    ConstantBinaryFunction,
    ConstantComposition,
    ConstantFunction,
    ConstantsCombination,
    DataBuffer,
    MemberNames, // the member names of dynamic objects
    DynamicObject,
    EnvelopeTransformFunction,
    UnaryLibraryFunctions,
    FunctionProxy,
    FunctionsCombination,
    FunctionsComposition,
    DifferenceOperation,
    ProductOperation,
    DivisionOperation,
    SumOperation,
    PluginSettingsDialog, // the dialog's two constant sizes
    JoinedFunctions,
    LUTFunctions,
    InterfaceGUIDs, // the GUIDs of IConstant, IFunction and IBinaryFunction
    MIDICCSetting,
    SweptCurvesFunction,
    SweptValues,
    MacSelectors,      // the selector constants of the native layer
    MacViewRegistry,   // native view to widget
    MacWindowRegistry, // native window to window
};

constexpr size_t kLoadTimeRowCount = static_cast<size_t>(ELoadTimeRow::MacWindowRegistry) + 1;

// A short name of the row, for reports ("CDataBuffer", "binary library functions", ...); null for a
// value outside the load order.
[[nodiscard]] const char* GetLoadTimeRowName(ELoadTimeRow row);

enum class ELoadTimeRowKind
{
    // Nothing provides the row yet: its subsystem has not been built.
    Pending,
    // Its constants are compiled in: nothing runs.
    Constants,
    // It has a start routine, a stop routine or both.
    Routines
};

// What a subsystem provides for one row. The start routine establishes the row's state (registrations,
// tables); its result is only informative, since a refused registration leaves the first in force. The
// stop routine releases what the start made, at teardown. Either may be null.
struct SLoadTimeRow
{
    ELoadTimeRow row;
    ELoadTimeRowKind kind;
    bool (*start)();
    void (*stop)();
};

constexpr SLoadTimeRow LoadTimeRoutines(ELoadTimeRow row, bool (*start)(), void (*stop)() = nullptr)
{
    return {row, ELoadTimeRowKind::Routines, start, stop};
}

constexpr SLoadTimeRow LoadTimeConstants(ELoadTimeRow row)
{
    return {row, ELoadTimeRowKind::Constants, nullptr, nullptr};
}

// Marks, in a subsystem's list, a row whose class or table that subsystem has not built yet.
constexpr SLoadTimeRow LoadTimePending(ELoadTimeRow row)
{
    return {row, ELoadTimeRowKind::Pending, nullptr, nullptr};
}

// A subsystem's rows, in any order.
struct SLoadTimeRows
{
    const SLoadTimeRow* rows;
    size_t count;
};

template <size_t N>
constexpr SLoadTimeRows MakeLoadTimeRows(const SLoadTimeRow (&rows)[N])
{
    return {rows, N};
}
} // namespace Orvak::Runtime
