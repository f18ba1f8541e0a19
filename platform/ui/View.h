#pragma once

#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "ui/AnimationOptions.h"
#include "ui/AnimationRecord.h"
#include "ui/Layer.h"
#include "ui/Responder.h"
#include "ui/ViewTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Coder;
class GestureRecognizer;
class LayoutConstraint;
class ViewController;
class Window;

// A rectangle on the screen and the root of every visible thing. Headless: a view holds its state as
// plain properties, which the renderer draws and the driver reads.
//
// Ownership: a view owns its subviews, its gesture recognisers and the constraints it holds; its
// superview, its view controller and its window are weak.
class View : public Responder {
public:
    static std::shared_ptr<View> create(const graphics::Rect& frame = {});
    // Built from an interface file's description (see Coder).
    static std::shared_ptr<View> createWithCoder(const Coder& coder);
    ~View() override;

    // Geometry. The frame is in the superview's coordinates; the bounds origin is the coordinate of
    // this view's top-left corner in its own coordinates (a scroll view's content offset).
    graphics::Rect frame() const { return m_frame; }
    virtual void setFrame(const graphics::Rect& frame);
    graphics::Rect bounds() const { return {m_boundsOrigin, m_frame.size}; }
    void setBounds(const graphics::Rect& bounds);
    graphics::Point center() const { return m_frame.center(); }
    void setCenter(graphics::Point center);
    graphics::AffineTransform transform() const { return m_transform; }
    void setTransform(const graphics::AffineTransform& transform);

    // Appearance.
    graphics::Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(graphics::Color color);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }
    // The tint: this view's own, else its superview's, else the system tint.
    graphics::Color tintColor() const;
    std::optional<graphics::Color> ownTintColor() const { return m_tintColor; }
    void setTintColor(std::optional<graphics::Color> color);
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view when it has the tag, else the first descendant that has it (depth first).
    std::shared_ptr<View> viewWithTag(int tag);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    graphics::EdgeInsets layoutMargins() const { return m_layoutMargins; }
    void setLayoutMargins(const graphics::EdgeInsets& margins);
    const std::string& accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { m_accessibilityLabel = std::move(label); }
    // The name tests and the driver use ("#name"): the outlet or id from the interface file.
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) {
        m_accessibilityIdentifier = std::move(identifier);
    }

    // Hierarchy.
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    bool isDescendantOfView(const View* view) const;
    virtual std::shared_ptr<Window> window() const;
    // The view controller whose root view this is.
    std::shared_ptr<ViewController> viewController() const { return m_viewController.lock(); }
    virtual void didMoveToWindow() {}
    virtual void didMoveToSuperview() {}
    // Called on every view an interface file builds, once the file's outlets and actions are connected.
    virtual void awakeFromNib() {}

    // Layout. Constraints are resolved, then layoutSubviews runs, view by view from the top.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    void setNeedsUpdateConstraints();
    void updateConstraintsIfNeeded();
    virtual void updateConstraints() {}
    virtual graphics::Size sizeThatFits(graphics::Size size) const;
    void sizeToFit();
    // The size the view's content needs; a negative side means none.
    virtual graphics::Size intrinsicContentSize() const { return {-1, -1}; }

    // Constraints held by this view.
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return m_constraints; }
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    // When true (the default for views made in code) the frame is set by hand and constraints that
    // would move the view are reported and ignored.
    bool translatesAutoresizingMaskIntoConstraints() const { return m_translatesAutoresizingMask; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
        m_translatesAutoresizingMask = translates;
    }

    // Coordinates. A null view means the window's coordinates.
    graphics::Point convertPointToView(graphics::Point point, const View* view) const;
    graphics::Point convertPointFromView(graphics::Point point, const View* view) const;
    graphics::Rect convertRectToView(const graphics::Rect& rect, const View* view) const;
    graphics::Rect convertRectFromView(const graphics::Rect& rect, const View* view) const;

    // Touches. hitTest takes a point in this view's coordinates and returns the deepest visible,
    // interactive view under it (later subviews first).
    virtual std::shared_ptr<View> hitTest(graphics::Point point);
    virtual bool pointInside(graphics::Point point) const;
    // A tap that no recogniser took, at a point in this view's coordinates. True when the view
    // handled it; otherwise it goes on to the next responder.
    virtual bool handleTap(graphics::Point point);
    // Whether the view recognises its own taps ahead of the recognisers of the views above it, as text
    // inputs do (a tap on another field moves the editing there rather than ending it).
    virtual bool recognizesOwnTaps() const { return false; }
    // A swipe that no recogniser took; scroll views scroll.
    virtual bool handleSwipe(SwipeDirection direction, graphics::Point point);

    // Gesture recognisers, owned by the view.
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return m_gestureRecognizers;
    }
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);

    // Resigns the first responder if it is this view or inside it. True when nothing inside is first
    // responder afterwards.
    bool endEditing(bool force);
    std::shared_ptr<Responder> nextResponder() const override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    // Animations: the values set inside `animations` take effect at once; each change is recorded in
    // the window's animation log; the completion runs when the main clock passes the end.
    static void animateWithDurationAnimations(double duration, std::function<void()> animations);
    static void animateWithDurationAnimationsCompletion(double duration, std::function<void()> animations,
                                                        std::function<void(bool finished)> completion);
    static void animateWithDurationDelayOptionsAnimationsCompletion(
        double duration, double delay, AnimationOptions options, std::function<void()> animations,
        std::function<void(bool finished)> completion);
    static void performWithoutAnimation(const std::function<void()>& changes);

    // What the driver and the describe command see. A view whose kind is empty is no element of its
    // own (its subviews may be); the text is its whole stored text.
    virtual std::string elementKind() const;
    virtual std::string elementText() const { return ""; }
    // Other texts the element can be found by (a field's placeholder).
    virtual std::string elementHint() const { return ""; }
    void setElementKind(std::string kind) { m_elementKind = std::move(kind); }

    ActionHandler actionNamed(const std::string& name) override;

protected:
    View();
    // Reads the frame and properties of an interface-file description. A subclass that reads more
    // calls its base first; properties go through applyProperty.
    virtual void initWithCoder(const Coder& coder);
    // Applies one interface-file property; false when this class has no property of that name.
    virtual bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder);
    // Records a change of an animatable property when an animation block is open.
    void recordChange(const std::string& property, AnimatedValue from, AnimatedValue to);
    virtual void boundsSizeDidChange() {}
    // Gives up first-responder status; with force, even when the delegate would keep editing.
    virtual bool resignEditing(bool force);
    virtual void tintColorDidChange() {}

    template <typename T>
    static std::shared_ptr<T> decode(std::shared_ptr<T> view, const Coder& coder) {
        static_cast<View&>(*view).initWithCoder(coder);
        return view;
    }

private:
    friend class ViewController;
    friend class Window;
    friend class LayoutSolver;

    void setViewController(const std::shared_ptr<ViewController>& controller) {
        m_viewController = controller;
    }
    void layoutSubtree();
    bool subtreeNeedsLayout() const;
    void updateConstraintsInSubtree();
    void notifyMovedToWindow(const std::shared_ptr<Window>& window);
    void propagateTintChange();
    void setFrameFromLayout(const graphics::Rect& frame);

    graphics::Rect m_frame;
    graphics::Point m_boundsOrigin;
    graphics::AffineTransform m_transform;
    graphics::Color m_backgroundColor = graphics::Color::clear();
    double m_alpha = 1;
    bool m_hidden = false;
    bool m_clipsToBounds = false;
    std::optional<graphics::Color> m_tintColor;
    Layer m_layer;
    int m_tag = 0;
    bool m_userInteractionEnabled = true;
    graphics::EdgeInsets m_layoutMargins{8, 8, 8, 8};
    std::string m_accessibilityLabel;
    std::string m_accessibilityIdentifier;
    std::string m_elementKind;

    std::weak_ptr<View> m_superview;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::weak_ptr<ViewController> m_viewController;
    std::weak_ptr<Window> m_window;

    std::vector<std::shared_ptr<LayoutConstraint>> m_constraints;
    bool m_translatesAutoresizingMask = true;
    bool m_needsLayout = true;
    bool m_needsUpdateConstraints = true;

    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
};

} // namespace ui
