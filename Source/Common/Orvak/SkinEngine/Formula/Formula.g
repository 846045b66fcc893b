// The formula language of skin and model files: numbers, curves of one variable, surfaces of two
// variables and expressions over named model values. The parser builds the syntax tree that the formula
// builders walk; CFormulaTree.cpp drives it and turns the tree into our own node types.
//
// Every binary operator is left-associative, "^" included. The prefix operators "-", "!" and "not" apply
// to a primary expression only, so "--x" is an error while "-(-x)" is accepted, and "-2^2" is (-2)^2.
grammar Formula;

options
{
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

tokens
{
    LPAREN = '(';
    RPAREN = ')';
    COMMA = ',';
    PARAM;
    NEGATE;
}

// Errors are collected by the driver, which finds its collector through this pointer.
@lexer::context
{
    void* errorSink;
}

@parser::context
{
    void* errorSink;
}

// Every rule tells the depth of the tree it built, so that the bounds on a formula's tree hold while it is
// parsed: FORMULA_NODE counts one node at the given depth and answers that depth. Past a bound the parse
// is stopped at once (CFormulaTree.cpp).
@parser::postinclude
{
ANTLR3_UINT32 orvakFormulaNodeMade(void* errorSink, ANTLR3_UINT32 depth);
#define FORMULA_NODE(depth) orvakFormulaNodeMade(ctx->errorSink, (depth))
#define FORMULA_DEEPER(left, right) FORMULA_NODE(((left) > (right) ? (left) : (right)) + 1)
}

expression
    : logicalExpression EOF!
    ;

logicalExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : first=andExpression { $depth = $first.depth; }
      (OR^ next=andExpression { $depth = FORMULA_DEEPER($depth, $next.depth); })*
    ;

andExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : first=equalityExpression { $depth = $first.depth; }
      (AND^ next=equalityExpression { $depth = FORMULA_DEEPER($depth, $next.depth); })*
    ;

equalityExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : first=relationalExpression { $depth = $first.depth; }
      ((EQUALS^ | NOTEQUALS^) next=relationalExpression { $depth = FORMULA_DEEPER($depth, $next.depth); })*
    ;

relationalExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : first=additiveExpression { $depth = $first.depth; }
      ((LTH^ | LTEQ^ | GT^ | GTEQ^) next=additiveExpression { $depth = FORMULA_DEEPER($depth, $next.depth); })*
    ;

additiveExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : first=multiplicativeExpression { $depth = $first.depth; }
      ((PLUS^ | MINUS^) next=multiplicativeExpression { $depth = FORMULA_DEEPER($depth, $next.depth); })*
    ;

multiplicativeExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : first=powerExpression { $depth = $first.depth; }
      ((MULT^ | DIV^ | MOD^) next=powerExpression { $depth = FORMULA_DEEPER($depth, $next.depth); })*
    ;

powerExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : first=unaryExpression { $depth = $first.depth; }
      (POW^ next=unaryExpression { $depth = FORMULA_DEEPER($depth, $next.depth); })*
    ;

unaryExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : plain=primaryExpression { $depth = $plain.depth; }
    | NOT^ negated=primaryExpression { $depth = FORMULA_NODE($negated.depth + 1); }
    | MINUS minus=primaryExpression { $depth = FORMULA_NODE($minus.depth + 1); } -> ^(NEGATE primaryExpression)
    ;

primaryExpression returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : '('! inner=logicalExpression ')'! { $depth = $inner.depth; }
    | leaf=value { $depth = $leaf.depth; }
    ;

value returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : (INTEGER | FLOAT | STRING | DATETIME | BOOLEAN) { $depth = FORMULA_NODE(1); }
    | variable=parameter { $depth = $variable.depth; }
    | call=functionCall { $depth = $call.depth; }
    ;

parameter returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : IDENT { FORMULA_NODE(1); $depth = FORMULA_NODE(2); } -> ^(PARAM IDENT)
    ;

functionCall returns [ANTLR3_UINT32 depth]
@init { $depth = 0; }
    : IDENT '('
      (first=logicalExpression { $depth = $first.depth; }
       (',' next=logicalExpression { $depth = $depth > $next.depth ? $depth : $next.depth; })*)?
      ')' { $depth = FORMULA_NODE($depth + 1); }
      -> ^(IDENT logicalExpression*)
    ;

OR          : '||' | 'or';
AND         : '&&' | 'and';
EQUALS      : '==' | '=';
NOTEQUALS   : '!=' | '<>';
LTH         : '<';
LTEQ        : '<=';
GT          : '>';
GTEQ        : '>=';
PLUS        : '+';
MINUS       : '-';
MULT        : '*';
DIV         : '/';
MOD         : '%';
POW         : '^';
NOT         : '!' | 'not';

// Any byte from 0x20 up except the quote and the backslash, which only appear escaped. Escapes are
// recognised, never decoded: no builder gives strings a meaning.
STRING
    : '\'' (EscapeSequence | '\u0020'..'\u0026' | '\u0028'..'\u005B' | '\u005D'..'\u00FF')* '\''
    ;

// No exponent: 1e5 is the INTEGER 1 followed by the IDENT e5.
INTEGER     : ('0'..'9')+;
FLOAT       : ('0'..'9')* '.' ('0'..'9')+;
DATETIME    : '#' (~'#')* '#';
BOOLEAN     : 'true' | 'false';

// Points are allowed after the first character, so that dotted model object names (dsp.output1) are
// variables. Keywords are whole words only: "order" and "or.x" are identifiers.
IDENT
    : ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '0'..'9' | '_' | '$' | '.')*
    ;

// The vertical tab is not white space.
WS          : (' ' | '\t' | '\n' | '\r' | '\u000C') { $channel = HIDDEN; };

fragment EscapeSequence
    : '\\' ('\'' | '\\' | 'n' | 'r' | 't' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'A'..'F' | 'a'..'f'
    ;
