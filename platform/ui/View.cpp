/*
 * Implements the headless view: geometry, the subview tree, tint inheritance, layout passes,
 * coordinate conversion, hit testing, responder handling and decoding from an interface file.
 * Animatable setters return early on unchanged values, then pass the old and new values to
 * recordChange before storing them, so an open animation block can log them. Tree edits keep the
 * weak superview and window links in step with the owning subview vectors, and push window, tint
 * and layout notices down the moved subtree. setNeedsLayout only sets flags; layoutIfNeeded then
 * updates constraints over the whole subtree before layoutSubtree solves and lays out each level
 * from the top down.
 */
#include "ui/View.h"

#include "ui/Animator.h"
#include "ui/Coder.h"
#include "ui/GestureRecognizer.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutSolver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// The tint when no view on the way up has one.
constexpr graphics::Color SystemTint = graphics::Color::rgb255(0, 122, 255);

// Example: frame origin (10, 20), bounds origin (0, 5) and transform translation (3, 0) give (13,
// 15), so the bounds' top-left point (0, 5) lands at (13, 20) in the superview.
graphics::Point offsetInSuperview(const View& view) {
    // Where this view's own coordinate origin lies in its superview's coordinates. Only the translation
    // part of a transform moves touches and conversions; scaling and rotation are drawn, not hit.
    auto frame = view.frame();
    auto bounds = view.bounds();
    auto transform = view.transform();
    return {frame.origin.x - bounds.origin.x + transform.tx, frame.origin.y - bounds.origin.y + transform.ty};
}

} // namespace

View::View() = default;

View::~View() = default;

std::shared_ptr<View> View::create(const graphics::Rect& frame) {
    // The constructor is protected, so std::make_shared cannot call it; wrapping new in a
    // shared_ptr makes the view owned before anything relies on shared_from_this.
    auto view = std::shared_ptr<View>(new View());
    // Going through setFrame rather than assigning the field records the change and, when the size
    // differs from the default, marks layout and calls boundsSizeDidChange.
    view->setFrame(frame);
    return view;
}

std::shared_ptr<View> View::createWithCoder(const Coder& coder) {
    // The object is built first and initWithCoder runs afterwards through decode, so a subclass
    // override is reached, which a virtual call from inside the constructor would not do.
    return decode(std::shared_ptr<View>(new View()), coder);
}

void View::setFrame(const graphics::Rect& frame) {
    // Equal frames return early, so nothing is recorded and no layout is requested.
    if (frame == m_frame)
        return;
    auto old = m_frame;
    recordChange("frame", old, frame);
    m_frame = frame;
    // Only a size change invalidates layout: moving (0, 0, 100, 50) to (20, 0, 100, 50) just
    // records and stores the new frame.
    if (old.size != frame.size) {
        setNeedsLayout();
        boundsSizeDidChange();
    }
}

// Private but reachable from the friend classes; it applies the frame through the ordinary virtual
// setFrame, so overrides, recording and layout marks still run.
void View::setFrameFromLayout(const graphics::Rect& frame) {
    setFrame(frame);
}

void View::setBounds(const graphics::Rect& bounds) {
    // The current bounds pair the stored bounds origin with the frame size; no separate bounds
    // size is kept.
    graphics::Rect old = this->bounds();
    if (old == bounds)
        return;
    recordChange("bounds", old, bounds);
    m_boundsOrigin = bounds.origin;
    if (bounds.size != m_frame.size) {
        // The frame keeps its centre when the bounds change size.
        auto center = m_frame.center();
        // Assigned directly, so only the bounds change is recorded. Example: frame (0, 0, 100,
        // 100) has centre (50, 50); new bounds 60×40 give frame (20, 30, 60, 40).
        m_frame = {center.x - bounds.size.width / 2, center.y - bounds.size.height / 2, bounds.size.width,
                   bounds.size.height};
        setNeedsLayout();
        boundsSizeDidChange();
    }
}

void View::setCenter(graphics::Point center) {
    // Keeps the size and moves the origin so the centre lands on the point: centre (50, 40) with
    // size 20×10 gives origin (40, 35).
    setFrame({center.x - m_frame.size.width / 2, center.y - m_frame.size.height / 2, m_frame.size.width,
              m_frame.size.height});
}

void View::setTransform(const graphics::AffineTransform& transform) {
    if (transform == m_transform)
        return;
    recordChange("transform", m_transform, transform);
    m_transform = transform;
}

void View::setBackgroundColor(graphics::Color color) {
    if (color == m_backgroundColor)
        return;
    recordChange("backgroundColor", m_backgroundColor, color);
    m_backgroundColor = color;
}

void View::setAlpha(double alpha) {
    // Clamping comes before the equality test, so setting 1.5 on a view already at 1 stores 1 and
    // records nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    recordChange("alpha", m_alpha, alpha);
    m_alpha = alpha;
}

void View::setHidden(bool hidden) {
    m_hidden = hidden;
}

graphics::Color View::tintColor() const {
    // Walks up the superview chain and returns the first explicit tint; SystemTint applies only
    // when no view up to the root has one.
    for (const View* view = this; view; view = view->m_superview.lock().get()) {
        if (view->m_tintColor)
            return *view->m_tintColor;
    }
    return SystemTint;
}

void View::setTintColor(std::optional<graphics::Color> color) {
    m_tintColor = color;
    // This view and every descendant that inherits through it may now resolve to a different
    // colour, so all of them are notified.
    propagateTintChange();
}

void View::propagateTintChange() {
    tintColorDidChange();
    for (const auto& subview : m_subviews) {
        // A subview with its own tint, and everything beneath it, keeps resolving the same colour,
        // so the recursion stops there.
        if (!subview->m_tintColor)
            subview->propagateTintChange();
    }
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Each view is checked before its subviews, in subview order, so with duplicate tags the first
    // view met in that pre-order walk wins.
    if (m_tag == tag)
        return std::static_pointer_cast<View>(shared_from_this());
    for (const auto& subview : m_subviews) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::setLayoutMargins(const graphics::EdgeInsets& margins) {
    m_layoutMargins = margins;
    setNeedsLayout();
}

void View::addSubview(const std::shared_ptr<View>& view) {
    // Appending is inserting at the current count, so the same reparenting and notifications
    // apply.
    insertSubviewAtIndex(view, m_subviews.size());
}

void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index) {
    // A null view or this view itself is ignored.
    if (!view || view.get() == this)
        return;
    auto self = std::static_pointer_cast<View>(shared_from_this());
    // Already a subview of this view: only its position changes, with no move, window or tint
    // notices.
    if (view->superview().get() == this) {
        // Moving within the same superview: reorder only.
        auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
        std::size_t current = static_cast<std::size_t>(found - m_subviews.begin());
        m_subviews.erase(found);
        // Erasing shifts later entries down one, so a target past the old slot drops by one:
        // moving A in [A, B, C] to index 2 erases to [B, C], index becomes 1, giving [B, A, C].
        if (index > current)
            --index;
        m_subviews.insert(
            m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())), view);
        return;
    }
    // keep holds a separate strong reference so the view survives being erased from its old
    // parent's list.
    auto keep = view;
    view->removeFromSuperview();
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())),
                      view);
    // The superview link is set before the callbacks, so didMoveToSuperview already sees the new
    // superview.
    view->m_superview = self;
    view->didMoveToSuperview();
    // Passes this view's window, null when this view is detached; notifyMovedToWindow skips
    // subtrees already in that window.
    view->notifyMovedToWindow(window());
    // A view that inherits its tint is told, because its new ancestors may resolve a different
    // colour.
    if (!view->m_tintColor)
        view->propagateTintChange();
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::removeFromSuperview() {
    auto parent = superview();
    // A view with no superview is left untouched and gets no callbacks.
    if (!parent)
        return;
    // self keeps the view alive while the parent's list, which may hold the last strong reference,
    // drops it and the callbacks run.
    auto self = std::static_pointer_cast<View>(shared_from_this());
    if (auto window = this->window()) {
        // A responder whose view leaves the window resigns.
        if (auto responder = std::dynamic_pointer_cast<View>(window->firstResponder())) {
            // Checked before unlinking because endEditing finds the window through this view, and
            // notifyMovedToWindow(nullptr) below clears that link.
            if (responder.get() == this || responder->isDescendantOfView(this))
                endEditing(true);
        }
    }
    auto& siblings = parent->m_subviews;
    // The remove-erase pair drops every entry that matches this view.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    m_superview.reset();
    didMoveToSuperview();
    // Clears the window link for the whole detached subtree.
    notifyMovedToWindow(nullptr);
    parent->setNeedsLayout();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    // Later subviews sit in front and are hit-tested first; a view not in this list is ignored.
    auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (found == m_subviews.end())
        return;
    m_subviews.erase(found);
    m_subviews.push_back(view);
}

// Index 0 is the back, the last subview hitTest tries.
void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (found == m_subviews.end())
        return;
    m_subviews.erase(found);
    m_subviews.insert(m_subviews.begin(), view);
}

bool View::isDescendantOfView(const View* view) const {
    // The walk starts at this view, so a view counts as its own descendant; a null argument never
    // matches and gives false.
    for (const View* current = this; current; current = current->m_superview.lock().get()) {
        if (current == view)
            return true;
    }
    return false;
}

std::shared_ptr<Window> View::window() const {
    return m_window.lock();
}

void View::notifyMovedToWindow(const std::shared_ptr<Window>& window) {
    // An unchanged window returns early, which also stops the descent into subtrees already
    // notified.
    if (m_window.lock() == window)
        return;
    m_window = window;
    didMoveToWindow();
    // Iterates a copy so subviews added or removed by a didMoveToWindow callback cannot invalidate
    // the loop.
    auto subviews = m_subviews;
    for (const auto& subview : subviews)
        subview->notifyMovedToWindow(window);
}

void View::setNeedsLayout() {
    // Only this view is marked; ancestors are not, which is why layoutIfNeeded checks the whole
    // subtree rather than its own flag.
    m_needsLayout = true;
    if (auto window = this->window())
        window->scheduleDisplay();
}

bool View::subtreeNeedsLayout() const {
    if (m_needsLayout || m_needsUpdateConstraints)
        return true;
    return std::any_of(m_subviews.begin(), m_subviews.end(),
                       [](const auto& subview) { return subview->subtreeNeedsLayout(); });
}

void View::layoutIfNeeded() {
    // Nothing runs unless some view in the subtree is dirty; then constraints are updated for the
    // whole subtree before any layout, so the solver sees current constraints.
    if (!subtreeNeedsLayout())
        return;
    updateConstraintsInSubtree();
    layoutSubtree();
}

void View::layoutSubtree() {
    // self keeps this view alive while controller callbacks and subclass code run.
    auto self = std::static_pointer_cast<View>(shared_from_this());
    auto controller = viewController();
    // Order: the controller's child layout and viewWillLayoutSubviews, the solver for this level,
    // layoutSubviews, then insets and viewDidLayoutSubviews, so the controller sees solved frames.
    if (controller) {
        controller->layoutChildViews();
        controller->viewWillLayoutSubviews();
    }
    LayoutSolver::solveLevel(*this);
    layoutSubviews();
    m_needsLayout = false;
    if (controller) {
        controller->applyScrollViewInsets();
        controller->viewDidLayoutSubviews();
    }
    // Every subview is laid out, dirty or not; the copy and the superview check skip any subview
    // moved elsewhere by this level's callbacks.
    auto subviews = m_subviews;
    for (const auto& subview : subviews) {
        if (subview->superview().get() == this)
            subview->layoutSubtree();
    }
}

void View::setNeedsUpdateConstraints() {
    m_needsUpdateConstraints = true;
    // Also marks layout, so layoutIfNeeded's dirty check notices the constraint request.
    setNeedsLayout();
}

void View::updateConstraintsIfNeeded() {
    // Unlike layoutIfNeeded this always walks the subtree; only views marked with
    // setNeedsUpdateConstraints run updateConstraints.
    updateConstraintsInSubtree();
}

void View::updateConstraintsInSubtree() {
    if (m_needsUpdateConstraints) {
        // Cleared before updateConstraints runs, so a request made inside it stays set for the
        // next pass.
        m_needsUpdateConstraints = false;
        updateConstraints();
    }
    auto subviews = m_subviews;
    for (const auto& subview : subviews)
        subview->updateConstraintsInSubtree();
}

graphics::Size View::sizeThatFits(graphics::Size) const {
    // The offered size is not used: intrinsic (-1, 20) returns the current frame size, while (80,
    // 20) is returned whole.
    auto intrinsic = intrinsicContentSize();
    if (intrinsic.width < 0 || intrinsic.height < 0)
        return m_frame.size;
    return intrinsic;
}

void View::sizeToFit() {
    // Keeps the origin and takes whatever sizeThatFits returns for the current width and a height
    // of 1e9.
    auto size = sizeThatFits({m_frame.size.width, 1e9});
    setFrame({m_frame.origin, size});
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    // Null and duplicates are ignored, so adding the same constraint twice keeps one entry.
    if (!constraint)
        return;
    if (std::find(m_constraints.begin(), m_constraints.end(), constraint) != m_constraints.end())
        return;
    // The constraint records this view as its holder before it is stored.
    constraint->setHolder(std::static_pointer_cast<View>(shared_from_this()));
    m_constraints.push_back(constraint);
    setNeedsLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints)
        addConstraint(constraint);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    // Removing an absent constraint changes nothing but still marks layout.
    m_constraints.erase(std::remove(m_constraints.begin(), m_constraints.end(), constraint),
                        m_constraints.end());
    setNeedsLayout();
}

graphics::Point View::convertPointToView(graphics::Point point, const View* view) const {
    // Climbs adding each offset until it reaches the target. Example: this view at offset (10, 10)
    // inside a superview at offset (5, 0) in the root maps (1, 1) to (16, 11) at the root.
    for (const View* current = this; current; current = current->m_superview.lock().get()) {
        if (current == view)
            return point;
        // The root adds no offset: a view with no superview defines the top coordinates.
        if (!current->m_superview.lock())
            break;
        auto offset = offsetInSuperview(*current);
        point = {point.x + offset.x, point.y + offset.y};
    }
    if (!view)
        return point;
    // The target is not an ancestor: the point now in top coordinates is carried down into the
    // target.
    return view->convertPointFromView(point, nullptr);
}

graphics::Point View::convertPointFromView(graphics::Point point, const View* view) const {
    // A source view first lifts the point to top coordinates; with null the point is taken as
    // already there.
    if (view)
        point = view->convertPointToView(point, nullptr);
    // Now in the coordinates of the top of the tree: walk down to this view.
    std::vector<const View*> chain;
    // Collects this view and every ancestor below the root, then subtracts their offsets from the
    // outermost down, undoing convertPointToView.
    for (const View* current = this; current && current->m_superview.lock();
         current = current->m_superview.lock().get())
        chain.push_back(current);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto offset = offsetInSuperview(**it);
        point = {point.x - offset.x, point.y - offset.y};
    }
    return point;
}

graphics::Rect View::convertRectToView(const graphics::Rect& rect, const View* view) const {
    // Only the origin is converted; the size is carried over unchanged.
    return {convertPointToView(rect.origin, view), rect.size};
}

graphics::Rect View::convertRectFromView(const graphics::Rect& rect, const View* view) const {
    return {convertPointFromView(rect.origin, view), rect.size};
}

std::shared_ptr<View> View::hitTest(graphics::Point point) {
    // Hidden, nearly transparent (alpha below 0.01) and non-interactive views, and points outside
    // the bounds, end the search for the whole subtree.
    if (m_hidden || m_alpha < 0.01 || !m_userInteractionEnabled || !pointInside(point))
        return nullptr;
    // Subviews are tried from the last, the frontmost; when none claims the point, this view is
    // the hit.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto& subview = *it;
        // Subtracting the offset maps the point into the subview: (30, 30) with a subview at
        // offset (20, 20) becomes (10, 10).
        auto offset = offsetInSuperview(*subview);
        if (auto hit = subview->hitTest({point.x - offset.x, point.y - offset.y}))
            return hit;
    }
    return std::static_pointer_cast<View>(shared_from_this());
}

bool View::pointInside(graphics::Point point) const {
    // Tested against the bounds, so a shifted bounds origin changes which points count as inside.
    return bounds().contains(point);
}

bool View::handleTap(graphics::Point) {
    return false;
}

bool View::handleSwipe(SwipeDirection, graphics::Point) {
    return false;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    // Null and already-attached recognisers are ignored; one attached to another view is removed
    // from that view before being pointed at this one.
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) !=
        m_gestureRecognizers.end())
        return;
    if (auto previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer);
    recognizer->setView(std::static_pointer_cast<View>(shared_from_this()));
    m_gestureRecognizers.push_back(recognizer);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto found = std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer);
    // Only a recogniser in this view's list is detached; any other is left alone.
    if (found == m_gestureRecognizers.end())
        return;
    recognizer->setView(nullptr);
    m_gestureRecognizers.erase(found);
}

bool View::endEditing(bool force) {
    auto window = this->window();
    // With no window, or a first responder that is not a view inside this subtree, there is
    // nothing to end and the answer is true.
    if (!window)
        return true;
    auto responder = window->firstResponder();
    // dynamic_pointer_cast gives null for a responder that is not a view, which counts as nothing
    // to end.
    auto view = std::dynamic_pointer_cast<View>(responder);
    if (!view || !view->isDescendantOfView(this))
        return true;
    if (view->resignEditing(force))
        return true;
    // When resignEditing refuses, the answer still is true if the view is nevertheless no longer
    // first responder.
    return !view->isFirstResponder();
}

bool View::resignEditing(bool) {
    // The base resigns without condition, clearing the window's first responder only when it is
    // this view; force plays no part here.
    if (auto window = this->window()) {
        if (window->firstResponder().get() == this)
            window->setFirstResponder(nullptr);
    }
    return true;
}

std::shared_ptr<Responder> View::nextResponder() const {
    // A controller's root view passes events to the controller before its superview; the root of
    // the tree passes them to nothing.
    if (auto controller = viewController())
        return controller;
    return superview();
}

bool View::resignFirstResponder() {
    // Goes through resignEditing without force.
    return resignEditing(false);
}

bool View::isFirstResponder() const {
    auto window = this->window();
    return window && window->firstResponder().get() == this;
}

void View::animateWithDurationAnimations(double duration, std::function<void()> animations) {
    // The shorter forms pass no delay and no options; this one also passes no completion.
    Animator::animate(duration, 0, AnimationOptions::None, animations, {});
}

void View::animateWithDurationAnimationsCompletion(double duration, std::function<void()> animations,
                                                   std::function<void(bool)> completion) {
    Animator::animate(duration, 0, AnimationOptions::None, animations, std::move(completion));
}

void View::animateWithDurationDelayOptionsAnimationsCompletion(double duration, double delay,
                                                               AnimationOptions options,
                                                               std::function<void()> animations,
                                                               std::function<void(bool)> completion) {
    Animator::animate(duration, delay, options, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    Animator::withoutAnimation(changes);
}

std::string View::elementKind() const {
    // An explicit kind wins; otherwise a view counts as an element, of kind "view", only when it
    // has an accessibility label.
    if (!m_elementKind.empty())
        return m_elementKind;
    return m_accessibilityLabel.empty() ? "" : "view";
}

ActionHandler View::actionNamed(const std::string& name) {
    // A view answers endEditing: so that a recogniser can end editing on it (target the root view).
    if (name == "endEditing:" || name == "endEditing") {
        // Both spellings give a handler that forces endEditing on this view; any other name goes
        // to Responder.
        return [this](const Sender&) {
            endEditing(true);
        };
    }
    return Responder::actionNamed(name);
}

void View::recordChange(const std::string& property, AnimatedValue from, AnimatedValue to) {
    // Outside an animation block nothing is logged; the calling setter still stores the value
    // itself.
    if (Animator::isRecording())
        Animator::record(*this, property, std::move(from), std::move(to));
}

void View::initWithCoder(const Coder& coder) {
    // The frame is assigned directly, so decoding records no change and marks no layout.
    if (coder.contains("frame"))
        m_frame = coder.rect(coder.at("frame"), "frame");
    auto identifier = coder.identifier();
    if (!identifier.empty())
        m_accessibilityIdentifier = identifier;
    // Each property goes through the virtual applyProperty, so subclass overrides claim their
    // names first; a name no class accepts goes to coder.fail.
    for (const auto& [name, value] : coder.properties().items()) {
        if (!applyProperty(name, value, coder))
            coder.fail("unknown property '" + name + "'");
    }
}

bool View::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    // Values go straight into the fields, skipping the setters' clamping, recording and tint
    // notices.
    if (name == "backgroundColor")
        m_backgroundColor = coder.color(value, name);
    else if (name == "alpha")
        m_alpha = coder.number(value, name);
    else if (name == "hidden")
        m_hidden = coder.boolean(value, name);
    else if (name == "tag")
        m_tag = static_cast<int>(coder.number(value, name));
    else if (name == "tintColor")
        m_tintColor = coder.color(value, name);
    else if (name == "userInteractionEnabled")
        m_userInteractionEnabled = coder.boolean(value, name);
    else if (name == "clipsToBounds")
        m_clipsToBounds = coder.boolean(value, name);
    else if (name == "borderColor")
        m_layer.setBorderColor(coder.color(value, name));
    else if (name == "borderWidth")
        m_layer.setBorderWidth(coder.number(value, name));
    else if (name == "cornerRadius")
        m_layer.setCornerRadius(coder.number(value, name));
    else if (name == "layoutMargins")
        m_layoutMargins = coder.insets(value, name);
    else if (name == "accessibilityLabel")
        m_accessibilityLabel = coder.string(value, name);
    else if (name == "translatesAutoresizingMaskIntoConstraints")
        m_translatesAutoresizingMask = coder.boolean(value, name);
    else
        return false;
    return true;
}

} // namespace ui
