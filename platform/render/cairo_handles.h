/*
 * Pairs each Cairo, Pango and GLib type the renderer holds with the call that releases it, so a
 * std::unique_ptr frees the object when its handle goes out of scope. The Pango context and layout
 * share the GObject unref because both are GObjects. SavedState is the matching scope guard for
 * Cairo's save and restore stack.
 */
#pragma once
// Owning handles for the Cairo, Pango and GLib objects the renderer uses.

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace platform::render {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoRelease {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternRelease {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
// Works for any GObject; unique_ptr calls it only for a non-null pointer.
struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontDescriptionRelease {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
struct AttrListRelease {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};

using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using CairoHandle = std::unique_ptr<cairo_t, CairoRelease>;
using PatternHandle = std::unique_ptr<cairo_pattern_t, PatternRelease>;
using ContextHandle = std::unique_ptr<PangoContext, GObjectRelease>;
using LayoutHandle = std::unique_ptr<PangoLayout, GObjectRelease>;
using FontDescriptionHandle = std::unique_ptr<PangoFontDescription, FontDescriptionRelease>;
using AttrListHandle = std::unique_ptr<PangoAttrList, AttrListRelease>;

// cairo_save on construction, cairo_restore when it goes.
class SavedState {
public:
    // Guards on the same context must end in reverse order of creation, since cairo_restore pops
    // the most recent save.
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedState() { cairo_restore(cr_); }
    // Copying is forbidden because two copies would each call cairo_restore, popping one save too
    // many.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    // Not owned; the context must outlive the guard.
    cairo_t* cr_;
};

}  // namespace platform::render
