#pragma once
// Gesture recognisers: tap, long press (with a minimum duration) and pan.
// The window feeds them the touches of the views they are attached to and
// of those views' descendants; a recogniser tells its actions when it
// recognises (tap), begins, changes and ends (long press, pan).

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/action.h"
#include "platform/ui/geometry.h"

namespace platform {

class View;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
        (void)recognizer;
        return true;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, Point locationInWindow) {
        (void)recognizer;
        (void)locationInWindow;
        return true;
    }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class Kind { Tap, LongPress, Pan, ScreenEdgePan };
    explicit GestureRecognizer(Kind kind) : kind_(kind) {}
    virtual ~GestureRecognizer() = default;

    Kind kind() const { return kind_; }
    std::string typeName() const;

    void addAction(std::string name, std::function<void(GestureRecognizer&)> run);
    template <class T, class M>
    void addTarget(const std::shared_ptr<T>& target, M method, std::string name) {
        addAction(std::move(name), weakAction<GestureRecognizer>(target, method));
    }
    const std::vector<TargetAction<GestureRecognizer>>& actions() const { return actions_; }

    View* view() const { return view_; }
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }

    // Where the touch is, in `view`'s coordinates (the window's when null).
    Point locationInView(const View* view) const;

    // Window side: asks the delegate, then moves to `state` and tells the actions.
    bool shouldBegin();
    void fire(GestureState state, Point locationInWindow);
    void attachTo(View* view) { view_ = view; }
    // Window side: where the touch started and where it is now.
    void track(Point startInWindow, Point currentInWindow) {
        start_ = startInWindow;
        location_ = currentInWindow;
    }

private:
    Kind kind_;
    View* view_ = nullptr;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<TargetAction<GestureRecognizer>> actions_;
    Point location_;

protected:
    Point start_;
    friend class PanGestureRecognizer;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    TapGestureRecognizer() : GestureRecognizer(Kind::Tap) {}
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n; }

private:
    int taps_ = 1;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    LongPressGestureRecognizer() : GestureRecognizer(Kind::LongPress) {}
    double minimumPressDuration() const { return minimum_; }
    void setMinimumPressDuration(double s) { minimum_ = s; }
    double allowableMovement() const { return movement_; }
    void setAllowableMovement(double m) { movement_ = m; }

private:
    double minimum_ = 0.5;
    double movement_ = 10;
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    PanGestureRecognizer() : GestureRecognizer(Kind::Pan) {}
    // Movement since the pan began (or since the last setTranslation), in `view`'s coordinates.
    Point translationInView(const View* view) const;
    void setTranslation(Point t, const View* view);
    Point velocityInView(const View* view) const;
    void setVelocity(Point v) { velocity_ = v; }

protected:
    explicit PanGestureRecognizer(Kind kind) : GestureRecognizer(kind) {}

private:
    Point velocity_;
};

// The swipe from the left edge that pops a navigation stack.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    ScreenEdgePanGestureRecognizer() : PanGestureRecognizer(Kind::ScreenEdgePan) {}
};

}  // namespace platform
