/*
 * Parses formula texts with CFormulaTree::Parse and compares either the tree, written out as text,
 * or the reported errors. There are three outcomes: a tree without errors, a tree with lexical
 * errors where stray characters were skipped, and no tree after an incomplete token, a syntax
 * error or a passed limit. ExpectShapes covers the first and ExpectFailureWithoutTree the last.
 * The later tests pin the limits on parentheses, depth, nodes and length, where the parse must
 * stop with a single error.
 */
#include "Orvak/SkinEngine/Formula/CFormulaTree.h"

#include "SkinEngine/Formula/FormulaTreeText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Orvak::SkinEngine;
using Orvak::SkinEngine::Testing::FormulaTreeDepth;
using Orvak::SkinEngine::Testing::FormulaTreeText;
using Orvak::SkinEngine::Testing::Repeat;

namespace
{
struct SShapeCase
{
    std::string_view formula;
    const char* tree;
};

// A failed ASSERT leaves only this helper, so the remaining formulas of the call are skipped while
// the calling test goes on. The error count is checked too, because Succeeded is also true for a
// formula with skipped characters.
void ExpectShapes(std::initializer_list<SShapeCase> cases)
{
    for (const SShapeCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.formula));
        const CFormulaTree parsed = CFormulaTree::Parse(c.formula);
        ASSERT_TRUE(parsed.Succeeded());
        EXPECT_EQ(parsed.GetErrors().GetTotalCount(), 0u);
        EXPECT_EQ(FormulaTreeText(parsed.GetRoot()), c.tree);
    }
}

// Callers go on to read the first error, so the list must not be empty. The root must be null so
// that a half-built tree cannot be taken for a result.
void ExpectFailureWithoutTree(const CFormulaTree& parsed)
{
    EXPECT_FALSE(parsed.Succeeded());
    EXPECT_EQ(parsed.GetRoot(), nullptr);
    EXPECT_TRUE(parsed.GetErrors().HasFailure());
    EXPECT_FALSE(parsed.GetErrors().GetErrors().empty());
}

} // namespace

TEST(FormulaGrammar, OperatorsBindByPrecedenceAndFromTheLeft)
{
    // Powers group from the left as well: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. The % operator
    // shares its level with *, so 7%4*2 is 3*2 = 6. Comparisons such as < bind tighter than == and
    // !=.
    ExpectShapes({
        {"1+2*3", "(PLUS 1 (MULT 2 3))"},
        {"(1+2)*3", "(MULT (PLUS 1 2) 3)"},
        {"((1))", "1"},
        {"2^3^2", "(POW (POW 2 3) 2)"},
        {"a-b-c", "(MINUS (MINUS (PARAM a) (PARAM b)) (PARAM c))"},
        {"8/4/2", "(DIV (DIV 8 4) 2)"},
        {"7%4*2", "(MULT (MOD 7 4) 2)"},
        {"2*3^2", "(MULT 2 (POW 3 2))"},
        {"1+2<3*4", "(LTH (PLUS 1 2) (MULT 3 4))"},
        {"a<b==c<d", "(EQUALS (LTH (PARAM a) (PARAM b)) (LTH (PARAM c) (PARAM d)))"},
        {"a==b!=c", "(NOTEQUALS (EQUALS (PARAM a) (PARAM b)) (PARAM c))"},
        {"a>=b<=c>d", "(GT (LTEQ (GTEQ (PARAM a) (PARAM b)) (PARAM c)) (PARAM d))"},
        {"a or b and c", "(OR (PARAM a) (AND (PARAM b) (PARAM c)))"},
        {"a and b or c", "(OR (AND (PARAM a) (PARAM b)) (PARAM c))"},
        {"a or b or c", "(OR (OR (PARAM a) (PARAM b)) (PARAM c))"},
        {" \t\r\n\f1 \t+\n2 ", "(PLUS 1 2)"},
    });
}

TEST(FormulaGrammar, PrefixOperatorsApplyToAPrimaryOnly)
{
    // A prefix takes only the operand next to it and so binds tighter than ^: -2^2 is (-2)^2 = 4,
    // not -4. A second prefix needs parentheses, as in -(-x).
    ExpectShapes({
        {"-x^2", "(POW (NEGATE (PARAM x)) 2)"},
        {"-2^2", "(POW (NEGATE 2) 2)"},
        {"2^-1", "(POW 2 (NEGATE 1))"},
        {"1 - -1", "(MINUS 1 (NEGATE 1))"},
        {"-(-x)", "(NEGATE (NEGATE (PARAM x)))"},
        {"!(not x)", "(NOT (NOT (PARAM x)))"},
        {"not 0", "(NOT 0)"},
        {"!a == b", "(EQUALS (NOT (PARAM a)) (PARAM b))"},
        {"-f(x)", "(NEGATE (IDENT:f (PARAM x)))"},
    });
}

TEST(FormulaGrammar, EachOperatorSpellingGivesOneKindAndKeepsItsText)
{
    struct SSpelling
    {
        const char* formula;
        const char* tree;
        // Operators keep the spelling used in the formula, but NEGATE and PARAM nodes carry a
        // fixed name. The name of a variable has to be taken from the leaf below PARAM.
        const char* rootText;
    };
    const SSpelling spellings[] = {
        {"a||b", "(OR (PARAM a) (PARAM b))", "||"},
        {"a or b", "(OR (PARAM a) (PARAM b))", "or"},
        {"a&&b", "(AND (PARAM a) (PARAM b))", "&&"},
        {"a and b", "(AND (PARAM a) (PARAM b))", "and"},
        {"a==b", "(EQUALS (PARAM a) (PARAM b))", "=="},
        {"a=b", "(EQUALS (PARAM a) (PARAM b))", "="},
        {"a!=b", "(NOTEQUALS (PARAM a) (PARAM b))", "!="},
        {"a<>b", "(NOTEQUALS (PARAM a) (PARAM b))", "<>"},
        {"!a", "(NOT (PARAM a))", "!"},
        {"not a", "(NOT (PARAM a))", "not"},
        {"-a", "(NEGATE (PARAM a))", "NEGATE"},
        {"a", "(PARAM a)", "PARAM"},
    };
    for (const SSpelling& s : spellings)
    {
        SCOPED_TRACE(s.formula);
        const CFormulaTree parsed = CFormulaTree::Parse(s.formula);
        ASSERT_TRUE(parsed.Succeeded());
        EXPECT_EQ(FormulaTreeText(parsed.GetRoot()), s.tree);
        EXPECT_EQ(parsed.GetRoot()->GetText(), s.rootText);
    }

    // Both spellings in one formula give the same tree.
    ExpectShapes({
        {"x=1 and x==1", "(AND (EQUALS (PARAM x) 1) (EQUALS (PARAM x) 1))"},
        {"a<>b and a!=b", "(AND (NOTEQUALS (PARAM a) (PARAM b)) (NOTEQUALS (PARAM a) (PARAM b)))"},
    });
}

TEST(FormulaGrammar, KeywordsAreWholeLowerCaseWordsOnly)
{
    // A word is read to its full length before it is compared with the keywords, and digits and
    // dots continue it, so or2 and or.x are variables. The comparison is exact in case. A number
    // ends before a letter, so 1or 2 splits into 1, or and 2.
    ExpectShapes({
        {"orx", "(PARAM orx)"},
        {"or2", "(PARAM or2)"},
        {"or.x", "(PARAM or.x)"},
        {"order", "(PARAM order)"},
        {"android", "(PARAM android)"},
        {"nothing", "(PARAM nothing)"},
        {"true.x", "(PARAM true.x)"},
        {"false2", "(PARAM false2)"},
        {"o", "(PARAM o)"},
        {"an", "(PARAM an)"},
        {"no", "(PARAM no)"},
        {"tru", "(PARAM tru)"},
        {"fals", "(PARAM fals)"},
        {"And", "(PARAM And)"},
        {"True", "(PARAM True)"},
        {"NOT", "(PARAM NOT)"},
        {"sin", "(PARAM sin)"},
        {"a or(b)", "(OR (PARAM a) (PARAM b))"},
        {"1or 2", "(OR 1 2)"},
        {"not(x)", "(NOT (PARAM x))"},
        {"true and false", "(AND BOOLEAN:true BOOLEAN:false)"},
    });
}

TEST(FormulaGrammar, LiteralsAreLeavesWithTheirTextAsWritten)
{
    // Quotes, hash signs and escapes stay in the node text, so code that uses the value has to
    // decode it. The byte 0xFF is accepted inside a string, though outside one it is a lexical
    // error.
    ExpectShapes({
        {"42", "42"},
        {"007", "007"},
        {"12.25", "12.25"},
        {".5", ".5"},
        {"'it\\'s'", "STRING:'it\\'s'"},
        {"'\\u00e9\\n\\r\\t\\\\'", "STRING:'\\u00e9\\n\\r\\t\\\\'"},
        {"'caf\xE9 ~ \xFF'", "STRING:'caf\xE9 ~ \xFF'"},
        {"#2024-01-01 12:00#", "DATETIME:#2024-01-01 12:00#"},
        {"#line\nbreak#", "DATETIME:#line\nbreak#"},
        {"'a' = 'a'", "(EQUALS STRING:'a' STRING:'a')"},
        {"true + true", "(PLUS BOOLEAN:true BOOLEAN:true)"},
    });

    struct SKind
    {
        const char* formula;
        EFormulaNodeKind kind;
    };
    // The tree text prints integers and floats alike, so their kinds are checked on the nodes. A
    // decimal point is enough to make 1.0 a FLOAT.
    const SKind kinds[] = {
        {"42", EFormulaNodeKind::INTEGER}, {".5", EFormulaNodeKind::FLOAT},     {"1.0", EFormulaNodeKind::FLOAT},
        {"'a'", EFormulaNodeKind::STRING}, {"#d#", EFormulaNodeKind::DATETIME}, {"false", EFormulaNodeKind::BOOLEAN},
    };
    for (const SKind& k : kinds)
    {
        SCOPED_TRACE(k.formula);
        const CFormulaTree parsed = CFormulaTree::Parse(k.formula);
        ASSERT_TRUE(parsed.Succeeded());
        EXPECT_EQ(parsed.GetRoot()->GetKind(), k.kind);
        EXPECT_EQ(parsed.GetRoot()->GetChildCount(), 0u);
    }
}

TEST(FormulaGrammar, CallsAndVariablesAreToldApartByTheirShape)
{
    // Parentheses after a name make it a call even when empty, so g and g(x) can stand in one
    // formula. Extra parentheses around an argument leave no node: f((1)) has the single child 1.
    ExpectShapes({
        {"f()", "(IDENT:f)"},
        {"f(1, x)", "(IDENT:f 1 (PARAM x))"},
        {"f((1))", "(IDENT:f 1)"},
        {"min(3, max(1, 2))", "(IDENT:min 3 (IDENT:max 1 2))"},
        {"f(-1, !x, 'a', #d#)", "(IDENT:f (NEGATE 1) (NOT (PARAM x)) STRING:'a' DATETIME:#d#)"},
        {"g + g(x)", "(PLUS (PARAM g) (IDENT:g (PARAM x)))"},
        {"dsp.output1 * 2", "(MULT (PARAM dsp.output1) 2)"},
        {"$w$ + _a.b.c", "(PLUS (PARAM $w$) (PARAM _a.b.c))"},
    });

    // What the builders rely on: PARAM over one IDENT leaf, calls with one child per argument.
    const CFormulaTree parsed = CFormulaTree::Parse("f(x)");
    ASSERT_TRUE(parsed.Succeeded());
    const CFormulaNode* call = parsed.GetRoot();
    EXPECT_EQ(call->GetKind(), EFormulaNodeKind::IDENT);
    EXPECT_EQ(call->GetText(), "f");
    ASSERT_EQ(call->GetChildCount(), 1u);
    // An index past the last child gives null.
    EXPECT_EQ(call->GetChild(1), nullptr);
    const CFormulaNode* param = call->GetChild(0);
    EXPECT_EQ(param->GetKind(), EFormulaNodeKind::PARAM);
    ASSERT_EQ(param->GetChildCount(), 1u);
    EXPECT_EQ(param->GetChild(0)->GetKind(), EFormulaNodeKind::IDENT);
    EXPECT_EQ(param->GetChild(0)->GetText(), "x");
    EXPECT_EQ(param->GetChild(0)->GetChildCount(), 0u);
}

TEST(FormulaGrammar, TextsThatAreNotOneExpressionFailWithoutATree)
{
    // The characters here are all legal, so the failure must come from the grammar and no lexical
    // error may appear. For example, 1e3 is the number 1 followed by the name e3, which makes two
    // expressions.
    const std::string_view failures[] = {
        "", "   ", "\t\n",                                   // no expression at all
        "1 2", "(1) (2)", "1)", "x y", "x 2", "x !", "f(1)(2)", // more than one expression
        "(1, 1)", "(1,)", "()", "(1", "f(1", "f(1 2)",          // parentheses and argument lists
        "f(,1)", "f(1,)",
        "--1", "-!x", "!-x", "!!x", "not not x", "+1", "-",      // prefix operators take a primary
        "1 +", "*1", "1 ^", "a < < b", "1 = = 2", "or", "a or", // operands missing
        "1.5.2", "1e3", "3e9",                                   // numbers have no exponent
    };
    for (std::string_view formula : failures)
    {
        SCOPED_TRACE(std::string(formula));
        const CFormulaTree parsed = CFormulaTree::Parse(formula);
        ExpectFailureWithoutTree(parsed);
        EXPECT_GE(parsed.GetErrors().GetCount(EFormulaErrorKind::Syntax), 1u);
        EXPECT_EQ(parsed.GetErrors().GetCount(EFormulaErrorKind::Lexical), 0u);
    }
}

TEST(FormulaGrammar, SyntaxErrorsPointAtTheOffendingToken)
{
    struct SPlace
    {
        const char* formula;
        size_t offset;
        size_t line;
        size_t column;
        const char* message;
    };
    const SPlace places[] = {
        {"1 2", 2, 1, 3, "unexpected '2'"},
        {"", 0, 1, 1, "unexpected end of formula"},
        {"(1", 2, 1, 3, "missing ')' before end of formula"},
        {"f(,1)", 2, 1, 3, "missing ')' before ','"},
        {"+1", 0, 1, 1, "unexpected '+'"},
        {"1 +\n\n  * 2", 7, 3, 3, "unexpected '*'"},
    };
    for (const SPlace& p : places)
    {
        SCOPED_TRACE(p.formula);
        const CFormulaTree parsed = CFormulaTree::Parse(p.formula);
        ASSERT_FALSE(parsed.Succeeded());
        const SFormulaError& first = parsed.GetErrors().GetErrors().front();
        EXPECT_EQ(first.kind, EFormulaErrorKind::Syntax);
        EXPECT_EQ(first.offset, p.offset);
        EXPECT_EQ(first.line, p.line);
        EXPECT_EQ(first.column, p.column);
        EXPECT_EQ(first.message, p.message);
    }
}

TEST(FormulaGrammar, LexicalErrorsSkipCharactersWithoutFailingTheFormula)
{
    struct SSkip
    {
        // A string_view with an explicit length, because one formula contains a zero byte; as a C
        // string it would end after the 1 and give no error.
        std::string_view formula;
        const char* tree;
        size_t offset;
        const char* message;
    };
    // The rest parses as if the character were absent, so 1 + @2 gives the tree of 1 + 2 and one
    // error at offset 4. Bytes that cannot be printed appear in the message as two hex digits.
    // Vertical tab is one of them and, unlike form feed, does not count as a blank.
    const SSkip skips[] = {
        {"1 + @2", "(PLUS 1 2)", 4, "unexpected character '@'"},
        {"\v1", "1", 0, "unexpected character '\\x0B'"},
        {"1 + 2;", "(PLUS 1 2)", 5, "unexpected character ';'"},
        {"1 + \xFF 2", "(PLUS 1 2)", 4, "unexpected character '\\xFF'"},
        {std::string_view("1\0+2", 4), "(PLUS 1 2)", 1, "unexpected character '\\x00'"},
    };
    for (const SSkip& s : skips)
    {
        SCOPED_TRACE(std::string(s.formula));
        const CFormulaTree parsed = CFormulaTree::Parse(s.formula);
        ASSERT_TRUE(parsed.Succeeded());
        EXPECT_EQ(FormulaTreeText(parsed.GetRoot()), s.tree);
        EXPECT_FALSE(parsed.GetErrors().HasFailure());
        ASSERT_EQ(parsed.GetErrors().GetErrors().size(), 1u);
        const SFormulaError& error = parsed.GetErrors().GetErrors().front();
        EXPECT_EQ(error.kind, EFormulaErrorKind::Lexical);
        EXPECT_EQ(error.offset, s.offset);
        EXPECT_EQ(error.message, s.message);
    }
}

// Skipping an incomplete token, or the runtime's habit of skipping a character more after it, would let
// what is left pass for a different formula: "1 & 2" as 1, "12.+3" as 3, "a | -b" as a - b.
TEST(FormulaGrammar, IncompleteTokensFailTheFormula)
{
    struct SIncomplete
    {
        const char* formula;
        size_t offset;
        const char* message;
    };
    // The offset has two meanings. If the text ends inside a token, it is the token's start, as in
    // 12. with 0; if another character breaks the token, it is that character's place, as in 12.x
    // with 3. An unknown escape such as \q breaks a string in the same way.
    const SIncomplete incomplete[] = {
        {"'abc", 0, "incomplete token ''abc' at end of formula"},
        {"#2024", 0, "incomplete token '#2024' at end of formula"},
        {"12.", 0, "incomplete token '12.' at end of formula"},
        {"12.x", 3, "incomplete token '12.': unexpected character 'x'"},
        {"12.+3", 3, "incomplete token '12.': unexpected character '+'"},
        {"&", 0, "incomplete token '&' at end of formula"},
        {"|", 0, "incomplete token '|' at end of formula"},
        {"1 & 2", 3, "incomplete token '&': unexpected character ' '"},
        {"1 &2", 3, "incomplete token '&': unexpected character '2'"},
        {"a | -b", 3, "incomplete token '|': unexpected character ' '"},
        {"1+2 #abc", 4, "incomplete token '#abc' at end of formula"},
        {"1 + 2 '", 6, "incomplete token ''' at end of formula"},
        {"'a\\q'", 3, "incomplete token ''a\\': unexpected character 'q'"},
        {".x", 1, "incomplete token '.': unexpected character 'x'"},
    };
    for (const SIncomplete& c : incomplete)
    {
        SCOPED_TRACE(c.formula);
        const CFormulaTree parsed = CFormulaTree::Parse(c.formula);
        ExpectFailureWithoutTree(parsed);
        EXPECT_EQ(parsed.GetErrors().GetCount(EFormulaErrorKind::Lexical), 0u);
        const SFormulaError& first = parsed.GetErrors().GetErrors().front();
        EXPECT_EQ(first.kind, EFormulaErrorKind::IncompleteToken);
        EXPECT_EQ(first.offset, c.offset);
        EXPECT_EQ(first.message, c.message);
    }
}

TEST(FormulaGrammar, ParenthesesNestOnlyUpToTheLimit)
{
    const size_t limit = kMaxFormulaParenthesisNesting;
    // Grouping adds no nodes, so the tree is a single leaf. The text passed in is a temporary that
    // is gone before the tree is read, so nodes must not refer back to it.
    const CFormulaTree deepest = CFormulaTree::Parse(Repeat("(", limit) + "1" + Repeat(")", limit));
    ASSERT_TRUE(deepest.Succeeded());
    EXPECT_EQ(FormulaTreeText(deepest.GetRoot()), "1");

    // The first text is one level over the limit, and the parentheses of calls count like plain
    // ones. The third is never closed, yet only the limit may be reported and no missing
    // parenthesis.
    const std::string tooDeep[] = {
        Repeat("(", limit + 1) + "1" + Repeat(")", limit + 1),
        Repeat("(", 10000) + "1" + Repeat(")", 10000),
        Repeat("(", 10000),
        Repeat("f(", 10000) + "1" + Repeat(")", 10000),
        Repeat("-(", 10000) + "x" + Repeat(")", 10000),
    };
    for (const std::string& formula : tooDeep)
    {
        SCOPED_TRACE(formula.substr(0, 12) + "...");
        const CFormulaTree parsed = CFormulaTree::Parse(formula);
        ExpectFailureWithoutTree(parsed);
        ASSERT_EQ(parsed.GetErrors().GetErrors().size(), 1u);
        const SFormulaError& error = parsed.GetErrors().GetErrors().front();
        EXPECT_EQ(error.kind, EFormulaErrorKind::Limit);
        EXPECT_EQ(error.message, "parentheses nested more than 256 deep");
    }

    // Only parenthesis tokens count, not the characters inside a string or a date.
    for (const std::string& literal : {"'" + Repeat("(", 1000) + "'", "#" + Repeat("(", 1000) + "#"})
    {
        const CFormulaTree parsed = CFormulaTree::Parse(literal);
        ASSERT_TRUE(parsed.Succeeded());
        EXPECT_EQ(parsed.GetRoot()->GetText(), literal);
    }
}

TEST(FormulaGrammar, TreesGrowOnlyUpToTheDepthLimit)
{
    // n terms of a sum make a left-leaning chain n nodes deep.
    const size_t limit = kMaxFormulaTreeDepth;
    // The first 1 and limit - 1 additions make limit terms. Every addition puts one PLUS node on
    // top of the chain, so 1+1 is 2 deep and this formula is exactly limit deep.
    const CFormulaTree deepest = CFormulaTree::Parse("1" + Repeat("+1", limit - 1));
    ASSERT_TRUE(deepest.Succeeded());
    EXPECT_EQ(FormulaTreeDepth(deepest.GetRoot()), limit);

    // The bound holds while parsing: what follows the node that passed it, inside parentheses or broken,
    // is never looked at and adds no error of its own.
    const std::string tooDeep[] = {
        "1" + Repeat("+1", limit),
        "1" + Repeat("+1", 30000),
        "(" + Repeat("1*", limit + 10) + "1)",
        "1" + Repeat("^1", limit + 10) + ")))+",
    };
    for (const std::string& formula : tooDeep)
    {
        SCOPED_TRACE(formula.substr(0, 12) + "...");
        const CFormulaTree parsed = CFormulaTree::Parse(formula);
        ExpectFailureWithoutTree(parsed);
        ASSERT_EQ(parsed.GetErrors().GetErrors().size(), 1u);
        EXPECT_EQ(parsed.GetErrors().GetErrors().front().kind, EFormulaErrorKind::Limit);
        EXPECT_EQ(parsed.GetErrors().GetErrors().front().message,
                  "formula nested more than 1024 operators or calls deep");
    }

    // Calls and prefix operators under the deepest allowed parentheses stay within the tree limit.
    const size_t nesting = kMaxFormulaParenthesisNesting;
    // Each -f( adds a NEGATE and an IDENT node, and x adds PARAM with its leaf. With 256 levels
    // the depth is 2 * 256 + 2 = 514, under the limit of 1024.
    const CFormulaTree calls = CFormulaTree::Parse(Repeat("-f(", nesting) + "x" + Repeat(")", nesting));
    ASSERT_TRUE(calls.Succeeded());
    EXPECT_EQ(FormulaTreeDepth(calls.GetRoot()), 2 * nesting + 2);
}

TEST(FormulaGrammar, LongFormulasAndLargeTreesAreRefused)
{
    // Blanks count toward the length as much as tokens do; the longest text still parses.
    const CFormulaTree longest = CFormulaTree::Parse("1" + std::string(kMaxFormulaLength - 1, ' '));
    ASSERT_TRUE(longest.Succeeded());

    // A wide tree passes the node bound long before it gets deep.
    const size_t nodes = kMaxFormulaNodeCount;
    // The second text would also be far too deep, but only its length is reported, so the length
    // is checked first. The third has 16385 arguments and the call, 16386 nodes, in only 32774
    // characters. In the fourth, each -x+1 costs five nodes (PLUS, NEGATE, PARAM, its leaf and 1),
    // so 4096 of them make 20480.
    struct SCase
    {
        std::string formula;
        std::string message;
    } cases[] = {
        {"1" + std::string(kMaxFormulaLength, ' '), "formula longer than 65536 characters"},
        {"1" + Repeat("+1", 2 * 1024 * 1024), "formula longer than 65536 characters"},
        {"max(" + Repeat("1,", nodes) + "1)", "formula of more than 16384 nodes"},
        {"min(" + Repeat("-x+1,", nodes / 4) + "1)", "formula of more than 16384 nodes"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.formula.substr(0, 12) + "...");
        const CFormulaTree parsed = CFormulaTree::Parse(c.formula);
        ExpectFailureWithoutTree(parsed);
        ASSERT_EQ(parsed.GetErrors().GetErrors().size(), 1u);
        EXPECT_EQ(parsed.GetErrors().GetErrors().front().kind, EFormulaErrorKind::Limit);
        EXPECT_EQ(parsed.GetErrors().GetErrors().front().message, c.message);
    }

    // Just within the node bound: a call of one node over its arguments.
    const CFormulaTree widest = CFormulaTree::Parse("max(" + Repeat("1,", nodes - 2) + "1)");
    ASSERT_TRUE(widest.Succeeded());
    // The repeated arguments and the final 1 make nodes - 1 children; with the call itself that is
    // exactly the bound, which is still allowed.
    EXPECT_EQ(widest.GetRoot()->GetChildCount(), nodes - 1);
}

TEST(FormulaGrammar, AFloodOfLexicalErrorsKeepsOnlyTheFirstDetails)
{
    // Counting goes on when the list of details is full, so all 1000 characters are counted. They
    // sit at offsets 0 to 999, so a last kept offset of kMaxKeptErrors - 1 shows that the earliest
    // errors are kept and later ones dropped.
    const CFormulaTree parsed = CFormulaTree::Parse(Repeat("@", 1000) + "1");
    ASSERT_TRUE(parsed.Succeeded());
    EXPECT_EQ(FormulaTreeText(parsed.GetRoot()), "1");
    EXPECT_EQ(parsed.GetErrors().GetCount(EFormulaErrorKind::Lexical), 1000u);
    EXPECT_EQ(parsed.GetErrors().GetErrors().size(), CFormulaErrorReporter::kMaxKeptErrors);
    EXPECT_EQ(parsed.GetErrors().GetErrors().back().offset, CFormulaErrorReporter::kMaxKeptErrors - 1);
}
