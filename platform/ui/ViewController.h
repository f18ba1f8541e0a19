#pragma once

#include "graphics/Geometry.h"
#include "ui/PresentationTypes.h"
#include "ui/Responder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class View;
class Window;

// A screen: owns its root view, loaded lazily on first access (from the interface file named after its
// class when there is one, else an empty view; or by an overriding loadView), then viewDidLoad.
//
// Appearance calls come on push, pop, tab switch and full-screen present and dismiss, parent first,
// then its visible children; alerts and "over" presentations send none to the screens beneath.
class ViewController : public Responder {
public:
    static std::shared_ptr<ViewController> create();
    // A controller whose view comes from the named interface file.
    static std::shared_ptr<ViewController> createWithNibName(const std::string& nibName);
    ~ViewController() override;

    // The root view; loads it on first access.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return static_cast<bool>(m_view); }
    void setView(const std::shared_ptr<View>& view);
    void loadViewIfNeeded();
    // The interface file the view comes from; the class name unless set.
    std::string nibName() const;
    void setNibName(std::string name) { m_nibName = std::move(name); }

    // Overridable steps of the life cycle. Overrides call the base first.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // Setting the title also sets this controller's own navigation item's title.
    const std::string& title() const { return m_title; }
    virtual void setTitle(const std::string& title);
    std::shared_ptr<NavigationItem> navigationItem();
    std::shared_ptr<TabBarItem> tabBarItem();
    void setTabBarItem(const std::shared_ptr<TabBarItem>& item) { m_tabBarItem = item; }

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    // The closest navigation or tab bar controller above this one (itself excluded).
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Presentation. Presenting from a screen whose view is not in a window, or from one that already
    // presents, is logged and ignored. Dismiss, sent to the presenter or to the presented screen (or any
    // screen inside it), takes the presented screen away; the completion runs after the transition.
    void presentViewControllerAnimatedCompletion(const std::shared_ptr<ViewController>& controller,
                                                 bool animated, std::function<void()> completion);
    void dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion);
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    bool definesPresentationContext() const { return m_definesPresentationContext; }
    void setDefinesPresentationContext(bool defines) { m_definesPresentationContext = defines; }
    bool isBeingPresented() const { return m_beingPresented; }
    // Whether this screen, once presented, lies over the on-screen keyboard (alerts do; other screens
    // lie under it).
    virtual bool presentsAboveKeyboard() const { return false; }
    bool isBeingDismissed() const { return m_beingDismissed; }

    RectEdge edgesForExtendedLayout() const { return m_edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(RectEdge edges) { m_edgesForExtendedLayout = edges; }
    bool automaticallyAdjustsScrollViewInsets() const { return m_adjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { m_adjustsScrollViewInsets = adjusts; }

    // Whether the view is on screen as far as appearance calls go (between viewDidAppear and
    // viewWillDisappear, or appearing).
    bool isVisible() const {
        return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared;
    }

    // Containers call these to send appearance calls to a child and, through it, to its visible children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    std::shared_ptr<Responder> nextResponder() const override;
    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

    // Duration of animated transitions.
    static constexpr double PushDuration = 0.35;
    static constexpr double PresentDuration = 0.4;
    static constexpr double AlertDuration = 0.2;

protected:
    ViewController() = default;
    // The children that share this controller's appearance (a navigation controller's top screen, a
    // tab bar's selected tab).
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
    // Places the children's views; called before the view's own layout.
    virtual void layoutChildViews() {}
    // How long presenting and dismissing this controller animates.
    virtual double presentationDuration() const { return PresentDuration; }
    // Whether presenting this controller hides the screens beneath (sends them appearance calls).
    virtual bool presentationCoversPresenter() const;

private:
    friend class View;
    friend class Window;
    friend class NavigationController;
    friend class TabBarController;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    void setParent(const std::shared_ptr<ViewController>& parent) { m_parent = parent; }
    // The controller that holds presentations for this one (its context).
    std::shared_ptr<ViewController> presentationHost(ModalPresentationStyle style) const;
    std::shared_ptr<ViewController> rootOfPresentation() const;
    std::shared_ptr<Window> hostWindow() const;
    void dismissPresented(const std::shared_ptr<ViewController>& presented, bool animated,
                          std::function<void()> completion);
    // Takes this presented controller (and what it presents) off the window at once, with no calls.
    void tearDownPresentation();
    // Where this presented controller's view goes, in the window's coordinates.
    graphics::Rect presentationFrame() const;
    void applyScrollViewInsets();
    static void performWithoutAnimationOf(const std::shared_ptr<View>& view, const graphics::Rect& frame,
                                          double alpha);

    std::shared_ptr<View> m_view;
    std::string m_nibName;
    std::string m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::shared_ptr<TabBarItem> m_tabBarItem;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    bool m_definesPresentationContext = false;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    RectEdge m_edgesForExtendedLayout = RectEdge::All;
    bool m_adjustsScrollViewInsets = true;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearing = false;
    bool m_transitionAnimated = false;
    bool m_loadingView = false;
};

} // namespace ui
