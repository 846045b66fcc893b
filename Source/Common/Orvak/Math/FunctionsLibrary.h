#pragma once

namespace Orvak::Math::FunctionsLibrary
{
// The built-in scalar functions. All of them are stateless, take and return single-precision floats,
// compute in single precision unless noted, and never report an error: an argument outside a
// function's domain gives the IEEE result of its formula. Truth values are exactly 0 or 1, and any
// non-zero argument counts as true.

// Functions of one argument.
float Abs(float x);        // sign bit cleared: Abs(-0) = +0
float Round(float x);      // halves away from zero; integral values (and NaN, infinities) unchanged
float Ceil(float x);
float Floor(float x);
float Tanh(float x);
float Sinh(float x);
float Cosh(float x);
float Tan(float x);        // radians, as every trigonometric function
float Sin(float x);
float Cos(float x);
float Not(float x);        // 1 when x == 0 (either sign), else 0
float FromdB(float x);     // 10^(0.05·x)
float TodB(float x);       // 20·log10(x), in double precision; TodB(0) = -infinity
float NormLog(float x);    // ln(x + 1) / ln 2: [0, 1] onto [0, 1], rising faster near 0 ...
float NormLog1(float x);   // ... ln(10x + 1) / ln 11
float NormLog2(float x);   // ... ln(100x + 1) / ln 101
float NormLog3(float x);   // ... ln(1000x + 1) / ln 1001
float NormExp(float x);    // the inverses: 2^x - 1 ...
float NormExp1(float x);   // ... (11^x - 1)·0.1
float NormExp2(float x);   // ... (101^x - 1)·0.01
float NormExp3(float x);   // ... (1001^x - 1)·0.001
float Log(float x);        // natural logarithm
float Exp(float x);
float SquareRoot(float x); // 0 for x <= 0
float Square(float x);
float Negate(float x);     // sign bit flipped: Negate(0) = -0
float Identity(float x);

// Functions of two arguments, x first.
float Sum(float x, float y);
float Difference(float x, float y);
float Product(float x, float y);
float Division(float x, float y); // no test for zero
float Power(float x, float y);
float Min(float x, float y);      // y if y < x, else x
float Max(float x, float y);      // y if x < y, else x
float Average(float x, float y);
float Distance(float x, float y); // |x - y|
float Module(float x, float y);   // length of the vector (x, y)
float X(float x, float y);
float Y(float x, float y);
float And(float x, float y);
float Or(float x, float y);
// The comparisons give exactly 0 or 1. With a NaN argument, Equality, LowerThan and LowerThanEqual
// give 1, NotEqual, GreaterThan and GreaterThanEqual give 0.
float Equality(float x, float y);
float NotEqual(float x, float y);
float LowerThan(float x, float y);
float LowerThanEqual(float x, float y);
float GreaterThan(float x, float y);
float GreaterThanEqual(float x, float y);

// Range helpers.
// (value - min) / (max - min); value - min, without dividing, when max == min.
float Normalize(float value, float min, float max);
// (max - min)·x + min: the inverse of Normalize when max != min.
float Denormalize(float x, float min, float max);
} // namespace Orvak::Math::FunctionsLibrary
