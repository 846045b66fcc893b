#pragma once

#include "Platform/Graphics/Types.h"

#include <string>
#include <vector>

// What a context was asked to draw, for tests of the code above the layer: while a context records,
// each drawing call is appended to a log that the caller owns, with the state it ran under, and is
// drawn as usual.
namespace Platform::Graphics
{
struct Context;

enum class DrawingOperation
{
    StrokeLineSegments,
    FillRect,
    DrawImage,
    DrawTiledImage,
    DrawTextLine,
};

struct RecordedDrawing
{
    DrawingOperation operation = DrawingOperation::FillRect;
    // The ends of the segments, in pairs, as handed in (user space).
    std::vector<Point> points;
    // The rectangle filled or drawn into (user space).
    Rect rect;
    // The stroke, fill or text colour, without the context's alpha.
    Rgba color;
    // The context's state at the call.
    double alpha = 1.0;
    bool antialias = true;
    AffineTransform ctm;
    AffineTransform textMatrix;
    // The line drawn.
    std::string text;
    bool underline = false;
    // Where one tile of a tiled image lies (user space).
    Rect tile;
    // The size of the image drawn.
    int imageWidth = 0;
    int imageHeight = 0;
};

// Starts recording into the log, or stops for null. The log must outlive the recording; the
// context's drawing calls append to it.
void RecordDrawing(Context* context, std::vector<RecordedDrawing>* log);
} // namespace Platform::Graphics
