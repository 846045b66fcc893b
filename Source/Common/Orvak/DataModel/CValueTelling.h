#pragma once

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::DataModel
{
// Stands while a parameter tells its listeners that its value changed, on the calling thread; tellings
// nest, as what one listener sets may tell the listeners of another. What a listener sets off that is
// better done once every listener was told (one change for what the links of a value ask together,
// rather than one for each link, each setting off again what the one before it set off) waits for the
// outermost telling to end.
class CValueTelling
{
public:
    CValueTelling();
    // The outermost one runs what waits for it, in the order it was asked for.
    ~CValueTelling();
    CValueTelling(const CValueTelling&) = delete;
    CValueTelling& operator=(const CValueTelling&) = delete;

    [[nodiscard]] static bool IsUnderWay();
    // Runs the command (not owned; it must stand until then) once the outermost telling under way has
    // ended, once however often it is asked for meanwhile; at once where none is under way.
    static void RunOnceTold(Core::ICommand& command);

private:
    // The exceptions under way as it began: one thrown since, passing through, runs nothing.
    int m_exceptions;
};
} // namespace Orvak::DataModel
