/*
 * Does its arithmetic on 16-bit rectangles through pointers that must not be null. EmptyRect
 * decides what counts as empty, and SectRect relies on it to tell whether two rectangles meet.
 * UnionRect makes no such test, so an empty source still stretches its result.
 */
#include "Platform/Carbon/Rectangles.h"

#include <algorithm>

void SetRect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    *rect = Rect{top, left, bottom, right};
}

void OffsetRect(Rect* rect, int16_t dh, int16_t dv)
{
    rect->left = static_cast<int16_t>(rect->left + dh);
    rect->right = static_cast<int16_t>(rect->right + dh);
    rect->top = static_cast<int16_t>(rect->top + dv);
    rect->bottom = static_cast<int16_t>(rect->bottom + dv);
}

void InsetRect(Rect* rect, int16_t dh, int16_t dv)
{
    // Nothing is clamped: a rectangle from 0 to 10 inset by 6 gets left 6 and right 4, which is
    // empty.
    rect->left = static_cast<int16_t>(rect->left + dh);
    rect->right = static_cast<int16_t>(rect->right - dh);
    rect->top = static_cast<int16_t>(rect->top + dv);
    rect->bottom = static_cast<int16_t>(rect->bottom - dv);
}

Boolean SectRect(const Rect* a, const Rect* b, Rect* result)
{
    // Built in a local so that the result may be a source. Spans 0 to 10 and 10 to 20 give 10 to
    // 10, so rectangles that only touch do not meet.
    const Rect common{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
                      std::min(a->right, b->right)};
    if (EmptyRect(&common))
    {
        *result = Rect{};
        return false;
    }
    *result = common;
    return true;
}

void UnionRect(const Rect* a, const Rect* b, Rect* result)
{
    *result = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
                   std::max(a->right, b->right)};
}

Boolean PtInRect(Point point, const Rect* rect)
{
    return point.v >= rect->top && point.v < rect->bottom && point.h >= rect->left && point.h < rect->right;
}

Boolean EmptyRect(const Rect* rect)
{
    return rect->bottom <= rect->top || rect->right <= rect->left;
}

Boolean EqualRect(const Rect* a, const Rect* b)
{
    return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}
