/*
 * Draws lines, rectangles and images through Cairo, either into a caller's bitmap or onto a
 * surface handed in. State is split in two: Cairo holds the transform, the exact clip and the
 * antialias mode, while the context's own state holds colours, alpha and a clip box, and SaveState
 * and RestoreState move both halves together. A drawing call checks its input, records itself if a
 * log is set, and then draws between BeginDrawing and EndDrawing. That bracket carries pixels
 * between the caller's memory and Cairo's surface, so a BeginDrawing that answers true must be
 * followed by EndDrawing.
 */
#include "Platform/Graphics/CairoTarget.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Internal.h"

#include <algorithm>
#include <cmath>

namespace Platform::Graphics
{
namespace
{
// Cairo keeps device coordinates top-down; the layer's user space starts bottom-up, so every
// context begins with this flip and GetCTM takes it off again.
cairo_matrix_t BottomUpBase(int height)
{
    cairo_matrix_t matrix;
    // With a height of 100, user y = 0 maps to Cairo's y = 100 (the bottom edge) and user y = 100
    // maps to 0.
    cairo_matrix_init(&matrix, 1.0, 0.0, 0.0, -1.0, 0.0, static_cast<double>(height));
    return matrix;
}

// Takes ownership of both arguments. On a failed surface the context is deleted here, so the
// caller has nothing left to clean up and simply passes the null on.
Context* MakeContext(Context* context, Detail::CairoSurface surface)
{
    if (!surface || cairo_surface_status(surface.Get()) != CAIRO_STATUS_SUCCESS)
    {
        delete context;
        return nullptr;
    }
    context->surface = std::move(surface);
    context->cairo.Reset(cairo_create(context->surface.Get()));
    // The clip box is kept in Cairo's top-down device pixels, not in user space, so later
    // transform changes leave it valid. It starts as the whole target.
    context->state.clipBox = {0.0, 0.0, double(context->width), double(context->height)};
    const cairo_matrix_t base = BottomUpBase(context->height);
    cairo_set_matrix(context->cairo.Get(), &base);
    return context;
}

// A Cairo context that has met an error keeps that status and ignores further drawing, so this is
// asked before Cairo is used. Setters that touch just the context's own fields check for null
// alone.
bool IsUsable(const Context* context)
{
    return context != nullptr && cairo_status(context->cairo.Get()) == CAIRO_STATUS_SUCCESS;
}

// Cairo stops drawing for good once its transform cannot be inverted or holds a non-finite value;
// the platform merely draws nothing while such a transform is set. A change that would leave such a
// transform is therefore not made.
template <class Change>
void ChangeTransform(Context* context, Change change)
{
    if (!IsUsable(context))
        return;
    cairo_matrix_t matrix;
    cairo_get_matrix(context->cairo.Get(), &matrix);
    // The change works on a copy of the matrix; Cairo's own transform stays as it was unless both
    // checks below pass.
    change(matrix);
    const double values[] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
        return;
    // cairo_matrix_invert overwrites its argument, so the test runs on a second copy. ScaleCTM(0,
    // 1), for instance, fails here and leaves the previous transform in force.
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_set_matrix(context->cairo.Get(), &matrix);
}

// The bounding box of the rectangle's corners, each mapped by `map`.
template <class Map>
Rect BoundingBox(const Rect& rect, Map map)
{
    double xs[] = {rect.x, rect.x + rect.width, rect.x, rect.x + rect.width};
    double ys[] = {rect.y, rect.y, rect.y + rect.height, rect.y + rect.height};
    for (int i = 0; i < 4; ++i)
        map(xs[i], ys[i]);
    // The corners are compared after mapping because a flip or rotation can make any of them the
    // extreme one. This also normalises negative sizes: x = 10 with width -5 gives left 5 and
    // width 5.
    const auto [left, right] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [top, bottom] = std::minmax_element(std::begin(ys), std::end(ys));
    return {*left, *top, *right - *left, *bottom - *top};
}

// Grey and 24-bit pixels have no Cairo format: they are drawn on a 32-bit copy.
bool UsesScratchCopy(const Context& context)
{
    return context.kind == PixelKind::Grey8 || context.kind == PixelKind::Bgr24;
}

// A NaN or infinite value must not reach Cairo's transform or path, and comparisons such as width
// == 0.0 would let a NaN through.
bool IsFinite(const Rect& rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}
} // namespace

// ---- Pixel kinds ----------------------------------------------------------------------------

std::optional<PixelKind> PixelKindOf(int bitsPerComponent, ColorSpace space, uint32_t bitmapInfo)
{
    // LayoutOf is the single table of layouts, and this searches it backwards. All three values
    // must match exactly; a near match gives nullopt, which CreateBitmapContext turns into null.
    for (PixelKind kind : {PixelKind::Bgra32, PixelKind::Bgr24, PixelKind::Grey8, PixelKind::Xrgb1555})
    {
        const PixelLayout layout = LayoutOf(kind);
        if (layout.bitsPerComponent == bitsPerComponent && layout.space == space && layout.bitmapInfo == bitmapInfo)
            return kind;
    }
    return std::nullopt;
}

PixelLayout LayoutOf(PixelKind kind)
{
    switch (kind)
    {
    case PixelKind::Grey8:
        return {8, ColorSpace::Grey, kBitmapInfoGrey};
    case PixelKind::Xrgb1555:
        return {5, ColorSpace::Rgb, kBitmapInfoXrgb1555};
    case PixelKind::Bgr24:
        return {8, ColorSpace::Rgb, kBitmapInfoBgr24};
    case PixelKind::Bgra32:
        break;
    }
    return {8, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra};
}

int BytesPerPixel(PixelKind kind)
{
    switch (kind)
    {
    case PixelKind::Grey8:
        return 1;
    case PixelKind::Xrgb1555:
        return 2;
    case PixelKind::Bgr24:
        return 3;
    case PixelKind::Bgra32:
        break;
    }
    return 4;
}

// Storage size, not colour depth: Xrgb1555 gives 16 although 15 of its bits carry colour.
int BitsPerPixel(PixelKind kind)
{
    return 8 * BytesPerPixel(kind);
}

// Writes four bytes a pixel in the order blue, green, red, alpha. The strides are independent, so
// padding at the end of either side's rows is skipped and left untouched.
void ConvertToBgra(const uint8_t* source, int sourceBytesPerRow, PixelKind kind, int width, int height,
                   uint8_t* target, int targetBytesPerRow)
{
    // Repeats the top three bits in the low ones so that the full range is reached: 31 gives 248 |
    // 7 = 255, 16 gives 128 | 4 = 132, and 0 stays 0.
    const auto expand = [](unsigned five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = source + static_cast<std::ptrdiff_t>(y) * sourceBytesPerRow;
        uint8_t* out = target + static_cast<std::ptrdiff_t>(y) * targetBytesPerRow;
        if (kind == PixelKind::Bgra32)
        {
            // Same layout on both sides, so the row is copied as it is and its alpha is kept; the
            // other kinds come out opaque.
            std::copy(in, in + 4 * width, out);
            continue;
        }
        for (int x = 0; x < width; ++x, out += 4)
        {
            switch (kind)
            {
            case PixelKind::Grey8:
                out[0] = out[1] = out[2] = in[x];
                break;
            case PixelKind::Bgr24:
                std::copy(in + 3 * x, in + 3 * x + 3, out);
                break;
            default:
            {
                // The low byte comes first in memory. Blue is in bits 0 to 4, green in 5 to 9, red
                // in 10 to 14, and the top bit is ignored: the word 0x7C00 becomes blue 0, green
                // 0, red 255.
                const unsigned word = in[2 * x] | (in[2 * x + 1] << 8);
                out[0] = expand(word & 31);
                out[1] = expand((word >> 5) & 31);
                out[2] = expand((word >> 10) & 31);
                break;
            }
            }
            out[3] = 255;
        }
    }
}

// The way back from ConvertToBgra for the two kinds drawn through a scratch copy; for other kinds
// nothing is written. Alpha is dropped. Pixels that no drawing touched come back unchanged, since
// a grey v gives (v + 2v + v) / 4 = v, while pure red gives 255 / 4 = 63.
void StoreFromBgra(const uint8_t* source, int sourceBytesPerRow, PixelKind kind, int width, int height,
                   uint8_t* target, int targetBytesPerRow)
{
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = source + static_cast<std::ptrdiff_t>(y) * sourceBytesPerRow;
        uint8_t* out = target + static_cast<std::ptrdiff_t>(y) * targetBytesPerRow;
        for (int x = 0; x < width; ++x, in += 4)
        {
            if (kind == PixelKind::Grey8)
                out[x] = static_cast<uint8_t>((in[2] + 2 * in[1] + in[0]) / 4);
            else if (kind == PixelKind::Bgr24)
                std::copy(in, in + 3, out + 3 * x);
        }
    }
}

// ---- Creation and queries ---------------------------------------------------------------------

Context* CreateBitmapContext(void* memory, int width, int height, int bitsPerComponent, int bytesPerRow,
                             ColorSpace space, uint32_t bitmapInfo)
{
    const std::optional<PixelKind> kind = PixelKindOf(bitsPerComponent, space, bitmapInfo);
    if (memory == nullptr || !kind || width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return nullptr;
    // Rows may be longer than their pixels but not shorter: ten Bgr24 pixels need 30 bytes, so 30
    // is accepted and 29 is not. A negative row length fails here too.
    if (static_cast<int64_t>(width) * BytesPerPixel(*kind) > bytesPerRow)
        return nullptr;
    // This memory becomes the Cairo surface itself, and Cairo's 32-bit images need row lengths
    // that are multiples of 4. The other kinds get a surface with Cairo's own stride, so their
    // rows are free of this rule.
    if (*kind == PixelKind::Bgra32 && bytesPerRow % 4 != 0)
        return nullptr;

    auto* context = new Context;
    context->memory = memory;
    context->kind = kind;
    context->width = width;
    context->height = height;
    context->bytesPerRow = bytesPerRow;
    // For Bgra32 the surface wraps the caller's memory directly. Otherwise Cairo allocates a
    // 32-bit surface: the scratch copy for grey and 24-bit, and for 16-bit merely something to
    // hang the transform and clip on.
    Detail::CairoSurface surface(
        *kind == PixelKind::Bgra32
            ? cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory), CAIRO_FORMAT_ARGB32, width,
                                                  height, bytesPerRow)
            : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    return MakeContext(context, std::move(surface));
}

Context* CreateContextForSurface(cairo_surface_t* surface, int width, int height)
{
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || width < 1 || height < 1)
        return nullptr;
    // The pixel kind stays empty, so drawing goes straight to the surface with no scratch copy,
    // and GetContextBitsPerPixel answers 0.
    auto* context = new Context;
    context->width = width;
    context->height = height;
    // The handle gives one reference back when destroyed, so one is added for it here; the
    // caller's own reference is left alone.
    return MakeContext(context, Detail::CairoSurface(cairo_surface_reference(surface)));
}

Context* RetainContext(Context* context)
{
    // Relaxed order is enough because the caller already holds a reference, which keeps the
    // context alive during the increment.
    if (context != nullptr)
        context->references.fetch_add(1, std::memory_order_relaxed);
    return context;
}

void ReleaseContext(Context* context)
{
    // fetch_sub answers the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes what other threads did before their releases visible to the
    // one that deletes.
    if (context != nullptr && context->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete context;
}

void* GetContextData(const Context* context)
{
    return context != nullptr ? context->memory : nullptr;
}

int GetContextWidth(const Context* context)
{
    return context != nullptr ? context->width : 0;
}

int GetContextHeight(const Context* context)
{
    return context != nullptr ? context->height : 0;
}

int GetContextBitsPerPixel(const Context* context)
{
    return context != nullptr && context->kind ? BitsPerPixel(*context->kind) : 0;
}

int GetContextBytesPerRow(const Context* context)
{
    return context != nullptr ? context->bytesPerRow : 0;
}

// ---- Drawing brackets ---------------------------------------------------------------------------

bool BeginDrawing(Context& context)
{
    // On false nothing has been prepared, and callers return without calling EndDrawing.
    if (!IsUsable(&context) || context.kind == PixelKind::Xrgb1555)
        return false;
    if (UsesScratchCopy(context))
    {
        // Cairo must finish its pending work before its pixels are written directly, and be told
        // of the change afterwards. The whole bitmap is converted on each call, however small the
        // drawing, so many small calls on a grey or 24-bit context cost far more than on a 32-bit
        // one.
        cairo_surface_flush(context.surface.Get());
        ConvertToBgra(static_cast<const uint8_t*>(context.memory), context.bytesPerRow, *context.kind,
                      context.width, context.height, cairo_image_surface_get_data(context.surface.Get()),
                      cairo_image_surface_get_stride(context.surface.Get()));
    }
    // The memory may have been written directly since the last call.
    cairo_surface_mark_dirty(context.surface.Get());
    return true;
}

void EndDrawing(Context& context)
{
    // Until the flush, Cairo may still hold drawing back from the pixels. For a 32-bit bitmap this
    // completes the call; a scratch copy must also be stored back, and storing before the flush
    // could lose the drawing.
    cairo_surface_flush(context.surface.Get());
    if (UsesScratchCopy(context))
    {
        StoreFromBgra(cairo_image_surface_get_data(context.surface.Get()),
                      cairo_image_surface_get_stride(context.surface.Get()), *context.kind, context.width,
                      context.height, static_cast<uint8_t*>(context.memory), context.bytesPerRow);
    }
}

void SetSource(Context& context, const Rgba& color)
{
    // The context's alpha multiplies the colour's own: 0.5 on a colour of alpha 0.5 paints at
    // 0.25. Images have no source colour and take the same factor through cairo_paint_with_alpha
    // instead.
    cairo_set_source_rgba(context.cairo.Get(), color.red, color.green, color.blue,
                          color.alpha * context.state.alpha);
}

// ---- Recording ----------------------------------------------------------------------------------

void RecordDrawing(Context* context, std::vector<RecordedDrawing>* log)
{
    // The log is borrowed, not owned: it must outlive the recording, and passing null ends it.
    if (context != nullptr)
        context->log = log;
}

void Record(const Context& context, RecordedDrawing drawing)
{
    if (context.log == nullptr)
        return;
    // The caller fills in the operation, geometry and colour; the state common to all drawings is
    // added here. Alpha is logged apart from the colour, which stays unmultiplied. Because callers
    // record before BeginDrawing, a 16-bit context logs its drawings although it paints none.
    drawing.alpha = context.state.alpha;
    drawing.antialias = context.state.antialias;
    drawing.ctm = GetCTM(&context);
    drawing.textMatrix = context.textMatrix;
    context.log->push_back(std::move(drawing));
}

// ---- State ----------------------------------------------------------------------------------

void SaveState(Context* context)
{
    if (!IsUsable(context))
        return;
    // The two stacks must stay equally deep. Cairo saves its transform, clip and antialias mode,
    // and the vector saves the matching colours, alpha and clip box.
    cairo_save(context->cairo.Get());
    context->saved.push_back(context->state);
}

void RestoreState(Context* context)
{
    // The empty check matters: a cairo_restore without its cairo_save would put the Cairo context
    // into a lasting error and end all drawing on it.
    if (!IsUsable(context) || context->saved.empty())
        return;
    cairo_restore(context->cairo.Get());
    context->state = context->saved.back();
    context->saved.pop_back();
}

void SetStrokeColor(Context* context, const Rgba& color)
{
    if (context != nullptr)
        context->state.stroke = color;
}

void SetFillColor(Context* context, const Rgba& color)
{
    if (context != nullptr)
        context->state.fill = color;
}

void SetAlpha(Context* context, double alpha)
{
    // NaN is turned away first because std::clamp would not bring it into the range; the previous
    // alpha stays. Infinities clamp as usual, to 0 or 1.
    if (context != nullptr && !std::isnan(alpha))
        context->state.alpha = std::clamp(alpha, 0.0, 1.0);
}

void SetShouldAntialias(Context* context, bool antialias)
{
    if (!IsUsable(context))
        return;
    // Kept twice: Cairo uses its own copy for shapes, while this one answers GetShouldAntialias
    // and goes into the recordings. Both return to their saved value in RestoreState.
    context->state.antialias = antialias;
    cairo_set_antialias(context->cairo.Get(), antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

bool GetShouldAntialias(const Context* context)
{
    return context != nullptr && context->state.antialias;
}

void SetSubpixelGlyphPositions(Context* context, bool exact)
{
    if (context != nullptr)
        context->state.subpixelGlyphs = exact;
}

bool GetSubpixelGlyphPositions(const Context* context)
{
    return context != nullptr && context->state.subpixelGlyphs;
}

void TranslateCTM(Context* context, double tx, double ty)
{
    // The new step acts on points before the transform already set. After TranslateCTM(10, 0) and
    // ScaleCTM(2, 2), the point (3, 4) is scaled to (6, 8) and then moved to (16, 8).
    ChangeTransform(context, [&](cairo_matrix_t& m) { cairo_matrix_translate(&m, tx, ty); });
}

void ScaleCTM(Context* context, double sx, double sy)
{
    ChangeTransform(context, [&](cairo_matrix_t& m) { cairo_matrix_scale(&m, sx, sy); });
}

void RotateCTM(Context* context, double radians)
{
    // Cairo's user space is the same as the layer's, only its device space is flipped, so the same
    // angle turns user space the same way.
    ChangeTransform(context, [&](cairo_matrix_t& m) { cairo_matrix_rotate(&m, radians); });
}

// Undoes the base flip by negating the y row. With a height of 100, TranslateCTM(10, 20) leaves
// Cairo's y0 at 80, and 100 - 80 gives back 20; a new context reads as the identity.
AffineTransform GetCTM(const Context* context)
{
    if (!IsUsable(context))
        return {};
    cairo_matrix_t m;
    cairo_get_matrix(context->cairo.Get(), &m);
    // The base flip is its own inverse: y_bottom_up = height - y_cairo.
    return {m.xx, -m.yx, m.xy, -m.yy, m.x0, context->height - m.y0};
}

void ClipToRect(Context* context, const Rect& rect)
{
    if (!IsUsable(context) || !IsFinite(rect))
        return;
    cairo_t* cr = context->cairo.Get();
    // With a height of 100 and no transform, the rectangle (10, 10, 50, 20) covers Cairo's y from
    // 70 to 90, so its device box is (10, 70, 50, 20). Under a rotation the box is larger than the
    // rectangle itself; the exact shape is kept by Cairo's clip below.
    const Rect device = BoundingBox(rect, [cr](double& x, double& y) { cairo_user_to_device(cr, &x, &y); });
    Rect& box = context->state.clipBox;
    const double left = std::max(box.x, device.x);
    const double top = std::max(box.y, device.y);
    const double right = std::min(box.x + box.width, device.x + device.width);
    const double bottom = std::min(box.y + box.height, device.y + device.height);
    // Rectangles that do not meet would give a negative size; the box is held at zero size
    // instead.
    box = {left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0)};
    // Cairo clips to its whole current path, so anything left in it must be dropped before the
    // rectangle is added.
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
}

Rect GetClipBoundingBox(const Context* context)
{
    if (!IsUsable(context))
        return {};
    cairo_t* cr = context->cairo.Get();
    // The stored device box is seen through the current transform, so the same clip reads
    // differently after a change: a new 100 by 100 context answers (0, 0, 50, 50) once scaled by
    // 2. The mapping back exists because ChangeTransform refuses transforms without an inverse.
    return BoundingBox(context->state.clipBox, [cr](double& x, double& y) { cairo_device_to_user(cr, &x, &y); });
}

void SetTextMatrix(Context* context, const AffineTransform& matrix)
{
    if (context != nullptr)
        context->textMatrix = matrix;
}

AffineTransform GetTextMatrix(const Context* context)
{
    return context != nullptr ? context->textMatrix : AffineTransform{};
}

void SetTextPosition(Context* context, double x, double y)
{
    if (context == nullptr)
        return;
    // Replaces the translation alone; scale, slant or rotation set through SetTextMatrix stay in
    // force.
    context->textMatrix.tx = x;
    context->textMatrix.ty = y;
}

// ---- Drawing ----------------------------------------------------------------------------------

void StrokeLineSegments(Context* context, const Point* points, std::size_t count)
{
    if (points == nullptr || count < 2 || context == nullptr)
        return;
    RecordedDrawing call;
    call.operation = DrawingOperation::StrokeLineSegments;
    // Rounds down to whole pairs, so 5 points record 4, the same ones the loop below visits.
    call.points.assign(points, points + count / 2 * 2);
    call.color = context->state.stroke;
    Record(*context, std::move(call));
    if (!BeginDrawing(*context))
        return;
    cairo_t* cr = context->cairo.Get();
    cairo_new_path(cr);
    for (std::size_t i = 0; i + 1 < count; i += 2)
    {
        const Point& a = points[i];
        const Point& b = points[i + 1];
        // A segment with a non-finite end is left out of the path while the rest are still
        // stroked. The recording above keeps its points as they were given.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
            continue;
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    // The width is in user space, so under ScaleCTM(2, 2) a line is two pixels wide.
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetSource(*context, context->state.stroke);
    // All segments go into one stroke, so where they cross a translucent colour is laid down once
    // rather than twice.
    cairo_stroke(cr);
    EndDrawing(*context);
}

void FillRect(Context* context, const Rect& rect)
{
    if (!IsFinite(rect) || context == nullptr)
        return;
    RecordedDrawing call;
    call.operation = DrawingOperation::FillRect;
    call.rect = rect;
    call.color = context->state.fill;
    // The colour logged is the fill colour as set. A rectangle of zero size is logged too, though
    // it paints nothing.
    Record(*context, std::move(call));
    if (!BeginDrawing(*context))
        return;
    cairo_t* cr = context->cairo.Get();
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    SetSource(*context, context->state.fill);
    cairo_fill(cr);
    EndDrawing(*context);
}

namespace
{
// Records a drawing of `image` with its size, and gives the image's surface to draw it from.
Detail::CairoSurface RecordImageDrawing(Context& context, RecordedDrawing call, const Image& image)
{
    // The size is the image's own in pixels, not that of the rectangle it is drawn into. The
    // recording is made before the surface is fetched, so the drawing is logged even if the handle
    // comes back empty.
    call.imageWidth = image.width;
    call.imageHeight = image.height;
    Record(context, std::move(call));
    return ImageSurface(image);
}
} // namespace

void DrawImage(Context* context, const Rect& rect, const Image* image)
{
    // A zero width or height would make the scale below impossible to invert, which puts Cairo
    // into a lasting error. Negative sizes pass and mirror the image.
    if (image == nullptr || !IsFinite(rect) || rect.width == 0.0 || rect.height == 0.0 || context == nullptr)
        return;
    RecordedDrawing call;
    call.operation = DrawingOperation::DrawImage;
    call.rect = rect;
    Detail::CairoSurface source = RecordImageDrawing(*context, std::move(call), *image);
    if (!source || !BeginDrawing(*context))
        return;
    cairo_t* cr = context->cairo.Get();
    // Cairo's own save is used rather than SaveState: the transform, clip and source set below are
    // temporary, and the context's clip box and saved states are not involved.
    cairo_save(cr);
    // The image's first row goes to the rectangle's top, which is its largest y in user space.
    cairo_translate(cr, rect.x, rect.y + rect.height);
    // From here one unit is one image pixel and y runs downward. A 20 by 10 image in the rectangle
    // (0, 0, 40, 40) is scaled by 2 and -4, so its row 0 lies at y = 40 and its lower edge at 40 -
    // 4 * 10 = 0.
    cairo_scale(cr, rect.width / image->width, -rect.height / image->height);
    cairo_set_source_surface(cr, source.Get(), 0.0, 0.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Edge pixels are repeated outward for the filter; the clip keeps the picture to its own square.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0.0, 0.0, image->width, image->height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, context->state.alpha);
    cairo_restore(cr);
    EndDrawing(*context);
}

void DrawTiledImage(Context* context, const Rect& rect, const Rect& tile, const Image* image)
{
    if (image == nullptr || context == nullptr || !IsFinite(rect) || !IsFinite(tile) || rect.width == 0.0 ||
        rect.height == 0.0 || tile.width == 0.0 || tile.height == 0.0)
        return;
    RecordedDrawing call;
    call.operation = DrawingOperation::DrawTiledImage;
    call.rect = rect;
    call.tile = tile;
    Detail::CairoSurface source = RecordImageDrawing(*context, std::move(call), *image);
    if (!source || !BeginDrawing(*context))
        return;
    cairo_t* cr = context->cairo.Get();
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip is set before the tile's transform because the rectangle is in the caller's user
    // space; after the scale the same numbers would mean image pixels.
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
    // The same placement as DrawImage's for the one tile; the repeat lays the others around it.
    cairo_translate(cr, tile.x, tile.y + tile.height);
    // The pattern repeats every image width, which this scale makes one tile width. A 20-pixel
    // image with a 10-unit tile is scaled by 0.5, so a rectangle 25 units wide starting at the
    // tile's x shows two whole copies and half of a third.
    cairo_scale(cr, tile.width / image->width, -tile.height / image->height);
    cairo_set_source_surface(cr, source.Get(), 0.0, 0.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint_with_alpha(cr, context->state.alpha);
    cairo_restore(cr);
    EndDrawing(*context);
}
} // namespace Platform::Graphics
