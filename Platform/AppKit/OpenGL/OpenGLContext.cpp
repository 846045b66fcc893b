/*
 * Implements NSOpenGLPixelFormat and NSOpenGLContext by drawing off screen and copying finished
 * frames into the window's cairo backing. A pixel format settles a sample count, which a context
 * copies at init; setView and update then size its framebuffer to the view, and flushBuffer reads
 * the pixels back and either paints them or asks the view to redisplay. CurrentGLObject and EGL's
 * current context are shared state: Bind changes them together, while CScopedCurrent borrows EGL's
 * for buffer work and then restores it. OrvakOpenGLMethods hands the methods to the core as a
 * table of pointers.
 */
#include "Platform/AppKit/OpenGL/GL.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/AppKit/OpenGL/EglDevice.h"
#include "Platform/AppKit/OpenGL/GLFunctions.h"
#include "Platform/AppKit/OpenGL/OpenGLModule.h"


#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

constexpr const char* kPixelFormatIvar = "_NSOpenGLPixelFormat";
constexpr const char* kGLContextIvar = "_NSOpenGLContext";

// The end of an attribute list.
constexpr unsigned kAttributeEnd = 0;

// More words than any caller gives; a list without its end stops here.
constexpr int kMostAttributeWords = 64;

struct SPixelFormat
{
    // Zero means no multisampling.
    int samples = 0;
};

struct SGLContext
{
    EGLContext context = EGL_NO_CONTEXT;
    // Copied from the pixel format at init, so the context keeps no reference to the format.
    int samples = 0;
    // Retained: a context keeps drawing into its view until told otherwise.
    Object* view = nullptr;
    // Zero while there is nothing to draw into: before a view of at least 1 by 1 is set, and after
    // clearDrawable. GLFlushBuffer does nothing in that state.
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    // Made only when samples is above zero: glReadPixels cannot read a multisampled framebuffer,
    // so the frame is first resolved into this one.
    GLuint resolveFramebuffer = 0;
    GLuint resolveColor = 0;
    // The size the buffers were made with; GLUpdate compares the view against it to decide whether
    // to rebuild them.
    int width = 0;
    int height = 0;
    // The last frame, opaque 0xFFRRGGBB, top row first.
    std::vector<std::uint32_t> picture;
};

// The context object made current by makeCurrentContext; not retained.
SPixelFormat* FormatOf(Object* format)
{
    // The class is checked before the ivar is read as an SPixelFormat; an object of another class
    // gives null, which the init methods answer with nil.
    return Runtime::IsKindOfClass(format, Runtime::LookupClass("NSOpenGLPixelFormat"))
               ? Foundation::StateOf<SPixelFormat>(format, kPixelFormatIvar)
               : nullptr;
}

SGLContext* GLOf(Object* context)
{
    return Runtime::IsKindOfClass(context, Runtime::LookupClass("NSOpenGLContext"))
               ? Foundation::StateOf<SGLContext>(context, kGLContextIvar)
               : nullptr;
}

// Makes the object's context current, or none when the object is null or has no context.
// CurrentGLObject is set in the same step so that it agrees with EGL.
void Bind(Object* object)
{
    CEglDevice* device = CEglDevice::Get();
    SGLContext* gl = GLOf(object);
    if (device == nullptr)
        return;
    if (gl == nullptr || gl->context == EGL_NO_CONTEXT)
    {
        eglMakeCurrent(device->Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        CurrentGLObject() = nullptr;
        return;
    }
    eglMakeCurrent(device->Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, gl->context);
    // Without an EGL surface there is no default framebuffer to draw into, so the context's own
    // must be bound.
    glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
    // Each Bind resets the viewport to the whole buffer, replacing one the caller had set on this
    // context earlier.
    if (gl->framebuffer != 0)
        glViewport(0, 0, gl->width, gl->height);
    CurrentGLObject() = object;
}

// Makes a context current for its own housekeeping and puts back whatever was current before.
class CScopedCurrent
{
public:
    // The object must already have a context. CurrentGLObject is left alone, so it still names the
    // previous object while the scope lasts.
    explicit CScopedCurrent(Object* object) : m_previous(CurrentGLObject())
    {
        if (m_previous != object)
        {
            CEglDevice* device = CEglDevice::Get();
            eglMakeCurrent(device->Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, GLOf(object)->context);
        }
        m_changed = m_previous != object;
    }
    ~CScopedCurrent()
    {
        // After a switch, Bind restores both the previous context and its framebuffer. Without
        // one, only the framebuffer is bound again, since the scope's work may have unbound it or
        // replaced it with a new one.
        if (m_changed)
            Bind(m_previous);
        else if (m_previous != nullptr)
            glBindFramebuffer(GL_FRAMEBUFFER, GLOf(m_previous)->framebuffer);
    }
    CScopedCurrent(const CScopedCurrent&) = delete;
    CScopedCurrent& operator=(const CScopedCurrent&) = delete;

private:
    Object* m_previous;
    bool m_changed = false;
};

// Callers have the context current.
void DropBuffers(SGLContext& gl)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint buffers[] = {gl.color, gl.depth, gl.resolveColor};
    // Names that are zero are ignored by the delete calls, so this also works when no buffers or
    // no resolve buffers exist.
    glDeleteRenderbuffers(3, buffers);
    GLuint framebuffers[] = {gl.framebuffer, gl.resolveFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    // Zeroed names mark the context as having no buffers, and a zeroed size makes the next
    // GLUpdate build new ones.
    gl.framebuffer = gl.color = gl.depth = gl.resolveFramebuffer = gl.resolveColor = 0;
    gl.width = gl.height = 0;
}

// Leaves the new buffer bound to GL_RENDERBUFFER; a sample count of zero gives ordinary
// single-sampled storage.
GLuint Renderbuffer(int samples, GLenum format, int width, int height)
{
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return buffer;
}

// Callers have the context current.
void MakeBuffers(SGLContext& gl, int width, int height)
{
    // Earlier buffers must have been dropped first, because their names are overwritten here.
    gl.width = width;
    gl.height = height;
    glGenFramebuffers(1, &gl.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    gl.color = Renderbuffer(gl.samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl.color);
    gl.depth = Renderbuffer(gl.samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
    // The resolve side needs no depth buffer, as only color is copied into it.
    if (gl.samples > 0)
    {
        glGenFramebuffers(1, &gl.resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.resolveFramebuffer);
        gl.resolveColor = Renderbuffer(0, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl.resolveColor);
    }
    // The resolve framebuffer may have been bound last; drawing has to go to the main one.
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
}

// ---- Pixel formats ----------------------------------------------------------------------------

Object* PixelFormatInitWithAttributes(Object* self, Selector, const unsigned* words)
{
    CEglDevice* device = CEglDevice::Get();
    SPixelFormat* format = FormatOf(self);
    // Any failed condition clears this flag, which ends the loop and leads to the single refusal
    // below.
    bool usable = device != nullptr && format != nullptr && words != nullptr;
    int sampleBuffers = 0;
    int samples = 0;
    int i = 0;
    // Attributes with a value advance i once more to consume it. The list
    // {NSOpenGLPFASampleBuffers, 1, NSOpenGLPFASamples, 4, 0} thus takes two rounds and yields 4
    // samples.
    for (; usable && i < kMostAttributeWords && words[i] != kAttributeEnd; ++i)
    {
        switch (words[i])
        {
        case NSOpenGLPFAAccelerated:
        case NSOpenGLPFADoubleBuffer:
        case NSOpenGLPFANoRecovery:
            break;
        case NSOpenGLPFADepthSize:
            // Buffers of up to 32 bits are met with a 24-bit one, the deepest the renderer has.
            usable = words[++i] <= 32;
            break;
        case NSOpenGLPFASampleBuffers:
            sampleBuffers = static_cast<int>(words[++i]);
            usable = sampleBuffers <= 1;
            break;
        case NSOpenGLPFASamples:
            // Capped while still unsigned, so a huge value becomes 64 rather than a negative int.
            samples = static_cast<int>(std::min(words[++i], 64u));
            break;
        default:
            usable = false;
            break;
        }
    }
    // The sample count is judged after the loop because the two sample attributes may come in
    // either order. With a maximum of 8, a request for 16 is refused if sample buffers are on and
    // ignored if they are off.
    if (usable && (i >= kMostAttributeWords || (sampleBuffers > 0 && samples > device->MaxSamples())))
        usable = false;
    if (!usable)
    {
        // A failed init gives up the caller's reference and answers nil, so the caller must not
        // use the object again.
        Runtime::Release(self);
        return nullptr;
    }
    format->samples = sampleBuffers > 0 ? samples : 0;
    return self;
}

void PixelFormatDealloc(Object* self, Selector)
{
    Foundation::DeleteState<SPixelFormat>(self, kPixelFormatIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSOpenGLPixelFormat"));
}

// ---- Contexts ---------------------------------------------------------------------------------

Object* GLInitWithFormat(Object* self, Selector, Object* format, Object*)
{
    CEglDevice* device = CEglDevice::Get();
    const SPixelFormat* pixelFormat = FormatOf(format);
    SGLContext* gl = GLOf(self);
    if (device == nullptr || pixelFormat == nullptr || gl == nullptr)
    {
        // GLDealloc copes with a context that was never created, so releasing at this stage is
        // enough.
        Runtime::Release(self);
        return nullptr;
    }
    gl->context = device->CreateContext();
    if (gl->context == EGL_NO_CONTEXT)
    {
        Runtime::Release(self);
        return nullptr;
    }
    // No buffers are made yet; they need a size, which comes with the view.
    gl->samples = pixelFormat->samples;
    return self;
}

void GLMakeCurrentContext(Object* self, Selector)
{
    if (GLOf(self) != nullptr && GLOf(self)->context != EGL_NO_CONTEXT)
        Bind(self);
}

void GLUpdate(Object* self, Selector)
{
    SGLContext* gl = GLOf(self);
    if (gl == nullptr || gl->context == EGL_NO_CONTEXT || ViewOf(gl->view) == nullptr)
        return;
    const NSSize size = ViewOf(gl->view)->frame.size;
    // Rounded to the nearest whole pixel: a width of 99.6 gives a buffer 100 wide.
    const int width = static_cast<int>(std::lround(size.width));
    const int height = static_cast<int>(std::lround(size.height));
    // Keeping buffers of the right size also keeps what has been drawn in them.
    if (width == gl->width && height == gl->height && gl->framebuffer != 0)
        return;
    const CScopedCurrent current(self);
    DropBuffers(*gl);
    // An empty view is left without buffers until an update finds it with a size.
    if (width >= 1 && height >= 1)
        MakeBuffers(*gl, width, height);
}

Object* GLView(Object* self, Selector)
{
    const SGLContext* gl = GLOf(self);
    return gl != nullptr ? gl->view : nullptr;
}

void GLSetView(Object* self, Selector selector, Object* view)
{
    SGLContext* gl = GLOf(self);
    if (gl == nullptr || view == gl->view)
        return;
    // The new view is retained and stored before the old one is released, so gl->view does not
    // point at a released object if that release runs other code.
    Runtime::Release(std::exchange(gl->view, Runtime::Retain(view)));
    GLUpdate(self, selector);
}

void GLClearDrawable(Object* self, Selector)
{
    SGLContext* gl = GLOf(self);
    if (gl == nullptr || gl->context == EGL_NO_CONTEXT)
        return;
    {
        // The inner scope puts the previous context back before the view is released.
        const CScopedCurrent current(self);
        DropBuffers(*gl);
    }
    Runtime::Release(std::exchange(gl->view, nullptr));
    gl->picture.clear();
}

// Paints the frame at the view's place in its window's backing, within what the view shows.
void Paint(const SGLContext& gl)
{
    const SView* view = ViewOf(gl.view);
    SWindow* window = WindowOf(view != nullptr ? view->window : nullptr);
    if (window == nullptr || window->backing == nullptr)
        return;
    // The two rectangles differ when the view is partly hidden: with content at y 20 and the
    // visible part starting at y 30, the first row painted is row 10 of the picture.
    const SPixelRect at = ContentPixels(gl.view);
    const SPixelRect visible = VisiblePixels(gl.view);
    if (IsEmpty(visible))
        return;
    // The surface borrows the picture's memory without copying it, so it must be gone before the
    // picture changes. Rows are packed, hence a stride of four bytes per pixel.
    cairo_surface_t* frame = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(gl.picture.data())), CAIRO_FORMAT_ARGB32,
        gl.width, gl.height, gl.width * 4);
    cairo_t* cr = cairo_create(window->backing);
    cairo_rectangle(cr, visible.x, visible.y, visible.width, visible.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, frame, at.x, at.y);
    // The frame replaces what lies beneath it instead of being blended; the clip confines this to
    // the visible part.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    cairo_surface_mark_dirty(window->backing);
}

void GLFlushBuffer(Object* self, Selector)
{
    SGLContext* gl = GLOf(self);
    if (gl == nullptr || gl->framebuffer == 0)
        return;
    // Four bytes per pixel; widening to size_t first keeps the product from overflowing int.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(gl->width) * gl->height * 4);
    {
        const CScopedCurrent current(self);
        // The blit averages the samples of each pixel into the single-sampled buffer, which is
        // then the one read. Source and target have the same size, as a multisample resolve
        // requires.
        if (gl->samples > 0)
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gl->framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl->resolveFramebuffer);
            glBlitFramebuffer(0, 0, gl->width, gl->height, 0, 0, gl->width, gl->height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gl->resolveFramebuffer);
        }
        else
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gl->framebuffer);
        }
        // Rows are read without padding, matching the size of rgba.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, gl->width, gl->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // The resolve step changed the read and draw bindings, so both are set back to the
        // framebuffer that drawing uses.
        glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
    }
    // GL rows run bottom-up; the picture's run top-down. The drawable has no alpha of its own (no
    // pixel format asks for one): the surface is opaque, as a window's GL surface is, so a clear to
    // (0, 0, 0, 0) shows black, and the buffer's alpha, which blending leaves behind, is not shown.
    gl->picture.assign(static_cast<std::size_t>(gl->width) * gl->height, 0);
    for (int y = 0; y < gl->height; ++y)
    {
        // In a picture 3 rows high, row 0 comes from GL row 2 and row 2 from GL row 0.
        const unsigned char* row = rgba.data() + static_cast<std::size_t>(gl->height - 1 - y) * gl->width * 4;
        std::uint32_t* out = gl->picture.data() + static_cast<std::size_t>(y) * gl->width;
        // The bytes 12 34 56 78 (hex, in the order red, green, blue, alpha) become 0xFF123456.
        for (int x = 0; x < gl->width; ++x)
            out[x] = 0xFF000000u | (static_cast<std::uint32_t>(row[x * 4]) << 16) |
                     (static_cast<std::uint32_t>(row[x * 4 + 1]) << 8) | row[x * 4 + 2];
    }
    // A current drawing context means a pass is under way, so the frame can go straight into the
    // backing.
    if (App().currentContext != nullptr)
    {
        Paint(*gl);
    }
    else if (ViewOf(gl->view) != nullptr)
    {
        // Outside a pass, the frame shows at the next one.
        static const Selector setNeedsDisplay = Selector::Register("setNeedsDisplay:");
        Runtime::Send<void>(gl->view, setNeedsDisplay, static_cast<signed char>(YES));
    }
}

void GLDealloc(Object* self, Selector)
{
    // The state may be missing; the superclass part of the teardown still has to run.
    if (SGLContext* gl = static_cast<SGLContext*>(Runtime::GetIvar(self, kGLContextIvar)))
    {
        if (gl->context != EGL_NO_CONTEXT)
        {
            {
                // The buffers belong to this context, so it must be current while they are
                // deleted.
                const CScopedCurrent current(self);
                DropBuffers(*gl);
            }
            // CurrentGLObject holds no reference and would dangle after this. EGL also puts off
            // destroying a context that is still current, so it is let go first.
            if (CurrentGLObject() == self)
                Bind(nullptr);
            eglDestroyContext(CEglDevice::Get()->Display(), gl->context);
        }
        Runtime::Release(gl->view);
    }
    // Comes last because the steps above, the scope's destructor included, still read the state.
    Foundation::DeleteState<SGLContext>(self, kGLContextIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSOpenGLContext"));
}
} // namespace

namespace
{
void ClearCurrentContext()
{
    // Also installed as the hook for the end of a pass. Testing first means that a pass without
    // OpenGL drawing does not cause the EGL device to be made.
    if (CurrentGLObject() != nullptr || eglGetCurrentContext() != EGL_NO_CONTEXT)
        Bind(nullptr);
}
} // namespace
} // namespace Platform::AppKit

// The core looks this function up by its name as a string, so renaming it means changing that
// string too.
const Platform::AppKit::SOpenGLMethods* OrvakOpenGLMethods()
{
    using namespace Platform::AppKit;
    // Filled from the same macro list that declares the members, so the order of the two cannot
    // drift apart.
    static const SGLFunctions functions = {
#define ORVAK_GL_FUNCTION_ADDRESS(name) &::name,
        ORVAK_GL_FUNCTIONS(ORVAK_GL_FUNCTION_ADDRESS)
#undef ORVAK_GL_FUNCTION_ADDRESS
    };
    // The entries are matched to SOpenGLMethods by position, so a new member must be added at the
    // same place in both. Being static, both tables stay valid for the core, which keeps the
    // pointer.
    static const SOpenGLMethods methods = {
        &PixelFormatInitWithAttributes, &PixelFormatDealloc, &GLInitWithFormat, &GLMakeCurrentContext, &GLUpdate,
        &GLView, &GLSetView, &GLClearDrawable, &GLFlushBuffer, &GLDealloc, &ClearCurrentContext, &functions,
    };
    return &methods;
}
