// The one place that sees ANTLR: it drives the recognisers generated from Formula.g and turns their tree
// into CFormulaNode objects.

#include "Orvak/SkinEngine/Formula/CFormulaTree.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace Orvak::SkinEngine
{
namespace
{
// The generated headers below #define every token name (OR, PARAM, ...), which would replace the names
// of our node kinds. So the kinds are listed here, before them, and kTokenTypeOfEntry after them gives
// the token type of each entry, in the same order.
constexpr EFormulaNodeKind kKindOfEntry[] = {
    EFormulaNodeKind::OR,      EFormulaNodeKind::AND,   EFormulaNodeKind::EQUALS, EFormulaNodeKind::NOTEQUALS,
    EFormulaNodeKind::LTH,     EFormulaNodeKind::LTEQ,  EFormulaNodeKind::GT,     EFormulaNodeKind::GTEQ,
    EFormulaNodeKind::PLUS,    EFormulaNodeKind::MINUS, EFormulaNodeKind::MULT,   EFormulaNodeKind::DIV,
    EFormulaNodeKind::MOD,     EFormulaNodeKind::POW,   EFormulaNodeKind::NOT,    EFormulaNodeKind::NEGATE,
    EFormulaNodeKind::INTEGER, EFormulaNodeKind::FLOAT, EFormulaNodeKind::STRING, EFormulaNodeKind::DATETIME,
    EFormulaNodeKind::BOOLEAN, EFormulaNodeKind::IDENT, EFormulaNodeKind::PARAM,
};
} // namespace
} // namespace Orvak::SkinEngine

#include <antlr3.h>

#include "FormulaLexer.h"
#include "FormulaParser.h"

namespace Orvak::SkinEngine
{
namespace
{
constexpr ANTLR3_UINT32 kTokenTypeOfEntry[] = {
    OR,      AND,   EQUALS, NOTEQUALS,
    LTH,     LTEQ,  GT,     GTEQ,
    PLUS,    MINUS, MULT,   DIV,
    MOD,     POW,   NOT,    NEGATE,
    INTEGER, FLOAT, STRING, DATETIME,
    BOOLEAN, IDENT, PARAM,
};
static_assert(std::size(kKindOfEntry) == std::size(kTokenTypeOfEntry), "one token type per node kind");

// Token streams start with room for this many tokens.
constexpr ANTLR3_UINT32 kTokenStreamSizeHint = 1025;

// Longest excerpt of the formula quoted in a message.
constexpr size_t kMaxQuotedLength = 24;

bool KindOfTokenType(ANTLR3_UINT32 type, EFormulaNodeKind& kind)
{
    for (size_t i = 0; i < std::size(kTokenTypeOfEntry); ++i)
    {
        if (kTokenTypeOfEntry[i] == type)
        {
            kind = kKindOfEntry[i];
            return true;
        }
    }
    return false;
}

// What the error callbacks and the grammar's node counting need; the recognisers reach it through their
// errorSink.
struct SParseContext
{
    std::string_view text;
    CFormulaErrorReporter& errors;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    size_t nodeCount = 0;
    // A bound was passed: the parser is made to see the end of the formula, and reports nothing more.
    bool stopped = false;

    // The runtime's character indices are addresses in the text; anything outside it counts as its end.
    size_t OffsetOf(ANTLR3_MARKER index) const
    {
        const auto base = reinterpret_cast<ANTLR3_MARKER>(text.data());
        if (index < base || index - base > static_cast<ANTLR3_MARKER>(text.size()))
            return text.size();
        return static_cast<size_t>(index - base);
    }

    void Report(EFormulaErrorKind kind, size_t offset, std::string message) noexcept
    {
        errors.Report(kind, text, offset, std::move(message));
    }
};

// Owns the four recognition objects of one parse and frees them in the order the runtime needs: the
// parser, the token stream, the lexer, the input stream. The tree and every token text go with them.
class CRecognisers
{
public:
    CRecognisers() = default;
    CRecognisers(const CRecognisers&) = delete;
    CRecognisers& operator=(const CRecognisers&) = delete;

    ~CRecognisers()
    {
        if (parser)
            parser->free(parser);
        if (tokens)
            tokens->free(tokens);
        if (lexer)
            lexer->free(lexer);
        if (input)
            input->close(input);
    }

    pANTLR3_INPUT_STREAM input = nullptr;
    pFormulaLexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pFormulaParser parser = nullptr;
};

// The text quoted for a message, with bytes that would not show as themselves written in hex.
std::string Quote(std::string_view excerpt)
{
    std::string quoted = "'";
    const size_t length = std::min(excerpt.size(), kMaxQuotedLength);
    for (size_t i = 0; i < length; ++i)
    {
        const auto byte = static_cast<unsigned char>(excerpt[i]);
        if (byte >= 0x20 && byte < 0x7F)
        {
            quoted += static_cast<char>(byte);
        }
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            quoted += hex;
        }
    }
    if (length < excerpt.size())
        quoted += "...";
    quoted += "'";
    return quoted;
}

std::string DescribeToken(const SParseContext& context, pANTLR3_COMMON_TOKEN token)
{
    if (token == nullptr || token->getType(token) == ANTLR3_TOKEN_EOF)
        return "end of formula";
    const size_t start = context.OffsetOf(token->getStartIndex(token));
    const size_t stop = context.OffsetOf(token->getStopIndex(token));
    if (start >= context.text.size() || stop < start)
        return "a token";
    return Quote(context.text.substr(start, stop - start + 1));
}

std::string DescribeTokenType(ANTLR3_UINT32 type, pANTLR3_UINT8* tokenNames)
{
    switch (type)
    {
    case ANTLR3_TOKEN_EOF: return "end of formula";
    case LPAREN: return "'('";
    case RPAREN: return "')'";
    case COMMA: return "','";
    case IDENT: return "a name";
    default: break;
    }
    if (tokenNames != nullptr && type < ANTLR3_TOKEN_EOF && tokenNames[type] != nullptr)
        return reinterpret_cast<const char*>(tokenNames[type]);
    return "a token";
}

SParseContext& ContextOfLexer(pANTLR3_BASE_RECOGNIZER recognizer)
{
    auto* lexer = static_cast<pANTLR3_LEXER>(recognizer->super);
    return *static_cast<SParseContext*>(static_cast<pFormulaLexer>(lexer->ctx)->errorSink);
}

SParseContext& ContextOfParser(pANTLR3_BASE_RECOGNIZER recognizer)
{
    auto* parser = static_cast<pANTLR3_PARSER>(recognizer->super);
    return *static_cast<SParseContext*>(static_cast<pFormulaParser>(parser->super)->errorSink);
}

// Moves the lexer on to offset (never back): where lexing resumes after a lexical error.
void ResumeLexingAt(pANTLR3_BASE_RECOGNIZER recognizer, const SParseContext& context, size_t offset)
{
    auto* lexer = static_cast<pANTLR3_LEXER>(recognizer->super);
    const pANTLR3_INT_STREAM stream = lexer->input->istream;
    while (context.OffsetOf(stream->index(stream)) < offset && stream->_LA(stream, 1) != ANTLR3_CHARSTREAM_EOF)
        stream->consume(stream);
}

// Replaces the runtime's report on stderr and its recovery, which skipped a character after the one
// that went wrong and, inside a token, one more again: "1 & 2" came out as 1 and "12.+3" as 3. Here a
// character that starts no token is skipped alone; a token left incomplete fails the formula, and
// lexing resumes at the character that broke it, for the reports that follow.
void OnLexicalError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8*)
{
    SParseContext& context = ContextOfLexer(recognizer);
    const pANTLR3_EXCEPTION ex = recognizer->state->exception;
    const size_t at = ex != nullptr ? context.OffsetOf(ex->index) : context.text.size();
    const size_t start = std::min(context.OffsetOf(recognizer->state->tokenStartCharIndex), at);
    const bool atEnd = at >= context.text.size();
    const std::string_view begun = context.text.substr(start, at - start);
    const EFormulaErrorKind kind =
        atEnd || !begun.empty() ? EFormulaErrorKind::IncompleteToken : EFormulaErrorKind::Lexical;
    try
    {
        if (atEnd)
            context.Report(kind, start, "incomplete token " + Quote(begun) + " at end of formula");
        else if (begun.empty())
            context.Report(kind, at, "unexpected character " + Quote(context.text.substr(at, 1)));
        else
            context.Report(kind, at,
                           "incomplete token " + Quote(begun) + ": unexpected character " +
                               Quote(context.text.substr(at, 1)));
    }
    catch (...)
    {
        context.Report(kind, at, {});
    }
    ResumeLexingAt(recognizer, context, at > start ? at : start + 1);
}

// The runtime's recovery would skip characters behind our back; OnLexicalError moves the lexer on.
void NoLexerRecovery(pANTLR3_LEXER)
{
}

// Replaces the runtime's report on stderr. The runtime has counted the error already; the parser may
// recover and go on, but the formula has failed.
void OnSyntaxError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* tokenNames)
{
    SParseContext& context = ContextOfParser(recognizer);
    // A parse stopped at a bound has cut the formula short: what is missing from there on is no news.
    if (context.stopped)
        return;
    try
    {
        const pANTLR3_EXCEPTION ex = recognizer->state->exception;
        auto* parser = static_cast<pANTLR3_PARSER>(recognizer->super);
        // For a missing token the exception holds the token the runtime made up in its place.
        pANTLR3_COMMON_TOKEN found = static_cast<pANTLR3_COMMON_TOKEN>(ex->token);
        if (ex->type == ANTLR3_MISSING_TOKEN_EXCEPTION || found == nullptr)
            found = parser->tstream->_LT(parser->tstream, 1);

        size_t offset = context.text.size();
        if (found != nullptr && found->getType(found) != ANTLR3_TOKEN_EOF)
            offset = context.OffsetOf(found->getStartIndex(found));

        std::string message;
        switch (ex->type)
        {
        case ANTLR3_MISSING_TOKEN_EXCEPTION:
            message = "missing " + DescribeTokenType(ex->expecting, tokenNames) + " before " +
                      DescribeToken(context, found);
            break;
        case ANTLR3_MISMATCHED_TOKEN_EXCEPTION:
            message = "expected " + DescribeTokenType(ex->expecting, tokenNames) + " but found " +
                      DescribeToken(context, found);
            break;
        default:
            message = "unexpected " + DescribeToken(context, found);
            break;
        }
        context.Report(EFormulaErrorKind::Syntax, offset, std::move(message));
    }
    catch (...)
    {
        context.Report(EFormulaErrorKind::Syntax, context.text.size(), {});
    }
}

size_t OffsetOfTree(const SParseContext& context, pANTLR3_BASE_TREE tree)
{
    // Imaginary nodes (PARAM, NEGATE) have no place in the text; their first child does.
    for (size_t depth = 0; tree != nullptr && depth < kMaxFormulaTreeDepth; ++depth)
    {
        const pANTLR3_COMMON_TOKEN token = tree->getToken(tree);
        if (token != nullptr && token->getType(token) != ANTLR3_TOKEN_EOF)
        {
            const size_t offset = context.OffsetOf(token->getStartIndex(token));
            if (offset < context.text.size())
                return offset;
        }
        if (tree->getChildCount(tree) == 0)
            break;
        tree = static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, 0));
    }
    return context.text.size();
}

// Parentheses are the only way the parser recurses, so bounding their nesting bounds its stack. Checked on
// the tokens, so that a "(" inside a string or a date does not count.
bool CheckParenthesisNesting(SParseContext& context, pANTLR3_COMMON_TOKEN_STREAM tokens)
{
    const pANTLR3_VECTOR all = tokens->getTokens(tokens);
    if (all == nullptr)
        return true;
    size_t depth = 0;
    for (ANTLR3_UINT32 i = 0; i < all->count; ++i)
    {
        auto* token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        if (token == nullptr)
            continue;
        const ANTLR3_UINT32 type = token->getType(token);
        if (type == RPAREN && depth > 0)
        {
            --depth;
        }
        else if (type == LPAREN && ++depth > kMaxFormulaParenthesisNesting)
        {
            context.Report(EFormulaErrorKind::Limit, context.OffsetOf(token->getStartIndex(token)),
                           "parentheses nested more than " + std::to_string(kMaxFormulaParenthesisNesting) +
                               " deep");
            return false;
        }
    }
    return true;
}

std::string TooDeepMessage()
{
    return "formula nested more than " + std::to_string(kMaxFormulaTreeDepth) + " operators or calls deep";
}

std::string TooManyNodesMessage()
{
    return "formula of more than " + std::to_string(kMaxFormulaNodeCount) + " nodes";
}

// Ends the parse where it is: from here on the parser sees the end of the formula, so every rule returns
// at once and the stack unwinds without building more. The error points at the last token read.
void StopParsing(SParseContext& context, std::string (*message)()) noexcept
{
    context.stopped = true;
    const pANTLR3_TOKEN_STREAM stream = context.tokens->tstream;
    const pANTLR3_COMMON_TOKEN last = stream->_LT(stream, -1);
    const size_t offset = last != nullptr ? context.OffsetOf(last->getStartIndex(last)) : context.text.size();
    try
    {
        context.Report(EFormulaErrorKind::Limit, offset, message());
    }
    catch (...)
    {
        context.Report(EFormulaErrorKind::Limit, offset, {});
    }
    stream->istream->seek(stream->istream, stream->istream->size(stream->istream));
}

// Counts a node that the parser made at depth, stopping the parse past either bound.
ANTLR3_UINT32 CountNode(SParseContext& context, ANTLR3_UINT32 depth) noexcept
{
    if (context.stopped)
        return depth;
    ++context.nodeCount;
    if (depth > kMaxFormulaTreeDepth)
        StopParsing(context, TooDeepMessage);
    else if (context.nodeCount > kMaxFormulaNodeCount)
        StopParsing(context, TooManyNodesMessage);
    return depth;
}

// Copies the runtime's tree into ours. Null when it is deeper than kMaxFormulaTreeDepth (the parser stops
// before that; checked again because this recursion relies on it) or holds a node of no formula kind (the
// runtime's error nodes; not expected once the parser counted no error).
std::unique_ptr<CFormulaNode> ConvertTree(SParseContext& context, pANTLR3_BASE_TREE tree, size_t depth)
{
    if (depth > kMaxFormulaTreeDepth)
    {
        context.Report(EFormulaErrorKind::Limit, OffsetOfTree(context, tree), TooDeepMessage());
        return nullptr;
    }
    EFormulaNodeKind kind{};
    if (tree == nullptr || !KindOfTokenType(tree->getType(tree), kind))
    {
        context.Report(EFormulaErrorKind::Syntax, OffsetOfTree(context, tree), "malformed syntax tree");
        return nullptr;
    }
    const pANTLR3_STRING text = tree->getText(tree);
    if (text == nullptr)
        throw std::bad_alloc();

    auto node = std::make_unique<CFormulaNode>(kind, std::string(reinterpret_cast<const char*>(text->chars), text->len));
    const ANTLR3_UINT32 count = tree->getChildCount(tree);
    for (ANTLR3_UINT32 i = 0; i < count; ++i)
    {
        std::unique_ptr<CFormulaNode> child =
            ConvertTree(context, static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)), depth + 1);
        if (!child)
            return nullptr;
        node->AppendChild(std::move(child));
    }
    return node;
}

// Runs the recognisers over the text; the tree when the parser counted no error.
std::unique_ptr<CFormulaNode> RunParser(SParseContext& context)
{
    // An empty view may have no buffer at all; the runtime wants one.
    static const char kEmpty[] = "";
    if (context.text.empty())
        context.text = std::string_view(kEmpty, 0);
    const char* data = context.text.data();

    CRecognisers recognisers;
    // The stream reads the caller's buffer in place; it stays untouched and outlives the recognisers.
    recognisers.input = antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(data)),
                                              ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(context.text.size()),
                                              reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>("formula")));
    if (recognisers.input == nullptr)
        throw std::bad_alloc();

    recognisers.lexer = FormulaLexerNew(recognisers.input);
    if (recognisers.lexer == nullptr)
        throw std::bad_alloc();
    recognisers.lexer->errorSink = &context;
    recognisers.lexer->pLexer->rec->displayRecognitionError = OnLexicalError;
    recognisers.lexer->pLexer->recover = NoLexerRecovery;

    recognisers.tokens = antlr3CommonTokenStreamSourceNew(kTokenStreamSizeHint, TOKENSOURCE(recognisers.lexer));
    if (recognisers.tokens == nullptr)
        throw std::bad_alloc();

    context.tokens = recognisers.tokens;

    recognisers.parser = FormulaParserNew(recognisers.tokens);
    if (recognisers.parser == nullptr)
        throw std::bad_alloc();
    // The runtime leaves the parser's back pointer unset; the error callback finds our context through it.
    recognisers.parser->pParser->super = recognisers.parser;
    recognisers.parser->errorSink = &context;
    recognisers.parser->pParser->rec->displayRecognitionError = OnSyntaxError;

    // Lexes the whole text (the token stream buffers every token) before a single rule runs.
    if (!CheckParenthesisNesting(context, recognisers.tokens))
        return nullptr;

    const FormulaParser_expression_return result = recognisers.parser->expression(recognisers.parser);
    if (recognisers.parser->pParser->rec->state->errorCount > 0 || context.errors.HasFailure())
        return nullptr;
    return ConvertTree(context, result.tree, 1);
}
} // namespace

CFormulaTree::~CFormulaTree() = default;

CFormulaTree CFormulaTree::Parse(std::string_view text) noexcept
{
    CFormulaTree tree;
    SParseContext context{text, tree.m_errors};
    try
    {
        // Checked before anything is read: lexing alone costs a token per character.
        if (text.size() > kMaxFormulaLength)
        {
            context.Report(EFormulaErrorKind::Limit, kMaxFormulaLength,
                           "formula longer than " + std::to_string(kMaxFormulaLength) + " characters");
            return tree;
        }
        tree.m_root = RunParser(context);
    }
    catch (...)
    {
        tree.m_root.reset();
        context.Report(EFormulaErrorKind::OutOfMemory, text.size(), "out of memory");
    }
    // A tree only ever comes with success, but a failure never comes with a tree.
    if (tree.m_errors.HasFailure())
        tree.m_root.reset();
    return tree;
}
} // namespace Orvak::SkinEngine

// The grammar's actions call this for every node the parser makes.
extern "C" ANTLR3_UINT32 orvakFormulaNodeMade(void* errorSink, ANTLR3_UINT32 depth)
{
    return Orvak::SkinEngine::CountNode(*static_cast<Orvak::SkinEngine::SParseContext*>(errorSink), depth);
}
