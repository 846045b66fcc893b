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

expression
    : logicalExpression EOF!
    ;

logicalExpression
    : andExpression (OR^ andExpression)*
    ;

andExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : relationalExpression ((EQUALS^ | NOTEQUALS^) relationalExpression)*
    ;

relationalExpression
    : additiveExpression ((LTH^ | LTEQ^ | GT^ | GTEQ^) additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS^ | MINUS^) multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT^ | DIV^ | MOD^) powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

unaryExpression
    : primaryExpression
    | NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | value
    ;

value
    : INTEGER
    | FLOAT
    | STRING
    | DATETIME
    | BOOLEAN
    | parameter
    | functionCall
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

functionCall
    : IDENT '(' (logicalExpression (',' logicalExpression)*)? ')' -> ^(IDENT logicalExpression*)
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
