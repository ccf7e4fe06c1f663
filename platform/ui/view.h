#pragma once
// The base of everything on screen: a rectangle in its superview with
// subviews in back-to-front order, appearance values, a layer, gesture
// recognisers and touch handling. Views are shared; a superview owns its
// subviews and a subview knows its superview weakly.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/layer.h"
#include "platform/ui/touch.h"

namespace platform {

class GestureRecognizer;
class ViewController;
class Window;

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // What kind of view this is, for printing ("View", "Label", "Button", ...):
    // the name of its class. A kind that depends on the view's state (an
    // alert shown as an action sheet) says so by overriding it.
    virtual std::string typeName() const;

    // Geometry. The frame is in the superview's coordinates; the bounds'
    // origin is where this view's own content starts (a scroll view's offset).
    Rect frame() const { return frame_; }
    virtual void setFrame(Rect frame);
    Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBounds(Rect bounds);
    Point center() const { return frame_.center(); }
    void setCenter(Point center);
    Transform transform() const { return transform_; }
    void setTransform(Transform t);

    // Appearance.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c);
    Color tintColor() const;  // inherited from the superview when not set
    void setTintColor(Color c) { tintColor_ = c; hasTint_ = true; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool c) { clipsToBounds_ = c; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    // Identity: the tag, and the name of the member that holds the view in
    // code ("thePhoneLabel"), which the device shell uses to find it.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Hierarchy.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    bool isDescendantOf(const View& ancestor) const;
    // This view or the first descendant (depth first, back to front) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    std::shared_ptr<View> viewNamed(const std::string& name);
    // The window this view is in, if any.
    Window* window() const;
    // The screen whose root view this is, if any.
    std::shared_ptr<ViewController> viewController() const { return controller_.lock(); }
    // The nearest screen owning this view or an ancestor.
    std::shared_ptr<ViewController> enclosingViewController() const;

    // Calls `visit` on this view and every descendant, parents before children, back to front.
    void walk(const std::function<void(View&)>& visit);

    // Coordinates.
    Point convertToWindow(Point p) const;
    Point convertFromWindow(Point p) const;
    Rect frameInWindow() const;
    // The part of this view that is on screen and not clipped by an ancestor.
    Rect visibleRectInWindow() const;
    // On screen for a person: in a window, neither it nor an ancestor hidden
    // or transparent, not clipped away or off the screen, and not covered by
    // a screen presented over the one it belongs to.
    bool isVisible() const;

    // Layout.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size size) const { (void)size; return frame_.size; }
    void sizeToFit();

    // Editing: resigns the first responder among this view and its descendants.
    bool endEditing(bool force);
    virtual bool isFirstResponder() const;
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool resignFirstResponder();

    // Touches.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }
    // The deepest view at `p` (own coordinates) that takes touches.
    virtual View* hitTest(Point p);
    virtual bool pointInside(Point p) const;
    // By default a view passes touches on to its superview.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // Animations (see Animator).
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});
    static void animateWithSpring(double duration, double delay, double damping, double velocity,
                                  const std::function<void()>& changes, std::function<void(bool)> completion = {});
    static void transition(View& view, double duration, const std::string& type, const std::function<void()>& changes,
                           std::function<void(bool)> completion = {});

protected:
    // Hooks for subclasses.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View& subview) { (void)subview; }
    virtual void willRemoveSubview(View& subview) { (void)subview; }
    virtual void boundsOriginDidChange() {}

private:
    friend class ViewController;
    friend class Window;
    void attach(const std::shared_ptr<View>& view, std::size_t index);
    void detachChild(View& child);
    void notifyWindowChange();

    Rect frame_;
    Point boundsOrigin_;
    Transform transform_;
    double alpha_ = 1.0;
    bool hidden_ = false;
    Color backgroundColor_ = Color::clear();
    Color tintColor_;
    bool hasTint_ = false;
    bool clipsToBounds_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    int tag_ = 0;
    std::string name_;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = false;
    Layer layer_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    std::weak_ptr<ViewController> controller_;
    Window* lastWindow_ = nullptr;
};

}  // namespace platform
