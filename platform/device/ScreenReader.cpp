/*
 * Finds what a user could see in a window. The constructor first records covers: the shown
 * keyboard and full-screen presentations, each with a layer. It then walks every top-level subview
 * with its layer, clipping frames to the screen and to clipping ancestors, and dropping views a
 * higher cover contains. Each surviving view joins the view list; those with a kind that show
 * something also join the element list. Both lists are then stably sorted into screen order.
 */
#include "device/ScreenReader.h"

#include "ui/AlertController.h"
#include "ui/Keyboard.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>

namespace device {

namespace {

// Sorts by top edge, then left edge. Equal corners compare false both ways, so the stable sorts
// keep walk order, parents before subviews.
bool screenOrder(const Element& a, const Element& b) {
    if (a.frame.minY() != b.frame.minY())
        return a.frame.minY() < b.frame.minY();
    return a.frame.minX() < b.frame.minX();
}

bool inside(const graphics::Rect& inner, const graphics::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

} // namespace

ScreenReader::ScreenReader(const ui::Window& window) {
    auto presented = window.presentedViewControllers();
    // Layer 0 is the root; layer i + 1 the i-th presented screen. A full-screen presentation covers the
    // layers beneath it; the keyboard covers every layer beneath the first alert.
    std::size_t keyboardLayer = presented.size() + 2;
    for (std::size_t i = 0; i < presented.size(); ++i) {
        const auto& controller = presented[i];
        // Alerts never cover what lies beneath them, whatever their style.
        bool alert = static_cast<bool>(std::dynamic_pointer_cast<ui::AlertController>(controller));
        if (controller->presentsAboveKeyboard())
            keyboardLayer = std::min(keyboardLayer, i + 1);
        auto style = controller->modalPresentationStyle();
        bool covers = !alert && (style == ui::ModalPresentationStyle::FullScreen ||
                                 style == ui::ModalPresentationStyle::CurrentContext);
        if (covers && controller->isViewLoaded())
            m_covers.push_back(
                {i + 1, controller->view()->convertRectToView(controller->view()->bounds(), nullptr)});
    }
    auto keyboard = window.keyboard();
    if (keyboard && keyboard->isShown())
        m_covers.push_back({keyboardLayer, keyboard->frame()});

    auto screen = window.bounds();
    for (const auto& subview : window.subviews()) {
        if (subview == keyboard)
            continue;
        std::size_t layer = 0;
        // A subview takes the layer of the last presented controller whose loaded view it is;
        // otherwise it belongs to the root.
        for (std::size_t i = 0; i < presented.size(); ++i) {
            if (presented[i]->isViewLoaded() && presented[i]->view() == subview)
                layer = i + 1;
        }
        walk(subview, screen, layer);
    }
    std::stable_sort(m_elements.begin(), m_elements.end(), screenOrder);
    std::stable_sort(m_views.begin(), m_views.end(), screenOrder);
}

bool ScreenReader::covered(const graphics::Rect& rect, std::size_t layer) const {
    // A rect counts as covered only when one higher cover contains it whole. Partly covered views,
    // or views under a cover of the same or a lower layer, stay visible.
    return std::any_of(m_covers.begin(), m_covers.end(),
                       [&](const Cover& cover) { return cover.layer > layer && inside(rect, cover.rect); });
}

void ScreenReader::walk(const std::shared_ptr<ui::View>& view, graphics::Rect clip, std::size_t layer) {
    // Hidden or nearly transparent views end the walk for their whole subtree.
    if (view->isHidden() || view->alpha() < 0.01)
        return;
    auto frame = view->convertRectToView(view->bounds(), nullptr);
    auto visible = frame.intersection(clip);
    if (!visible.isEmpty() && !covered(visible, layer)) {
        Element element;
        element.kind = view->elementKind();
        element.text = view->elementText();
        element.hint = view->elementHint();
        element.identifier = view->accessibilityIdentifier();
        element.accessibilityLabel = view->accessibilityLabel();
        element.frame = visible;
        element.view = view;
        m_views.push_back(element);
        // A label with no text shows nothing; fields, text views and buttons show even when empty.
        bool blank = element.text.empty() && element.accessibilityLabel.empty() &&
                     (element.kind == "label" || element.kind == "title" || element.kind == "alert" ||
                      element.kind == "message");
        if (!element.kind.empty() && !blank)
            m_elements.push_back(element);
    }
    // Only a clipping view narrows the area its subviews may show in. Subviews of an unclipped
    // view are still walked against the inherited clip, even when the view itself was invisible or
    // covered.
    if (view->clipsToBounds() || view->layer().masksToBounds())
        clip = visible;
    if (clip.isEmpty())
        return;
    for (const auto& subview : view->subviews())
        walk(subview, clip, layer);
}

std::string ScreenReader::describe() const {
    std::string text;
    for (const auto& element : m_elements)
        text += element.describe() + "\n";
    return text;
}

} // namespace device
