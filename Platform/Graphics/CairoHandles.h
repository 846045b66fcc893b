#pragma once

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <utility>

// Owning handles for the Cairo, Pango and GLib objects the graphics layer keeps. Each holds one
// reference and gives it back when destroyed; nothing else in the layer calls a destroy or unref
// function by hand.
namespace Platform::Graphics::Detail
{
template <class T, void (*Free)(T*)>
class THandle
{
public:
    THandle() = default;
    // Adopts one reference (null allowed).
    explicit THandle(T* adopted) : m_object(adopted) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    THandle(THandle&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    THandle& operator=(THandle&& other) noexcept
    {
        Reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    ~THandle() { Reset(); }

    void Reset(T* adopted = nullptr)
    {
        if (m_object != nullptr)
            Free(m_object);
        m_object = adopted;
    }

    [[nodiscard]] T* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

inline void FreeGObject(void* object)
{
    g_object_unref(object);
}

template <class T>
inline void UnrefGObject(T* object)
{
    FreeGObject(object);
}

using CairoSurface = THandle<cairo_surface_t, &cairo_surface_destroy>;
using CairoContext = THandle<cairo_t, &cairo_destroy>;
using CairoRegion = THandle<cairo_region_t, &cairo_region_destroy>;
using CairoFontOptions = THandle<cairo_font_options_t, &cairo_font_options_destroy>;
using PangoDescription = THandle<PangoFontDescription, &pango_font_description_free>;
using PangoAttributes = THandle<PangoAttrList, &pango_attr_list_unref>;
using PangoContextHandle = THandle<PangoContext, &UnrefGObject<PangoContext>>;
using PangoLayoutHandle = THandle<PangoLayout, &UnrefGObject<PangoLayout>>;
using PangoFontHandle = THandle<PangoFont, &UnrefGObject<PangoFont>>;
} // namespace Platform::Graphics::Detail
