/*
 * Reports errors by hand to check which kinds make a formula fail and how a byte offset becomes a
 * line and a column.
 */
#include "Orvak/SkinEngine/Formula/CFormulaErrorReporter.h"

#include <gtest/gtest.h>

using namespace Orvak::SkinEngine;

TEST(FormulaErrorReporter, OnlyLexicalErrorsLeaveTheFormulaStanding)
{
    CFormulaErrorReporter errors;
    errors.Report(EFormulaErrorKind::Lexical, "1 @", 2, "unexpected character '@'");
    EXPECT_FALSE(errors.HasFailure());
    for (EFormulaErrorKind kind : {EFormulaErrorKind::IncompleteToken, EFormulaErrorKind::Syntax, EFormulaErrorKind::Limit,
                                   EFormulaErrorKind::OutOfMemory})
    {
        // A new reporter for each kind, so that the failure and the counts come from that one
        // report.
        CFormulaErrorReporter failing;
        failing.Report(kind, "", 0, "failed");
        EXPECT_TRUE(failing.HasFailure());
        EXPECT_EQ(failing.GetCount(kind), 1u);
        EXPECT_EQ(failing.GetTotalCount(), 1u);
    }
}

TEST(FormulaErrorReporter, PlacesErrorsByLineAndColumn)
{
    const char* text = "a +\nb *\n\n  c";
    struct SPlace
    {
        size_t offset;
        size_t line;
        size_t column;
    };
    const SPlace places[] = {{0, 1, 1}, {3, 1, 4}, {4, 2, 1}, {6, 2, 3}, {8, 3, 1}, {11, 4, 3}, {12, 4, 4}, {99, 4, 4}};
    CFormulaErrorReporter errors;
    for (const SPlace& p : places)
        errors.Report(EFormulaErrorKind::Syntax, text, p.offset, "");
    ASSERT_EQ(errors.GetErrors().size(), std::size(places));
    for (size_t i = 0; i < std::size(places); ++i)
    {
        SCOPED_TRACE(places[i].offset);
        EXPECT_EQ(errors.GetErrors()[i].line, places[i].line);
        EXPECT_EQ(errors.GetErrors()[i].column, places[i].column);
    }
    // Past the end counts as the end.
    EXPECT_EQ(errors.GetErrors().back().offset, 12u);
}
