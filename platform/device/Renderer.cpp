/*
 * Turns a window's view tree into pixels at the renderer's scale. render sizes an ARGB surface
 * from the window's bounds. draw paints it black, recurses through drawView and
 * drawLayerAndContent, and then adds the status bar in a separate pass. Each view's position,
 * size, transform, alpha and background come from the animation state at the requested time. Every
 * change to the cairo context is wrapped in save and restore, so each sibling starts from its
 * parent's transform and clip.
 */
#include "device/Renderer.h"

#include "device/RenderAnimationState.h"
#include "device/RenderCanvas.h"
#include "device/RenderContent.h"
#include "foundation/Log.h"
#include "foundation/OwnerOnlyFile.h"
#include "foundation/RunLoop.h"
#include "graphics/TextLayout.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

#include <cmath>
#include <cstring>

namespace device {

namespace {

struct CairoDeleter {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

} // namespace

// A scale that is zero, negative, infinite or NaN falls back to 2 pixels per point.
Renderer::Renderer(double scale) : m_scale(std::isfinite(scale) && scale > 0 ? scale : 2) {}

std::shared_ptr<graphics::Image> Renderer::render(const ui::Window& window) const {
    return render(window, foundation::RunLoop::main().now());
}

std::shared_ptr<graphics::Image> Renderer::render(const ui::Window& window, double time) const {
    graphics::Size size = window.bounds().size;
    // Rounds points up to whole pixels, capped at the image's largest side. At scale 2, 375 points
    // gives 750 and 160.3 gives 321; NaN, zero or negative sizes give 0.
    auto pixels = [this](double points) {
        return std::isfinite(points) && points > 0
                   ? static_cast<int>(
                         std::min<double>(std::ceil(points * m_scale), graphics::Image::kMaximumSide))
                   : 0;
    };
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(size.width), pixels(size.height));
    std::unique_ptr<cairo_t, CairoDeleter> cairo(cairo_create(surface));
    draw(cairo.get(), window, time);
    // Destroying the context first ends all drawing before the surface is handed to the image.
    cairo.reset();
    // The frame's pixels become the image's: a screen is 4 MB, not worth copying.
    return graphics::Image::adoptSurface(surface, m_scale);
}

void Renderer::draw(cairo_t* cairo, const ui::Window& window, double time) const {
    cairo_save(cairo);
    // The glass of the phone is black where nothing is drawn.
    cairo_set_source_rgb(cairo, 0, 0, 0);
    // This paint runs before the scale, in pixel space, so it covers the whole surface.
    cairo_paint(cairo);
    cairo_scale(cairo, m_scale, m_scale);
    RenderCanvas canvas(cairo, m_scale);
    RenderAnimationState animation(window.animationLog(), time);
    // Cancels the window's own frame origin, so its top-left corner lands at the surface origin
    // when drawView places it by its centre.
    cairo_translate(cairo, -window.frame().x(), -window.frame().y());
    drawView(canvas, window, animation);
    cairo_restore(cairo);

    // The restore dropped the window's translation, so the status bar is laid out in screen points
    // over every view.
    cairo_save(cairo);
    cairo_scale(cairo, m_scale, m_scale);
    drawStatusBar(cairo, window.bounds().width());
    cairo_restore(cairo);
}

bool Renderer::writePng(const ui::Window& window, const std::filesystem::path& path) const {
    std::vector<std::uint8_t> png = render(window)->pngData();
    // A screenshot shows the student's messages: it is the owner's only.
    if (png.empty() ||
        foundation::OwnerOnlyFile::write(path, {reinterpret_cast<const char*>(png.data()), png.size()})) {
        foundation::Log::format("Screenshot: cannot write %@.", path.string());
        return false;
    }
    return true;
}

void Renderer::drawView(RenderCanvas& canvas, const ui::View& view,
                        const RenderAnimationState& animation) const {
    if (view.isHidden())
        return;
    RenderedViewState state = animation.stateOf(view);
    // As on the phone, a view this transparent is not drawn (nor does it take touches).
    if (state.alpha < 0.01 || state.size.width < 0 || state.size.height < 0)
        return;
    cairo_t* cairo = canvas.cairo();
    cairo_save(cairo);
    // The transform turns the view about its centre.
    cairo_translate(cairo, state.center.x, state.center.y);
    if (!state.transform.isIdentity()) {
        const graphics::AffineTransform& t = state.transform;
        cairo_matrix_t matrix{t.a, t.b, t.c, t.d, t.tx, t.ty};
        cairo_transform(cairo, &matrix);
    }
    // Moving back by half the size puts the origin at the view's top-left corner after the
    // transform. For example, a 100 by 40 view centred at (60, 30) with no transform starts at
    // (10, 10).
    cairo_translate(cairo, -state.size.width / 2, -state.size.height / 2);

    bool clips = view.clipsToBounds() || view.layer().masksToBounds();
    graphics::Rect local{0, 0, state.size.width, state.size.height};
    // An off-screen view is skipped only if it clips or has no subviews. An unclipped parent's
    // subviews may lie outside its bounds.
    if ((clips || view.subviews().empty()) && !canvas.isVisible(local)) {
        cairo_restore(cairo);
        return;
    }
    bool translucent = state.alpha < 1;
    // Painting the group once with the alpha fades overlapping subviews as one image, instead of
    // each showing through the others.
    if (translucent)
        cairo_push_group(cairo);
    drawLayerAndContent(canvas, view, state, animation);
    if (translucent) {
        cairo_pop_group_to_source(cairo);
        cairo_paint_with_alpha(cairo, state.alpha);
    }
    cairo_restore(cairo);
}

void Renderer::drawLayerAndContent(RenderCanvas& canvas, const ui::View& view, const RenderedViewState& state,
                                   const RenderAnimationState& animation) const {
    cairo_t* cairo = canvas.cairo();
    graphics::Rect local{0, 0, state.size.width, state.size.height};
    const ui::Layer& layer = view.layer();
    double radius = RenderContent::outlineRadius(view);

    cairo_save(cairo);
    if (view.clipsToBounds() || layer.masksToBounds())
        canvas.clip(local, radius);
    canvas.fill(local, state.backgroundColor, radius);
    RenderContent::draw(canvas, view, state);
    if (!view.subviews().empty()) {
        // Subviews live in the bounds' space, so a scrolled bounds origin shifts them the other
        // way. The shift is undone before drawOver.
        cairo_translate(cairo, -state.boundsOrigin.x, -state.boundsOrigin.y);
        for (const auto& subview : view.subviews())
            drawView(canvas, *subview, animation);
        cairo_translate(cairo, state.boundsOrigin.x, state.boundsOrigin.y);
    }
    RenderContent::drawOver(canvas, view, state);
    cairo_restore(cairo);
    // The layer's border lies over its content and sublayers.
    canvas.strokeInside(local, layer.borderColor(), layer.borderWidth(), radius);
}

void Renderer::drawStatusBar(cairo_t* cairo, double width) const {
    auto application = ui::Application::shared();
    // Without a shared application the bar is still drawn, in black; only an application that
    // hides it removes it.
    if (application && application->isStatusBarHidden())
        return;
    bool light = application && application->statusBarStyle() == ui::StatusBarStyle::LightContent;
    graphics::Color color = light ? graphics::Color::whiteColor() : graphics::Color::black();
    graphics::TextStyle style{graphics::Font("HelveticaNeue-Bold", 12), color,
                              graphics::TextAlignment::Center};
    style.numberOfLines = 1;
    double height = ui::Screen::StatusBarHeight;
    double line = graphics::TextLayout::lineHeight(style.font);
    graphics::TextLayout::draw(cairo, "9:41", style, {0, (height - line) / 2, width, line});
}

} // namespace device
